// Node: an element of the scene graph. A node retains its children and
// borrows its parent. It has a place in its parent (position, anchor point,
// scale, rotation), a content size, a tag and a z-order, and it can run
// actions and scheduled callbacks, which go on only while the node is in the
// running scene and not paused.
//
// Units are window units (pixels of the window, origin bottom left, y up).
// Rotation is in degrees, clockwise. Opacity and colour belong to the node
// alone: they never cascade to children.
#pragma once

#include <cstdint>
#include <vector>

#include "base/Color.h"
#include "base/Geometry.h"
#include "base/Ref.h"
#include "base/Selector.h"

namespace engine {

class Action;
class Layer;
class RenderQueue;
class Sprite;
class Touch;

class Node : public Ref {
public:
    static constexpr int invalidTag = -1;
    static constexpr unsigned repeatForever = 0xffffffffu;

    static Node* create();
    virtual bool init();
    ~Node() override;

    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition({x, y}); }
    Vec2 getPosition() const { return _position; }
    // The point of the content (as a fraction of the content size) that sits
    // at the position and about which the node scales and rotates.
    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(Size size);
    Size getContentSize() const { return _contentSize; }
    void setScale(float scale);
    void setScaleX(float scale);
    void setScaleY(float scale);
    // The x scale; meaningful when both are equal.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    void setRotation(float degrees);
    float getRotation() const { return _rotation; }
    virtual void setVisible(bool visible);
    bool isVisible() const { return _visible; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    // Asks the parent to reorder this node; without a parent it only records z.
    void setZOrder(int z);
    int getZOrder() const { return _zOrder; }

    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return _opacity; }
    virtual void setColor(Color3B color);
    Color3B getColor() const { return _color; }

    // Any object the owner wants to hang on the node; retained.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return _userObject; }

    // Children are kept in drawing order: ascending z, and among equal z in
    // the order they were added or last reordered.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int z);
    virtual void addChild(Node* child, int z, int tag);
    // With cleanup the child's actions and scheduled work are stopped for
    // good; without, a child added elsewhere goes on with them.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void reorderChild(Node* child, int z);
    // The first child with the tag, or null.
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return _children; }
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }

    // Hooks of the scene's life, called on the whole subtree. Overrides call
    // the base version.
    // The node has become part of the running scene.
    virtual void onEnter();
    // The transition that brought the node's scene in has finished (right
    // after onEnter when there was none).
    virtual void onEnterTransitionDidFinish();
    // The node is leaving the running scene.
    virtual void onExit();
    // Stops the subtree's actions and scheduled work for good.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The touch's current location in this node's space, for hit tests
    // against (0, 0, content size).
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's space (axis-aligned bounds when
    // rotated).
    Rect getBoundingBox() const;

    // Whether an ancestor that draws its children only inside a rectangle
    // (a scroll view) leaves the window point out: hit tests skip what is not
    // drawn there.
    bool isClippedAt(Vec2 worldPoint) const;
    // Overridden by nodes that clip their children: true when the window
    // point lies outside the part of the children they draw.
    virtual bool clipsChildrenAt(Vec2 worldPoint) const { return false; }

    // Starts the action on this node and returns it; the action manager
    // retains it until it is done or stopped.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    // The first running action with the tag, or null.
    Action* getActionByTag(int tag) const;
    std::size_t getRunningActionCount() const;

    // update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    // `method` of this node every `interval` seconds (every frame for 0),
    // first after `delay`, 1 + `repeat` times in all.
    void schedule(TimeSelector method, float interval = 0, unsigned repeat = repeatForever, float delay = 0);
    void scheduleOnce(TimeSelector method, float delay);
    void unschedule(TimeSelector method);
    void unscheduleAll();
    virtual void update(float dt);

    // Holds this node's actions and scheduled work (not its children's)
    // until resume; survives leaving and re-entering the scene.
    void pause();
    void resume();
    bool isPaused() const { return _paused; }

    // The node as a layer or a sprite, or null: what a walk of the tree asks
    // of every node each frame, where a dynamic_cast through the type names
    // would be the dearest part of the walk.
    virtual Layer* asLayer() { return nullptr; }
    virtual const Layer* asLayer() const { return nullptr; }
    virtual Sprite* asSprite() { return nullptr; }
    virtual const Sprite* asSprite() const { return nullptr; }

    // Adds the subtree's quads: children below z 0, this node, then the rest.
    virtual void visit(RenderQueue& queue, const AffineTransform& parentToWorld);
    // Adds this node's own quads; the base node draws nothing.
    virtual void draw(RenderQueue& queue, const AffineTransform& nodeToWorld);

private:
    void insertChild(Node* child, int z);
    void applyPauseState();

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1;
    float _scaleY = 1;
    float _rotation = 0;
    bool _visible = true;
    int _tag = invalidTag;
    int _zOrder = 0;
    std::uint8_t _opacity = 255;
    Color3B _color;
    Ref* _userObject = nullptr;  // retained

    Node* _parent = nullptr;       // borrowed
    std::vector<Node*> _children;  // retained
    bool _running = false;
    bool _paused = false;
};

}  // namespace engine
