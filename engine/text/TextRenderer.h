// TextRenderer: lays a UTF-8 text out in lines and renders it, white on
// transparent, into a new RGBA surface that the caller owns. Lines break at
// line ends and, inside a box, between words and between Chinese characters;
// a word wider than the box is broken between characters. Each run of
// characters is drawn with the first font that has their glyphs: the given
// one, then fallbacks found through FontResolver. Opened fonts are kept for
// the process. Needs no display.
#pragma once

#include <string>

#include "base/Geometry.h"
#include "text/TextAlignment.h"

struct SDL_Surface;

namespace engine {

class TextRenderer {
public:
    // The largest surface side rendered; bigger boxes are cut to it.
    static constexpr int maxSide = 8192;

    struct Style {
        std::string fontFile;
        int pixelSize = 12;
        Size box;  // width 0: no wrapping; height 0: as high as the text
        TextAlignment hAlign = TextAlignment::center;
        VerticalTextAlignment vAlign = VerticalTextAlignment::top;
    };

    // Null, with `error` set, when the font cannot be opened or rendering
    // fails; an empty text gives null and no error. `size` receives the
    // surface's size (the box, or the text's extent).
    static SDL_Surface* render(const std::string& text, const Style& style, Size& size, std::string& error);
    // The size render() gives, from the same layout without its pixels;
    // (0, 0) with `error` set when the font cannot be opened.
    static Size measure(const std::string& text, const Style& style, std::string& error);
};

}  // namespace engine
