/*
 * Draws a list row's background as one quad, with a second quad over it while the row is selected.
 */
#include "widgets/ListViewCell.h"

#include "base/Create.h"
#include "scene/RenderQueue.h"

namespace engine {

namespace {

void addFill(RenderQueue& queue, const AffineTransform& nodeToWorld, Size size, Color4B color)
{
    // A fully transparent colour adds no quad to the queue.
    if (color.a == 0) return;
    DrawQuad quad;
    quad.corners[0] = nodeToWorld.apply({0, 0});
    quad.corners[1] = nodeToWorld.apply({size.width, 0});
    quad.corners[2] = nodeToWorld.apply({0, size.height});
    quad.corners[3] = nodeToWorld.apply({size.width, size.height});
    quad.color = color;
    queue.add(quad);
}

}  // namespace

ListViewCell* ListViewCell::create(Size size)
{
    return createObject<ListViewCell>(size);
}

bool ListViewCell::init(Size size)
{
    if (!Node::init()) return false;
    // Makes setPosition place the bottom left corner, which ListView's row layout counts on.
    setAnchorPoint({0, 0});
    setContentSize(size);
    return true;
}

void ListViewCell::draw(RenderQueue& queue, const AffineTransform& nodeToWorld)
{
    const Color3B color = getColor();
    addFill(queue, nodeToWorld, getContentSize(), {color.r, color.g, color.b, getOpacity()});
    // Queued after the fill so that it lies on top. It uses its own alpha, not the cell's opacity.
    if (_isSelected) addFill(queue, nodeToWorld, getContentSize(), _selectionColor);
}

}  // namespace engine
