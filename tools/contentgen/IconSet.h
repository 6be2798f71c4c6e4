// IconSet: the pictures of the manifest that are the program's desktop icon
// (a "desktopIcon" name in their recipe), written as an icon theme wants
// them: a PNG at each size of the hicolor theme and a scalable SVG, all drawn
// from the same vectors at the picture's own size, scaled. Writes
// DIR/NxN/apps/NAME.png and DIR/scalable/apps/NAME.svg; holds nothing.
#pragma once

#include <string>

#include "Manifest.h"

namespace contentgen {

class IconSet {
public:
    static constexpr int sizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

    // False, with one log line per problem, when a file cannot be written.
    static bool write(const Manifest& manifest, const std::string& dir);
};

}  // namespace contentgen
