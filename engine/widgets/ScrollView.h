// ScrollView: a window onto a larger container node. Only the part of the
// container inside the view size is drawn, and only that part can be hit:
// menus in the container ignore touches outside the view. Dragging inside the
// view (while touch is on) moves the container along the allowed direction,
// kept within its bounds; so does the mouse wheel over the view. A new
// container starts with its top left at the view's top left.
// The scroll view retains its container (a child); it is placed by its
// bottom left corner like a layer.
#pragma once

#include "scene/Layer.h"

namespace engine {

enum class ScrollDirection { horizontal, vertical, both };

class ScrollView : public Layer {
public:
    // A new empty container is made when `container` is null.
    static ScrollView* create(Size viewSize, Node* container = nullptr);
    bool init(Size viewSize, Node* container);
    ScrollView() = default;

    void setViewSize(Size size);
    Size getViewSize() const { return _viewSize; }
    // Replaces the container; the offset goes back to the top left.
    void setContainer(Node* container);
    Node* getContainer() const { return _container; }
    void setDirection(ScrollDirection direction) { _direction = direction; }
    ScrollDirection getDirection() const { return _direction; }

    // The container's position in the view, kept within bounds. Animated
    // moves ease out over `scrollDuration`.
    static constexpr float scrollDuration = 0.2f;
    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 getContentOffset() const;
    Vec2 getMinContentOffset() const;
    Vec2 getMaxContentOffset() const;
    bool isScrolling() const { return _isAnimating || _isDragging; }
    bool isDragging() const { return _isDragging; }

    void update(float dt) override;
    void visit(RenderQueue& queue, const AffineTransform& parentToWorld) override;

    // Outside the view size: the container is not drawn there.
    bool clipsChildrenAt(Vec2 worldPoint) const override;

    // The wheel over a view that can be dragged (touch on, in the running
    // scene, shown there) and is not being dragged: a notch moves the
    // container `wheelStep` along the view's direction (vertical when it has
    // both), within bounds as a drag; away from the player goes back towards
    // the start (the top, or the left). The wheel elsewhere is not used.
    static constexpr float wheelStep = 40.0f;
    bool wheelScrolled(float notches, const Vec2& location) override;

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

protected:
    // Registers as a targeted delegate that claims touches beginning inside the view.
    void addTouchDelegate() override;
    // Hooks for subclasses: every change of offset; the end of a drag (by
    // default the scroll has ended); the end of an animated or direct move.
    virtual void contentOffsetDidChange() {}
    virtual void dragDidEnd() { scrollDidEnd(); }
    virtual void scrollDidEnd() {}
    // A touch that ended without ever moving far enough to scroll.
    virtual void touchDidTap(Touch* touch) {}
    bool isInsideView(Vec2 worldPoint) const;
    // Whether the wheel at `worldPoint` is this view's (see wheelScrolled).
    bool isTakingWheelAt(Vec2 worldPoint) const;
    // Moves the container within bounds without ending a scroll.
    void moveContainer(Vec2 offset);

    // Distance in window pixels a touch must travel before it scrolls instead of tapping.
    static constexpr float dragThreshold = 8.0f;

private:
    Vec2 clampOffset(Vec2 offset) const;
    void stopAnimation();

    Size _viewSize;
    Node* _container = nullptr;  // retained as a child
    ScrollDirection _direction = ScrollDirection::both;
    Touch* _touch = nullptr;  // borrowed; the dispatcher retains a claimed touch
    bool _isDragging = false;
    bool _isAnimating = false;
    Vec2 _animationFrom;
    Vec2 _animationTo;
    float _animationElapsed = 0;
};

}  // namespace engine
