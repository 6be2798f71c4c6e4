/*
 * Draws each queue through a software compositor whose frame then answers size, pixel and PNG
 * requests. The compositor is made in create, which returns no device without one, so the other
 * methods use it unchecked.
 */
#include "render/OffscreenRenderDevice.h"

#include "render/SdlRenderer.h"

namespace engine {

std::unique_ptr<OffscreenRenderDevice> OffscreenRenderDevice::create(int width, int height)
{
    std::unique_ptr<OffscreenRenderDevice> device(new OffscreenRenderDevice());
    device->_compositor = SoftwareCompositor::create(width, height);
    if (!device->_compositor) return nullptr;
    return device;
}

void OffscreenRenderDevice::render(const RenderQueue& queue)
{
    _compositor->draw(queue, _background);
}

Size OffscreenRenderDevice::getPixelSize() const
{
    const SDL_Surface* frame = _compositor->getFrame();
    return {float(frame->w), float(frame->h)};
}

Color4B OffscreenRenderDevice::getPixel(int x, int y) const
{
    // Frame rows count down from the top while y counts up: in a 480 high frame, y 0 reads row
    // 479.
    return _compositor->getPixel(x, _compositor->getFrame()->h - 1 - y);
}

bool OffscreenRenderDevice::savePng(const std::string& path) const
{
    // On an opaque background every pixel of the frame is opaque, so its
    // premultiplied colour is already the straight one.
    if (_background.a == 255) return SdlRenderer::savePng(_compositor->getFrame(), path);
    // The copy is freed here; a null one still goes to savePng, which logs it and returns false.
    SDL_Surface* frame = _compositor->copyFrame();
    const bool isSaved = SdlRenderer::savePng(frame, path);
    if (frame) SDL_FreeSurface(frame);
    return isSaved;
}

}  // namespace engine
