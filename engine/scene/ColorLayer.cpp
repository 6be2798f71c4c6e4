/*
 * Turns a colour and a content size into one solid quad per draw. The colour is split into the
 * node's tint and opacity at init and joined again in draw, so later setColor or setOpacity calls
 * show at the next draw.
 */
#include "scene/ColorLayer.h"

#include "base/Create.h"
#include "scene/RenderQueue.h"

namespace engine {

ColorLayer* ColorLayer::create(Color4B color)
{
    return createObject<ColorLayer>(color);
}

ColorLayer* ColorLayer::create(Color4B color, float width, float height)
{
    return createObject<ColorLayer>(color, width, height);
}

bool ColorLayer::init(Color4B color)
{
    if (!Layer::init()) return false;
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

bool ColorLayer::init(Color4B color, float width, float height)
{
    // The base init sets the window size, so the given size has to come after it.
    if (!init(color)) return false;
    setContentSize({width, height});
    return true;
}

void ColorLayer::draw(RenderQueue& queue, const AffineTransform& nodeToWorld)
{
    const Size size = getContentSize();
    DrawQuad quad;
    quad.corners[0] = nodeToWorld.apply({0, 0});
    quad.corners[1] = nodeToWorld.apply({size.width, 0});
    quad.corners[2] = nodeToWorld.apply({0, size.height});
    quad.corners[3] = nodeToWorld.apply({size.width, size.height});
    const Color3B color = getColor();
    quad.color = {color.r, color.g, color.b, getOpacity()};
    queue.add(quad);
}

}  // namespace engine
