// AtlasPacker: places frames on one texture (shelves sorted by height) and writes the texture as
// PNG and the frame list as a format-2 property list. Borrows the frame surfaces it is given.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace contentgen {

struct PackedFrame {
    std::string name;
    cairo_surface_t* surface = nullptr;  // borrowed
    int x = 0, y = 0;
};

class AtlasPacker {
public:
    // Lays the frames out; returns the texture size. Deterministic for the same frames.
    static void pack(std::vector<PackedFrame>& frames, int& width, int& height);
    // Writes "<dir>/<stem>.png" and "<dir>/<stem>.plist"; false with a log line on failure.
    static bool write(const std::vector<PackedFrame>& frames, int width, int height, const std::string& dir,
                      const std::string& stem);
};

}  // namespace contentgen
