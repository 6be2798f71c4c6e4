#include <gtest/gtest.h>

#include <SDL.h>

#include "scene/PremultipliedPixels.h"
#include "scene/Texture.h"

using namespace engine;

namespace {

// A wide x 3 RGBA32 surface whose pixel (x, y) is colourAt(x, y); alpha 255 everywhere when `isOpaque`.
SDL_Surface* surfaceOf(int wide, bool isOpaque)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, wide, 3, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < wide; ++x) {
            Uint8* p = static_cast<Uint8*>(surface->pixels) + y * surface->pitch + 4 * x;
            p[0] = Uint8(x * 37 + y * 11), p[1] = Uint8(x * 5 + y * 101), p[2] = Uint8(x * x + y);
            p[3] = isOpaque ? 255 : Uint8(x * 29 + y * 13);
        }
    return surface;
}

}  // namespace

// Widths around the four-pixel step: every pixel, the odd ones at a row's
// end included, is its colour times its alpha, rounded, in a8r8g8b8 words.
TEST(PremultipliedPixelsTest, EveryPixelIsItsColourTimesItsAlphaInFrameOrder)
{
    for (const int wide : {1, 3, 4, 7, 9}) {
        for (const bool isOpaque : {false, true}) {
            SDL_Surface* surface = surfaceOf(wide, isOpaque);
            const auto pixels = PremultipliedPixels::of(surface);
            ASSERT_NE(pixels, nullptr);
            EXPECT_EQ(pixels->getWidth(), wide);
            EXPECT_EQ(pixels->getHeight(), 3);
            EXPECT_EQ(pixels->isOpaque(), isOpaque);
            const auto times = [](unsigned c, unsigned a) { return (c * a + 127) / 255; };
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < wide; ++x) {
                    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + 4 * x;
                    const std::uint32_t expected = unsigned(p[3]) << 24 | times(p[0], p[3]) << 16 |
                                                   times(p[1], p[3]) << 8 | times(p[2], p[3]);
                    EXPECT_EQ(pixels->getBits()[y * wide + x], expected)
                        << wide << " wide, " << x << "," << y;
                }
            SDL_FreeSurface(surface);
        }
    }
}

TEST(PremultipliedPixelsTest, OtherFormatsAndNoSurfaceGiveNone)
{
    EXPECT_EQ(PremultipliedPixels::of(nullptr), nullptr);
    SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(PremultipliedPixels::of(argb), nullptr);
    SDL_FreeSurface(argb);
}

// A texture holds premultiplied pixels only for its own pixels: of another
// size they are refused, and new pixels drop them.
TEST(PremultipliedPixelsTest, TextureKeepsThemOnlyForItsCurrentPixels)
{
    Texture* texture = Texture::create(surfaceOf(4, false));
    ASSERT_NE(texture, nullptr);
    texture->retain();
    SDL_Surface* other = surfaceOf(5, false);
    texture->setPremultiplied(PremultipliedPixels::of(other));
    EXPECT_EQ(texture->takePremultiplied(), nullptr);
    texture->setPremultiplied(PremultipliedPixels::of(texture->getSurface()));
    ASSERT_TRUE(texture->setSurface(other));
    EXPECT_EQ(texture->takePremultiplied(), nullptr);
    texture->setPremultiplied(PremultipliedPixels::of(texture->getSurface()));
    const auto taken = texture->takePremultiplied();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->getWidth(), 5);
    EXPECT_EQ(texture->takePremultiplied(), nullptr);
    texture->release();
}
