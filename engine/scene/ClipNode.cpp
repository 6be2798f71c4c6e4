/*
 * Draws a node's subtree between a clip push and its matching pop, and tests hits against the same
 * rectangle in node space.
 */
#include "scene/ClipNode.h"

#include "base/Create.h"
#include "scene/RenderQueue.h"

namespace engine {

ClipNode* ClipNode::create(const Rect& clipRect)
{
    return createObject<ClipNode>(clipRect);
}

bool ClipNode::init(const Rect& clipRect)
{
    if (!Node::init()) return false;
    _clipRect = clipRect;
    return true;
}

void ClipNode::visit(RenderQueue& queue, const AffineTransform& parentToWorld)
{
    // Leaves before the push, so pushes and pops stay paired.
    if (!isVisible()) return;
    const AffineTransform nodeToWorld = parentToWorld.after(getNodeToParentTransform());
    queue.pushClip(nodeToWorld.applyToRect(_clipRect));
    // Takes the parent's transform, not nodeToWorld, which already includes this node's own.
    Node::visit(queue, parentToWorld);
    queue.popClip();
}

bool ClipNode::clipsChildrenAt(Vec2 worldPoint) const
{
    return !_clipRect.containsPoint(convertToNodeSpace(worldPoint));
}

}  // namespace engine
