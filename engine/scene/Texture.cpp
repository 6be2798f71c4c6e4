/*
 * Holds a picture's pixels as an RGBA32 surface, either handed over at once or read from a file on
 * first need. A texture made from a file starts with only a size and a path; the first request for
 * its surface or its premultiplied pixels runs the load, which must match that size. Replacing the
 * surface drops the premultiplied copy and raises the generation. On destruction the holders are
 * told first, then the surface goes to the texture cache or is freed.
 */
#include "scene/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <new>

#include "base/Create.h"
#include "base/Log.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "scene/PremultipliedPixels.h"
#include "scene/TextureHolder.h"

namespace engine {

namespace {
// Takes ownership of `surface`; the result is RGBA32 or null.
SDL_Surface* toRgba32(SDL_Surface* surface)
{
    if (!surface || surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!converted) log("Texture: cannot convert a surface to RGBA32: %s", SDL_GetError());
    // The source is freed even when the conversion failed, so the caller must not touch it after
    // either outcome.
    SDL_FreeSurface(surface);
    return converted;
}
}  // namespace

Texture* Texture::create(SDL_Surface* surface, const std::string& sourcePath)
{
    return createObject<Texture>(surface, sourcePath);
}

bool Texture::init(SDL_Surface* surface, const std::string& sourcePath)
{
    _sourcePath = sourcePath;
    return setSurface(surface);
}

Texture* Texture::createOfFile(int pixelsWide, int pixelsHigh, const std::string& sourcePath)
{
    auto* texture = new (std::nothrow) Texture();
    if (texture && texture->initOfFile(pixelsWide, pixelsHigh, sourcePath)) {
        texture->autorelease();
        return texture;
    }
    if (texture) texture->release();
    return nullptr;
}

bool Texture::initOfFile(int pixelsWide, int pixelsHigh, const std::string& sourcePath)
{
    if (pixelsWide <= 0 || pixelsHigh <= 0 || sourcePath.empty()) return false;
    _sourcePath = sourcePath;
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    // No pixels are read here; getSurface or takePremultiplied does it later.
    _isLoadPending = true;
    ++_generation;
    return true;
}

Texture::~Texture()
{
    // A holder may remove itself from other textures while it is told.
    const std::vector<TextureHolder*> holders = std::move(_holders);
    // The list was moved out first, so a holder that calls removeHolder on this texture here does
    // not disturb the loop.
    for (TextureHolder* holder : holders) holder->onTextureDestroyed(getId());
    // The pixels of a file may come back with the next screen.
    if (_surface && !_sourcePath.empty())
        TextureCache::keepDecoded(_sourcePath, _surface);
    else if (_surface)
        SDL_FreeSurface(_surface);
    else if (_isLoadPending)
        TextureCache::removePending(_sourcePath);
}

void Texture::addHolder(TextureHolder* holder)
{
    if (std::find(_holders.begin(), _holders.end(), holder) == _holders.end()) _holders.push_back(holder);
}

void Texture::removeHolder(TextureHolder* holder)
{
    std::erase(_holders, holder);
}

bool Texture::setSurface(SDL_Surface* surface)
{
    SDL_Surface* rgba = toRgba32(surface);
    // On failure the old surface, size and generation stay as they were.
    if (!rgba) return false;
    if (_surface) SDL_FreeSurface(_surface);
    _surface = rgba;
    _isLoadPending = false;
    // These were made from the previous pixels and would show the old picture.
    _premultiplied.reset();
    _pixelsWide = rgba->w;
    _pixelsHigh = rgba->h;
    ++_generation;
    return true;
}

void Texture::setPremultiplied(std::unique_ptr<PremultipliedPixels> pixels)
{
    // Compared with the current size, so the surface must be set first; null passes and clears the
    // stored pixels.
    if (pixels && (pixels->getWidth() != _pixelsWide || pixels->getHeight() != _pixelsHigh)) return;
    _premultiplied = std::move(pixels);
}

SDL_Surface* Texture::getSurface()
{
    if (_isLoadPending) loadPixels();
    return _surface;
}

std::unique_ptr<PremultipliedPixels> Texture::takePremultiplied()
{
    if (_isLoadPending) loadPixels();
    // Moved out, so a second call gives null until new ones are set.
    return std::move(_premultiplied);
}

void Texture::loadPixels()
{
    // Cleared before the attempt, so a failed load is logged once and not retried; getSurface then
    // gives null.
    _isLoadPending = false;
    std::string error;
    std::unique_ptr<PremultipliedPixels> premultiplied;
    SDL_Surface* surface = toRgba32(TextureCache::loadPixels(_sourcePath, premultiplied, error));
    if (surface && (surface->w != _pixelsWide || surface->h != _pixelsHigh)) {
        error = "its pixels are " + std::to_string(surface->w) + "x" + std::to_string(surface->h) +
                ", its header said " + std::to_string(_pixelsWide) + "x" + std::to_string(_pixelsHigh);
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    if (!surface) {
        log("Texture: cannot load \"%s\": %s", _sourcePath.c_str(),
            error.empty() ? "bad image" : error.c_str());
        return;
    }
    _surface = surface;
    setPremultiplied(std::move(premultiplied));
}

Size Texture::getContentSize() const
{
    // A 200x100 pixel picture at a scale factor of 2 measures 100x50.
    return getPixelSize() / Director::getInstance()->getContentScaleFactor();
}

}  // namespace engine
