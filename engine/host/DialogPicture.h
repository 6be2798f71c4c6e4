// DialogPicture: the pictures of the desktop host's dialogs, drawn in code in
// the flat style of the game's own pictures: a rounded box of one fill inside
// an ink outline, with an optional band across its top (a panel's title
// strip, ruled under in a second colour) and an optional shade along its
// bottom (a button's). Each picture is a new texture, held by the sprite
// that shows it.
#pragma once

#include "base/Color.h"
#include "base/Geometry.h"

namespace engine {

class Sprite;

class DialogPicture {
public:
    struct Look {
        Color4B fill;
        Color4B outline;
        float outlineWidth = 3;
        float radius = 0;  // of the corners; half the height gives a pill
        Color4B band{0, 0, 0, 0};
        float bandHeight = 0;  // from the top, inside the outline
        Color4B rule{0, 0, 0, 0};
        float ruleHeight = 0;  // right under the band
        Color4B shade{0, 0, 0, 0};
        float shadeHeight = 0;  // along the bottom, inside the outline
    };

    // The colour of the picture at `point` (from its bottom left corner, in
    // pixels) of a box of `size` pixels, straight alpha: transparent outside
    // the rounded outline, the edges smoothed over one pixel.
    static Color4B colorAt(Size size, const Look& look, Vec2 point);
    // A sprite showing the box at `size` window units, one texture pixel to
    // a window pixel; its anchor is its bottom left corner. Null when a side
    // is under one pixel.
    static Sprite* create(Size size, const Look& look);
};

}  // namespace engine
