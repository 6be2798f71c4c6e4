/*
 * Shows part of a larger container by moving it behind a clip of the view's size. Touches, the
 * wheel and setContentOffset all lead to moveContainer, the one place where the offset is clamped
 * and changes are announced. A touch stays a possible tap until it has travelled far enough to
 * become a drag. Ends of movement are reported through the dragDidEnd and scrollDidEnd hooks, with
 * the touch and animation state already cleared, so a hook may start a new scroll.
 */
#include "widgets/ScrollView.h"

#include <algorithm>

#include "base/Create.h"
#include "input/Touch.h"
#include "input/TouchDispatcher.h"
#include "scene/RenderQueue.h"

namespace engine {

ScrollView* ScrollView::create(Size viewSize, Node* container)
{
    return createObject<ScrollView>(viewSize, container);
}

bool ScrollView::init(Size viewSize, Node* container)
{
    if (!Layer::init()) return false;
    if (!container) container = Node::create();
    if (!container) return false;
    // The view size must be known before setContainer, which uses it to place the container.
    _viewSize = viewSize;
    setContentSize(viewSize);
    setContainer(container);
    // The wheel arrives through the keypad dispatcher, newest layer first.
    setKeypadEnabled(true);
    return true;
}

void ScrollView::setViewSize(Size size)
{
    _viewSize = size;
    setContentSize(size);
    // Moving to the current offset clamps it again, since a new size changes the bounds.
    moveContainer(getContentOffset());
}

void ScrollView::setContainer(Node* container)
{
    if (!container || container == _container) return;
    stopAnimation();
    if (_container) removeChild(_container, true);
    _container = container;
    _container->setAnchorPoint({0, 0});
    addChild(_container);
    // Start at the top left of the content.
    moveContainer({0, getMinContentOffset().y});
}

Vec2 ScrollView::getContentOffset() const
{
    return _container ? _container->getPosition() : Vec2{};
}

// The container's far edge may come in to the view's edge, and its near edge
// may go out to the view's edge: a container larger than the view never shows
// empty space, a smaller one sits still at the view's bottom left.
Vec2 ScrollView::getMinContentOffset() const
{
    const Size content = _container ? _container->getContentSize() : Size{};
    // Never above 0, so the minimum cannot pass the maximum and std::clamp stays valid. A view of
    // 100 over content of 300 gives -200 to 0; over content of 60 it gives 0 to 0.
    return {std::min(0.0f, _viewSize.width - content.width),
            std::min(0.0f, _viewSize.height - content.height)};
}

Vec2 ScrollView::getMaxContentOffset() const
{
    return {0, 0};
}

Vec2 ScrollView::clampOffset(Vec2 offset) const
{
    const Vec2 min = getMinContentOffset();
    const Vec2 max = getMaxContentOffset();
    return {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
}

void ScrollView::moveContainer(Vec2 offset)
{
    if (!_container) return;
    const Vec2 clamped = clampOffset(offset);
    // contentOffsetDidChange is called for real changes only, not for a push against the bounds.
    if (clamped == _container->getPosition()) return;
    _container->setPosition(clamped);
    contentOffsetDidChange();
}

void ScrollView::setContentOffset(Vec2 offset, bool animated)
{
    // A move that replaces a running animation silences it: scrollDidEnd comes for the new move
    // alone.
    stopAnimation();
    const Vec2 target = clampOffset(offset);
    // Ends within this call, so scrollDidEnd runs before setContentOffset returns.
    if (!animated || target == getContentOffset()) {
        moveContainer(target);
        scrollDidEnd();
        return;
    }
    _isAnimating = true;
    _animationFrom = getContentOffset();
    _animationTo = target;
    _animationElapsed = 0;
    scheduleUpdate();
}

void ScrollView::stopAnimation()
{
    if (!_isAnimating) return;
    _isAnimating = false;
    unscheduleUpdate();
}

void ScrollView::update(float dt)
{
    if (!_isAnimating) return;
    _animationElapsed += dt;
    const float t = std::min(1.0f, _animationElapsed / scrollDuration);
    // Fast at first, then slowing: halfway through the time, 1 - 0.5 * 0.5 = 0.75 of the way is
    // done.
    const float eased = 1 - (1 - t) * (1 - t);
    moveContainer(_animationFrom + (_animationTo - _animationFrom) * eased);
    if (t >= 1) {
        // Stopped before the hook runs; the other way round, this would cancel a scroll the hook
        // had just started.
        stopAnimation();
        scrollDidEnd();
    }
}

void ScrollView::visit(RenderQueue& queue, const AffineTransform& parentToWorld)
{
    if (!isVisible()) return;
    const AffineTransform nodeToWorld = parentToWorld.after(getNodeToParentTransform());
    // Each pushClip needs its popClip, which is why the hidden case returns before this.
    queue.pushClip(nodeToWorld.applyToRect({0, 0, _viewSize.width, _viewSize.height}));
    Layer::visit(queue, parentToWorld);
    queue.popClip();
}

void ScrollView::addTouchDelegate()
{
    TouchDispatcher::getInstance()->addTargetedDelegate(this, 0, true);
}

bool ScrollView::clipsChildrenAt(Vec2 worldPoint) const
{
    const Vec2 local = convertToNodeSpace(worldPoint);
    return !Rect(0, 0, _viewSize.width, _viewSize.height).containsPoint(local);
}

bool ScrollView::isInsideView(Vec2 worldPoint) const
{
    // A hidden ancestor hides this view as well, so the whole chain of parents is checked.
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    // A view inside another view is reached only where the outer one shows it.
    return !clipsChildrenAt(worldPoint) && !isClippedAt(worldPoint);
}

bool ScrollView::isTakingWheelAt(Vec2 worldPoint) const
{
    return isRunning() && isTouchEnabled() && !_isDragging && isInsideView(worldPoint);
}

bool ScrollView::wheelScrolled(float notches, const Vec2& location)
{
    if (!isTakingWheelAt(location)) return false;
    stopAnimation();
    Vec2 offset = getContentOffset();
    // Going on into the content (towards the player) raises the container, or moves it left.
    if (_direction == ScrollDirection::horizontal)
        offset.x += notches * wheelStep;
    else
        offset.y -= notches * wheelStep;
    moveContainer(offset);
    scrollDidEnd();
    return true;
}

bool ScrollView::touchBegan(Touch* touch)
{
    // One touch at a time: while one is held, others are refused.
    if (_touch || !isRunning() || !isInsideView(touch->getLocation())) return false;
    _touch = touch;
    _isDragging = false;
    return true;
}

void ScrollView::touchMoved(Touch* touch)
{
    if (touch != _touch) return;
    // The way travelled before the drag was recognised counts too.
    Vec2 from = touch->getPreviousLocation();
    if (!_isDragging) {
        if (touch->getLocation().distance(touch->getStartLocation()) < dragThreshold) return;
        _isDragging = true;
        stopAnimation();
        // With a threshold of 8, moves to 5 and then 9 pixels shift nothing at first, then the
        // full 9, so the content stays under the finger.
        from = touch->getStartLocation();
    }
    // Both points are converted to the view's own space, which stays put while the container
    // moves.
    const Vec2 delta = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(from);
    Vec2 offset = getContentOffset();
    if (_direction != ScrollDirection::vertical) offset.x += delta.x;
    if (_direction != ScrollDirection::horizontal) offset.y += delta.y;
    moveContainer(offset);
}

void ScrollView::touchEnded(Touch* touch)
{
    if (touch != _touch) return;
    _touch = nullptr;
    if (_isDragging) {
        _isDragging = false;
        // A drag never counts as a tap, wherever it ends.
        dragDidEnd();
    } else if (isInsideView(touch->getLocation())) {
        touchDidTap(touch);
    }
}

void ScrollView::touchCancelled(Touch* touch)
{
    if (touch != _touch) return;
    _touch = nullptr;
    if (_isDragging) {
        _isDragging = false;
        // A cancelled drag still ends like any other, so a subclass can settle its position; a
        // cancelled tap does nothing.
        dragDidEnd();
    }
}

}  // namespace engine
