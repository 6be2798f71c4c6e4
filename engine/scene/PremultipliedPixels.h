// PremultipliedPixels: a picture's pixels as the software compositor draws
// them, premultiplied a8r8g8b8, made from a texture's straight-alpha RGBA32
// surface. The loading thread makes them for a picture it decodes ahead, so
// the first draw of a new screen copies nothing; the compositor takes them
// over (the bits pass to its pixman picture).
#pragma once

#include <cstdint>
#include <memory>

struct SDL_Surface;

namespace engine {

class PremultipliedPixels {
public:
    // The pixels of an RGBA32 surface; null when it is in another format or
    // cannot be locked. Any thread.
    static std::unique_ptr<PremultipliedPixels> of(SDL_Surface* surface);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // No translucent pixel (a background): the compositor copies it instead of blending.
    bool isOpaque() const { return _isOpaque; }
    // Rows of getWidth() words, top first, handed over to the caller (freed with delete[]).
    std::uint32_t* releaseBits() { return _bits.release(); }
    const std::uint32_t* getBits() const { return _bits.get(); }

private:
    PremultipliedPixels() = default;

    int _width = 0;
    int _height = 0;
    bool _isOpaque = false;
    std::unique_ptr<std::uint32_t[]> _bits;
};

}  // namespace engine
