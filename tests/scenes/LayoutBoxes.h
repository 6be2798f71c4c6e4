// Where nodes lie on the window, for layout tests: a node's content rectangle
// in world space, and whether two such boxes meet or one holds the other.
#pragma once

#include <algorithm>

#include "base/Geometry.h"
#include "scene/Node.h"

inline engine::Rect worldBox(const engine::Node* node)
{
    const engine::Size size = node->getContentSize();
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (engine::Vec2 corner :
         {engine::Vec2{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}}) {
        const engine::Vec2 at = node->convertToWorldSpace(corner);
        left = std::min(left, at.x);
        right = std::max(right, at.x);
        bottom = std::min(bottom, at.y);
        top = std::max(top, at.y);
    }
    return {left, bottom, right - left, top - bottom};
}

inline bool overlaps(const engine::Rect& a, const engine::Rect& b)
{
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

// With half a pixel of rounding allowed.
inline bool isInside(const engine::Rect& inner, const engine::Rect& outer)
{
    return inner.getMinX() >= outer.getMinX() - 0.5f && inner.getMaxX() <= outer.getMaxX() + 0.5f &&
           inner.getMinY() >= outer.getMinY() - 0.5f && inner.getMaxY() <= outer.getMaxY() + 0.5f;
}
