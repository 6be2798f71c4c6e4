// Where nodes lie on the window, for layout tests: a node's content rectangle
// in world space, whether two such boxes meet or one holds the other, and the
// window shapes the screens are laid out for.
#pragma once

#include <algorithm>
#include <string>

#include "base/Geometry.h"
#include "scene/Director.h"
#include "scene/Node.h"

// Wide, nearly square and very wide.
inline constexpr engine::Size windowShapes[] = {{1280, 720}, {1024, 768}, {2560, 1080}};

// The director's window takes the shape, with the content scale the game gives it.
inline void useWindowShape(engine::Size shape)
{
    engine::Director::getInstance()->setWindowSize(shape);
    engine::Director::getInstance()->setContentScaleFactor(768.0f / shape.height);
}

inline std::string shapeName(engine::Size shape)
{
    return std::to_string(static_cast<int>(shape.width)) + "x" + std::to_string(static_cast<int>(shape.height));
}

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
