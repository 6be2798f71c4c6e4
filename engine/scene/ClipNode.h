// ClipNode: a node that draws its children, and lets them be hit, only inside
// a rectangle of its own space: what moves out of the rectangle is cut off
// instead of passing over its neighbours. Its children are owned as any node's.
#pragma once

#include "scene/Node.h"

namespace engine {

class ClipNode : public Node {
public:
    static ClipNode* create(const Rect& clipRect);
    using Node::init;
    bool init(const Rect& clipRect);
    ClipNode() = default;

    void setClipRect(const Rect& clipRect) { _clipRect = clipRect; }
    const Rect& getClipRect() const { return _clipRect; }

    void visit(RenderQueue& queue, const AffineTransform& parentToWorld) override;
    bool clipsChildrenAt(Vec2 worldPoint) const override;

private:
    Rect _clipRect;
};

}  // namespace engine
