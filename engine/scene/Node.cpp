/*
 * Keeps a tree of retained children and passes life-cycle calls, transforms and drawing down
 * through it. Entering or leaving the running scene sets the running flag, which together with the
 * pause flag decides whether the scheduler and the action manager hold this node's work.
 * Transforms are worked out on demand from position, anchor, scale and rotation, so those setters
 * only store values. The child list stays sorted by z, and both insertion and drawing rely on
 * that.
 */
#include "scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "actions/Action.h"
#include "actions/ActionManager.h"
#include "base/Create.h"
#include "base/Log.h"
#include "input/Touch.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"

namespace engine {

namespace {
ActionManager* actionManager()
{
    return Director::getInstance()->getActionManager();
}
Scheduler* scheduler()
{
    return Director::getInstance()->getScheduler();
}
}  // namespace

Node* Node::create()
{
    return createObject<Node>();
}

bool Node::init()
{
    return true;
}

Node::~Node()
{
    for (Node* child : _children) {
        // A child that someone else retains outlives this node, so its borrowed parent pointer
        // must not dangle.
        child->_parent = nullptr;
        child->release();
    }
    releaseAndClear(_userObject);
}

void Node::setPosition(Vec2 position)
{
    _position = position;
}

void Node::setAnchorPoint(Vec2 anchor)
{
    _anchorPoint = anchor;
}

Vec2 Node::getAnchorPointInPoints() const
{
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

void Node::setContentSize(Size size)
{
    _contentSize = size;
}

void Node::setScale(float scale)
{
    _scaleX = scale;
    _scaleY = scale;
}

void Node::setScaleX(float scale)
{
    _scaleX = scale;
}

void Node::setScaleY(float scale)
{
    _scaleY = scale;
}

void Node::setRotation(float degrees)
{
    _rotation = degrees;
}

void Node::setVisible(bool visible)
{
    _visible = visible;
}

void Node::setZOrder(int z)
{
    // The parent's list is sorted by z, so the node has to move within it; writing the field alone
    // would break that order.
    if (_parent)
        _parent->reorderChild(this, z);
    else
        _zOrder = z;
}

void Node::setOpacity(std::uint8_t opacity)
{
    _opacity = opacity;
}

void Node::setColor(Color3B color)
{
    _color = color;
}

void Node::setUserObject(Ref* object)
{
    // Retained before the old object is released, so setting the same object again cannot free it
    // in between.
    if (object) object->retain();
    releaseAndClear(_userObject);
    _userObject = object;
}

void Node::addChild(Node* child)
{
    // The shorter forms fill in the child's own z and tag and end in the three-argument form,
    // which does the work and turns null away.
    addChild(child, child ? child->_zOrder : 0);
}

void Node::addChild(Node* child, int z)
{
    addChild(child, z, child ? child->_tag : invalidTag);
}

void Node::addChild(Node* child, int z, int tag)
{
    if (!child || child == this) return;
    // A node has one parent; adding it twice would corrupt both child lists.
    if (child->_parent) {
        log("Node::addChild: node %llu already has a parent; not added",
            static_cast<unsigned long long>(child->getId()));
        return;
    }
    child->retain();
    child->_tag = tag;
    child->_parent = this;
    insertChild(child, z);
    // Under a parent that is not running, the child waits until the parent's own onEnter reaches
    // it.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z)
{
    // After every child of the same z: ties keep their order of arrival, and
    // a reordered child counts as arriving now.
    child->_zOrder = z;
    // With children at z 0, 0, 5, a new child at z 0 goes in at index 2, just before the 5.
    const auto at = std::upper_bound(_children.begin(), _children.end(), z,
                                     [](int value, const Node* n) { return value < n->_zOrder; });
    _children.insert(at, child);
}

void Node::removeChild(Node* child, bool cleanup)
{
    const auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    // The child leaves while its parent pointer is still set, so its hooks can reach the parent.
    // Without cleanup its actions and scheduled work stay held after onExit until it enters again.
    if (_running) child->onExit();
    if (cleanup) child->cleanup();
    // Look again: onExit and cleanup run user code that may reorder children.
    _children.erase(std::find(_children.begin(), _children.end(), child));
    child->_parent = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup)
{
    std::vector<Node*> children;
    // The list is emptied first: a hook that calls removeFromParent then finds nothing to remove,
    // and the child is released only once, below.
    children.swap(_children);
    for (Node* child : children) {
        if (_running) child->onExit();
        if (cleanup) child->cleanup();
        child->_parent = nullptr;
        child->release();
    }
}

void Node::removeFromParent(bool cleanup)
{
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int z)
{
    const auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    // The list's reference is neither released nor taken again; it moves with the pointer to the
    // new place.
    _children.erase(it);
    insertChild(child, z);
}

Node* Node::getChildByTag(int tag) const
{
    // Untagged children all carry this value, so it cannot single one out.
    if (tag == invalidTag) return nullptr;
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

// The hooks walk a copy of the child list: a hook may add or remove children.
template <class F>
static void forEachChild(const std::vector<Node*>& children, F&& f)
{
    std::vector<Node*> copy = children;
    // Keeps each child alive until the walk ends, even when an earlier hook removes it; a removed
    // child still gets its call.
    for (Node* child : copy) child->retain();
    for (Node* child : copy) f(child);
    for (Node* child : copy) child->release();
}

void Node::onEnter()
{
    forEachChild(_children, [](Node* child) { child->onEnter(); });
    _running = true;
    applyPauseState();
}

void Node::onEnterTransitionDidFinish()
{
    forEachChild(_children, [](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExit()
{
    // Cleared before the children leave, so a child added by one of their hooks is not entered
    // into a scene that is going away.
    _running = false;
    applyPauseState();
    forEachChild(_children, [](Node* child) { child->onExit(); });
}

void Node::cleanup()
{
    stopAllActions();
    unscheduleAll();
    forEachChild(_children, [](Node* child) { child->cleanup(); });
}

AffineTransform Node::getNodeToParentTransform() const
{
    const float radians = _rotation * std::numbers::pi_v<float> / 180;
    // Clockwise degrees: a positive angle turns +x toward -y.
    const float cosine = std::cos(radians);
    // At 90 degrees and scale 1 the sine is 1, so b is -1 and c is 1: the point (1, 0) turns to
    // (0, -1).
    const float sine = std::sin(radians);
    AffineTransform t;
    t.a = cosine * _scaleX;
    t.b = -sine * _scaleX;
    t.c = sine * _scaleY;
    t.d = cosine * _scaleY;
    const Vec2 anchor = getAnchorPointInPoints();
    // The translation puts the anchor on the position. For content 100 x 50, anchor (0.5, 0.5),
    // scale 2 and position (200, 100), the anchor is (50, 25) and the translation (100, 50), which
    // takes (50, 25) back to (200, 100).
    t.tx = _position.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = _position.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const
{
    return getNodeToParentTransform().inverted();
}

AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    // Each step applies the ancestor's transform after those gathered so far, so the walk must go
    // from the node upward.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform().after(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const
{
    return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const
{
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const
{
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const
{
    return getNodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const
{
    return getNodeToParentTransform().applyToRect({0, 0, _contentSize.width, _contentSize.height});
}

bool Node::isClippedAt(Vec2 worldPoint) const
{
    // Starts at the parent because a node's clipping concerns its children, not itself.
    for (const Node* node = _parent; node; node = node->_parent)
        if (node->clipsChildrenAt(worldPoint)) return true;
    return false;
}

Action* Node::runAction(Action* action)
{
    if (!action) return nullptr;
    // An action started before the node enters the scene is added paused; applyPauseState in
    // onEnter sets it going.
    actionManager()->addAction(action, this, _paused || !_running);
    return action;
}

void Node::stopAction(Action* action)
{
    actionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    actionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActions()
{
    actionManager()->removeAllActionsFromTarget(this);
}

Action* Node::getActionByTag(int tag) const
{
    return actionManager()->getActionByTag(tag, this);
}

std::size_t Node::getRunningActionCount() const
{
    return actionManager()->getRunningActionCount(this);
}

void Node::scheduleUpdate()
{
    scheduler()->scheduleUpdate(this, selector(&Node::update), _paused || !_running);
}

void Node::unscheduleUpdate()
{
    scheduler()->unscheduleUpdate(this);
}

void Node::schedule(TimeSelector method, float interval, unsigned repeat, float delay)
{
    scheduler()->schedule(this, method, interval, repeat, delay, _paused || !_running);
}

void Node::scheduleOnce(TimeSelector method, float delay)
{
    // Repeat 0 means a single call, since the count is 1 + repeat.
    schedule(method, 0, 0, delay);
}

void Node::unschedule(TimeSelector method)
{
    scheduler()->unschedule(this, method);
}

void Node::unscheduleAll()
{
    scheduler()->unscheduleAll(this);
}

void Node::update(float) {}

void Node::pause()
{
    _paused = true;
    applyPauseState();
}

void Node::resume()
{
    _paused = false;
    applyPauseState();
}

void Node::applyPauseState()
{
    // Both flags must agree before work goes on, so a node paused by its owner stays held when it
    // enters the scene again.
    if (_paused || !_running) {
        scheduler()->pauseTarget(this);
        actionManager()->pauseTarget(this);
    } else {
        scheduler()->resumeTarget(this);
        actionManager()->resumeTarget(this);
    }
}

void Node::visit(RenderQueue& queue, const AffineTransform& parentToWorld)
{
    // Hiding a node hides its whole subtree, but its actions and scheduled work go on.
    if (!_visible) return;
    const AffineTransform nodeToWorld = parentToWorld.after(getNodeToParentTransform());
    std::size_t i = 0;
    // The sorted list lets one index serve both loops: with z -1, 0, 3 the first child is drawn
    // behind this node and the other two over it. The index runs over the live list, so drawing
    // code must not add, remove or reorder children.
    for (; i < _children.size() && _children[i]->_zOrder < 0; ++i) _children[i]->visit(queue, nodeToWorld);
    draw(queue, nodeToWorld);
    for (; i < _children.size(); ++i) _children[i]->visit(queue, nodeToWorld);
}

void Node::draw(RenderQueue&, const AffineTransform&) {}

}  // namespace engine
