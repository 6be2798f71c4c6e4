#include "scene/PremultipliedPixels.h"

#include <SDL.h>
#include <emmintrin.h>

namespace engine {

namespace {

std::uint8_t multiply(unsigned a, unsigned b)
{
    return std::uint8_t((a * b + 127) / 255);
}

// A row of straight-alpha RGBA32 pixels as premultiplied a8r8g8b8, four
// pixels at a time: (c * a + 128 + ((c * a + 128) >> 8)) >> 8 is the same
// rounded c * a / 255 as multiply(), in 16-bit lanes.
void premultiplyRow(const std::uint8_t* from, std::uint32_t* to, int width)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i opaqueAlpha = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i half = _mm_set1_epi16(128);
    const auto twoPixels = [&](__m128i rgba) {
        // Lanes R G B A per pixel; the factors are A A A 255, the order wanted B G R A.
        __m128i alpha =
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(rgba, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        alpha = _mm_or_si128(_mm_and_si128(alpha, colourLanes), opaqueAlpha);
        const __m128i bgra =
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(rgba, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
        const __m128i product = _mm_add_epi16(_mm_mullo_epi16(bgra, alpha), half);
        return _mm_srli_epi16(_mm_add_epi16(product, _mm_srli_epi16(product, 8)), 8);
    };
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * x));
        const __m128i low = twoPixels(_mm_unpacklo_epi8(pixels, zero));
        const __m128i high = twoPixels(_mm_unpackhi_epi8(pixels, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_packus_epi16(low, high));
    }
    for (; x < width; ++x) {
        const std::uint8_t* p = from + 4 * x;
        const unsigned a = p[3];
        to[x] = a << 24 | unsigned(multiply(p[0], a)) << 16 | unsigned(multiply(p[1], a)) << 8 |
                multiply(p[2], a);
    }
}

// A row of opaque RGBA32 pixels as a8r8g8b8: times an alpha of 255 a colour
// stays as it is, so only red and blue change places, four pixels at a time
// (a background's first draw, in a third of premultiplyRow's time).
void reorderOpaqueRow(const std::uint8_t* from, std::uint32_t* to, int width)
{
    const __m128i greenAlpha = _mm_set1_epi32(int(0xff00ff00u));
    const __m128i redBlue = _mm_set1_epi32(0x00ff00ff);
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * x));
        const __m128i blueRed = _mm_and_si128(pixels, redBlue);
        const __m128i redBlueSwapped = _mm_or_si128(_mm_slli_epi32(blueRed, 16), _mm_srli_epi32(blueRed, 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x),
                         _mm_or_si128(_mm_and_si128(pixels, greenAlpha), redBlueSwapped));
    }
    for (; x < width; ++x) {
        const std::uint8_t* p = from + 4 * x;
        to[x] = unsigned(p[3]) << 24 | unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2];
    }
}

// Whether every pixel of a locked RGBA32 surface has full alpha; stops at the first that has not.
bool isEveryPixelOpaque(const SDL_Surface* surface)
{
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x)
            if (row[4 * x + 3] != 255) return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<PremultipliedPixels> PremultipliedPixels::of(SDL_Surface* surface)
{
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_LockSurface(surface) != 0)
        return nullptr;
    std::unique_ptr<PremultipliedPixels> pixels(new PremultipliedPixels());
    pixels->_width = surface->w;
    pixels->_height = surface->h;
    pixels->_isOpaque = isEveryPixelOpaque(surface);
    pixels->_bits.reset(new std::uint32_t[std::size_t(surface->w) * std::size_t(surface->h)]);
    const auto convertRow = pixels->_isOpaque ? reorderOpaqueRow : premultiplyRow;
    for (int y = 0; y < surface->h; ++y) {
        convertRow(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch,
                   pixels->_bits.get() + std::size_t(y) * std::size_t(surface->w), surface->w);
    }
    SDL_UnlockSurface(surface);
    return pixels;
}

}  // namespace engine
