// ColorLayer: a layer filled with one colour, drawn as a solid quad over its
// content size (the window unless given). The colour's alpha is the layer's
// opacity; like every node's, it does not reach the children.
#pragma once

#include "base/Color.h"
#include "scene/Layer.h"

namespace engine {

class ColorLayer : public Layer {
public:
    static ColorLayer* create(Color4B color);
    static ColorLayer* create(Color4B color, float width, float height);
    using Layer::init;
    bool init(Color4B color);
    bool init(Color4B color, float width, float height);
    ColorLayer() = default;

    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;
};

}  // namespace engine
