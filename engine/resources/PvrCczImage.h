// PvrCczImage: reads and writes ".pvr.ccz" textures: a 16-byte CCZ header
// ("CCZ!", zlib method, version, uncompressed length, big-endian) in front of
// a zlib stream holding an uncompressed 32-bit PVR image (version 3 with
// RGBA or BGRA 8888 pixels, or the legacy version 2 RGBA 8888). Decoding
// yields straight-alpha RGBA pixels in a new SDL surface that the caller
// owns. Anything else is refused with a reason, never read past its end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

class PvrCczImage {
public:
    // The largest image side accepted; bigger claims are treated as corrupt.
    static constexpr std::uint32_t maxSide = 8192;

    // Null with `error` set when the bytes are not a readable .pvr.ccz.
    static SDL_Surface* decode(const std::vector<std::uint8_t>& bytes, std::string& error);
    // The PVR part alone, without the CCZ wrapper.
    static SDL_Surface* decodePvr(const std::uint8_t* data, std::size_t size, std::string& error);

    // A version 3 RGBA 8888 PVR in a CCZ wrapper; what the content tools write.
    static std::vector<std::uint8_t> encode(SDL_Surface* surface);
};

}  // namespace engine
