// DrawQuad: one textured or solid rectangle of a frame, as a node's draw adds
// it to the render queue. Plain value; the texture is borrowed for the frame.
#pragma once

#include "base/Color.h"
#include "base/Geometry.h"

namespace engine {

class Texture;

enum class BlendMode {
    normal,    // source alpha, one minus source alpha
    additive,  // source alpha, one
};

struct DrawQuad {
    // Null draws a solid rectangle in `color`.
    Texture* texture = nullptr;
    // Window pixels, origin at the bottom left, y up; order: bottom left,
    // bottom right, top left, top right of the picture as shown.
    Vec2 corners[4];
    // Texture coordinates 0..1 matching the corners, origin at the top left
    // of the picture file (v grows downward, as in the file).
    Vec2 texCoords[4];
    // Tint; the node's opacity is the alpha.
    Color4B color;
    BlendMode blend = BlendMode::normal;
    // When set, only the part of the quad inside `clip` (window pixels, y up)
    // is drawn.
    bool isClipped = false;
    Rect clip;
};

}  // namespace engine
