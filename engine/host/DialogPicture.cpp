/*
 * Paints a dialog box pixel by pixel into an SDL surface and wraps it in a sprite. colorAt does
 * the drawing as a pure function of size, look and point: it picks the inner colour by height,
 * then uses the distance to the rounded edge to blend in the outline and fade out the corners.
 * create only samples it at pixel centres.
 */
#include "host/DialogPicture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scene/Texture.h"

namespace engine {

namespace {

// How far `point` lies outside the rounded box of `size` (negative inside).
float distanceOutside(Size size, float radius, Vec2 point)
{
    // The radius is limited to half the shorter side, so 30 on a 100 by 40 box becomes 20. With
    // radius 10 on that box, the middle of the right edge gives 10 + 0 - 10 = 0 and the centre
    // gives 0 - 10 - 10 = -20.
    const float r = std::min({radius, size.width / 2, size.height / 2});
    const float qx = std::abs(point.x - size.width / 2) - (size.width / 2 - r);
    const float qy = std::abs(point.y - size.height / 2) - (size.height / 2 - r);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

std::uint8_t mixChannel(std::uint8_t from, std::uint8_t to, float amount)
{
    return static_cast<std::uint8_t>(std::lround(from + (to - from) * amount));
}

Color4B mix(Color4B from, Color4B to, float amount)
{
    return {mixChannel(from.r, to.r, amount), mixChannel(from.g, to.g, amount), mixChannel(from.b, to.b, amount),
            mixChannel(from.a, to.a, amount)};
}

}  // namespace

Color4B DialogPicture::colorAt(Size size, const Look& look, Vec2 point)
{
    const float fromTop = size.height - point.y - look.outlineWidth;
    const float fromBottom = point.y - look.outlineWidth;
    Color4B inside = look.fill;
    if (fromTop < look.bandHeight)
        inside = look.band;
    else if (fromTop < look.bandHeight + look.ruleHeight)
        inside = look.rule;
    else if (fromBottom < look.shadeHeight)
        inside = look.shade;
    const float distance = distanceOutside(size, look.radius, point);
    // Coverage falls from 1 to 0 across one pixel centred on the edge. With an outline 3 wide, the
    // fill is full at distance -3.5, half at -3 and gone at -2.5.
    const float inFill = std::clamp(0.5f - (distance + look.outlineWidth), 0.0f, 1.0f);
    const float inBox = std::clamp(0.5f - distance, 0.0f, 1.0f);
    Color4B color = mix(look.outline, inside, inFill);
    // Only alpha fades at the outer edge; the colour channels keep their values, as straight alpha
    // requires.
    color.a = static_cast<std::uint8_t>(std::lround(color.a * inBox));
    return color;
}

Sprite* DialogPicture::create(Size size, const Look& look)
{
    const int wide = static_cast<int>(std::lround(size.width));
    const int high = static_cast<int>(std::lround(size.height));
    if (wide < 1 || high < 1) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, wide, high, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    const Size pixels{static_cast<float>(wide), static_cast<float>(high)};
    for (int row = 0; row < high; ++row) {
        // Rows are stepped by pitch, since SDL may make a row longer than its pixels.
        auto* line = static_cast<std::uint8_t*>(surface->pixels) + row * surface->pitch;
        for (int column = 0; column < wide; ++column) {
            // Rows run down the surface; the box's y runs up.
            const Color4B c = colorAt(pixels, look, {column + 0.5f, high - row - 0.5f});
            std::uint8_t* pixel = line + column * 4;
            pixel[0] = c.r;
            pixel[1] = c.g;
            pixel[2] = c.b;
            pixel[3] = c.a;
        }
    }
    Sprite* sprite = Sprite::createWithTexture(Texture::create(surface));
    if (!sprite) return nullptr;
    sprite->setAnchorPoint({0, 0});
    // A texture's content size is its pixels over the content scale factor.
    sprite->setScale(Director::getInstance()->getContentScaleFactor());
    return sprite;
}

}  // namespace engine
