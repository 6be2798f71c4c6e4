#include "render/OffscreenRenderDevice.h"

#include <cstring>

#include "base/Log.h"

namespace engine {

std::unique_ptr<OffscreenRenderDevice> OffscreenRenderDevice::create(int width, int height)
{
    std::unique_ptr<OffscreenRenderDevice> device(new OffscreenRenderDevice());
    device->_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (device->_surface) device->_renderer = SDL_CreateSoftwareRenderer(device->_surface);
    if (!device->_renderer) {
        log("OffscreenRenderDevice: cannot make a %dx%d picture: %s", width, height, SDL_GetError());
        return nullptr;
    }
    device->_drawer = std::make_unique<SdlRenderer>(device->_renderer);
    return device;
}

OffscreenRenderDevice::~OffscreenRenderDevice()
{
    _drawer.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

void OffscreenRenderDevice::render(const RenderQueue& queue)
{
    _drawer->draw(queue, _background, float(_surface->h));
}

Size OffscreenRenderDevice::getPixelSize() const
{
    return {float(_surface->w), float(_surface->h)};
}

Color4B OffscreenRenderDevice::getPixel(int x, int y) const
{
    const int row = _surface->h - 1 - y;
    if (x < 0 || x >= _surface->w || row < 0 || row >= _surface->h) return {0, 0, 0, 0};
    Uint32 pixel = 0;
    std::memcpy(&pixel, static_cast<const std::uint8_t*>(_surface->pixels) + row * _surface->pitch + x * 4,
                4);
    Color4B color;
    SDL_GetRGBA(pixel, _surface->format, &color.r, &color.g, &color.b, &color.a);
    return color;
}

bool OffscreenRenderDevice::savePng(const std::string& path) const
{
    return SdlRenderer::savePng(_surface, path);
}

}  // namespace engine
