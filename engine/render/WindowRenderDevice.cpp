/*
 * Opens a window and shows render queues in it along one of two paths, chosen once at creation.
 * With an accelerated SDL renderer, the drawer sends the queue straight to it. Otherwise the
 * compositor draws the frame in memory, and each render uploads it to a streaming texture that is
 * copied to the window. The compositor's frame, that texture and the renderer's logical size must
 * agree, so size changes go through setPixelSize.
 */
#include "render/WindowRenderDevice.h"

#include "base/Log.h"

namespace engine {

std::unique_ptr<WindowRenderDevice> WindowRenderDevice::create(const std::string& title, int width,
                                                               int height)
{
    std::unique_ptr<WindowRenderDevice> device(new WindowRenderDevice());
    device->_width = width;
    device->_height = height;
    device->_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                       height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // Each early return destroys the half-built device, so the destructor has to cope with members
    // that are still null.
    if (!device->_window) {
        log("WindowRenderDevice: cannot open a window: %s", SDL_GetError());
        return nullptr;
    }
    device->_renderer = SDL_CreateRenderer(device->_window, -1, SDL_RENDERER_ACCELERATED);
    if (!device->_renderer)
        device->_renderer = SDL_CreateRenderer(device->_window, -1, SDL_RENDERER_SOFTWARE);
    SDL_RendererInfo info;
    if (!device->_renderer || SDL_GetRendererInfo(device->_renderer, &info) != 0) {
        log("WindowRenderDevice: cannot draw into the window: %s", SDL_GetError());
        return nullptr;
    }
    log("WindowRenderDevice: drawing with SDL's %s renderer (%s)", info.name,
        info.flags & SDL_RENDERER_ACCELERATED ? "accelerated" : "software");
    // SDL scales this size to the window and keeps its shape: 800x600 in a 1600x900 output is
    // drawn 1200x900, with a 200 pixel bar on either side.
    SDL_RenderSetLogicalSize(device->_renderer, width, height);
    if (info.flags & SDL_RENDERER_ACCELERATED) {
        device->_drawer = std::make_unique<SdlRenderer>(device->_renderer);
        return device;
    }
    device->_compositor = SoftwareCompositor::create(width, height);
    if (!device->_compositor || !device->makeFrameTexture()) return nullptr;
    return device;
}

// Takes its size from _width and _height, so they must be set first. The old texture is replaced
// only once the new one exists; a failure leaves it in use.
bool WindowRenderDevice::makeFrameTexture()
{
    SDL_Texture* texture =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, _width, _height);
    if (!texture) {
        log("WindowRenderDevice: cannot make the window's frame: %s", SDL_GetError());
        return false;
    }
    // The frame is opaque: copied as it is, not blended.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    if (_frameTexture) SDL_DestroyTexture(_frameTexture);
    _frameTexture = texture;
    return true;
}

bool WindowRenderDevice::setPixelSize(int width, int height)
{
    if (_compositor && !_compositor->setFrameSize(width, height)) return false;
    const int oldWidth = _width, oldHeight = _height;
    _width = width;
    _height = height;
    // When the texture fails after the compositor has already changed size, the old numbers return
    // and the compositor is asked for its old size, to match the texture still held.
    if (_compositor && !makeFrameTexture()) {
        _width = oldWidth;
        _height = oldHeight;
        _compositor->setFrameSize(oldWidth, oldHeight);
        return false;
    }
    SDL_RenderSetLogicalSize(_renderer, width, height);
    return true;
}

WindowRenderDevice::~WindowRenderDevice()
{
    // Whatever uses the renderer goes before it, and the renderer before its window.
    _drawer.reset();
    _compositor.reset();
    if (_frameTexture) SDL_DestroyTexture(_frameTexture);
    if (_lastFrame) SDL_FreeSurface(_lastFrame);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
}

void WindowRenderDevice::render(const RenderQueue& queue)
{
    if (_compositor) {
        _compositor->draw(queue, _background);
        const SDL_Surface* frame = _compositor->getFrame();
        SDL_UpdateTexture(_frameTexture, nullptr, frame->pixels, frame->pitch);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        // The clear also blackens the bars outside the logical size, which the copy doesn't cover.
        SDL_RenderClear(_renderer);
        SDL_RenderCopy(_renderer, _frameTexture, nullptr, nullptr);
    } else {
        _drawer->draw(queue, _background, float(_height));
    }
    if (_keepsLastFrame) {
        // Read before presenting, since SDL leaves the back buffer undefined afterwards. If the
        // copy fails, the previous one stays.
        if (SDL_Surface* frame = _compositor ? _compositor->copyFrame() : _drawer->readPixels()) {
            if (_lastFrame) SDL_FreeSurface(_lastFrame);
            _lastFrame = frame;
        }
    }
    SDL_RenderPresent(_renderer);
}

void WindowRenderDevice::toggleFullscreen()
{
    const bool isFullscreen = SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(_window, isFullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void WindowRenderDevice::setWindowSize(int width, int height)
{
    SDL_SetWindowSize(_window, width, height);
}

bool WindowRenderDevice::savePng(const std::string& path) const
{
    return SdlRenderer::savePng(_lastFrame, path);
}

}  // namespace engine
