// AtlasList: the content of a sprite-frame atlas property list, read into
// plain values and checked, before any texture is touched. Reads the four
// layouts atlas packers write (format 0: numeric keys; 1 and 2: rectangle
// strings, 2 adding rotation and the colour rectangle; 3: "textureRect",
// "spriteOffset" and friends with aliases). Geometry is in texture pixels;
// offsets have y up, source colour rectangles y down from the top left.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Geometry.h"

namespace engine {

class Dictionary;

class AtlasList {
public:
    struct Frame {
        std::string name;
        Rect frame;              // where the pixels are in the texture (unrotated size)
        bool isRotated = false;  // stored turned 90° clockwise in the texture
        Vec2 offset;             // centre of the trimmed image relative to the untrimmed centre
        Size sourceSize;         // untrimmed size
        Rect sourceColorRect;    // trimmed image inside the untrimmed one
        std::vector<std::string> aliases;
    };

    int format = 0;
    // Named by the list's metadata; empty when the list names none. Always
    // relative and inside the asset folder: other names are refused.
    std::string textureFileName;
    std::vector<Frame> frames;

    // Reads a parsed property list's root. False with `error` set (one short
    // sentence, no file name) when the list is not a readable atlas.
    bool read(const Dictionary* root, std::string& error);

    // "{x,y}", "{w,h}" and "{{x,y},{w,h}}"; false unless the text holds
    // exactly that many finite numbers.
    static bool parsePoint(std::string_view text, Vec2& point);
    static bool parseSize(std::string_view text, Size& size);
    static bool parseRect(std::string_view text, Rect& rect);
};

}  // namespace engine
