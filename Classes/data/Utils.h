// Utils: small stateless helpers shared by every part of the system.
#pragma once

#include <string>
#include <vector>

#include "base/Geometry.h"

namespace engine {
class Node;
class Sprite;
}

class Utils {
public:
    // A uniform integer in [lo, hi] from the engine's strong random source
    // (reproducible when the run is seeded): lo + (r mod (hi - lo + 1)) with
    // r unsigned 32-bit. hi = lo - 1, or any hi below lo, gives lo.
    static int getRandom(int lo, int hi);

    // Appends the pieces of `text` between `delimiter` characters to `out`
    // and returns it: an empty piece between two delimiters is kept, a
    // trailing delimiter adds no empty last piece, an empty text adds nothing.
    static std::vector<std::string>& split(const std::string& text, char delimiter, std::vector<std::string>& out);
    static std::vector<std::string> splitString(const std::string& text, char delimiter);

    // Places the node by its top-left corner, measured from the top-left of
    // its parent (of the window without one), y growing downward:
    // x = point.x + trunc(ax * w), y = trunc(H - ay * h) - point.y.
    static void setPositionNative(engine::Node* node, engine::Vec2 point);
    // A full-width picture (banner, backdrop) placed at the window's left
    // edge is stretched across a window wider than it, its left edge kept;
    // on a narrower window it is left as it is.
    static void spanWindowWidth(engine::Node* node);
    // A backdrop picture (already added to its parent) on a window wider
    // than it is repeated edge to edge beside itself, left and right, until
    // the window is covered: a scene drawn for 16:9 keeps its proportions on
    // a wider window. The copies are siblings at the picture's z.
    static void tileWindowWidth(engine::Sprite* picture);
};
