// OffscreenRenderDevice: renders frames in software into a picture in memory
// (ARGB, the format SDL's software blitters are quickest with), for headless runs, screenshots and pixel
// tests. Needs no display. Owns its surface, its SDL software renderer and the uploaded textures.
#pragma once

#include <memory>
#include <string>

#include "base/Color.h"
#include "render/SdlRenderer.h"
#include "scene/RenderDevice.h"

namespace engine {

class OffscreenRenderDevice : public RenderDevice {
public:
    // Null (and one log line) when the picture or the renderer cannot be made.
    static std::unique_ptr<OffscreenRenderDevice> create(int width, int height);
    ~OffscreenRenderDevice() override;

    void render(const RenderQueue& queue) override;
    Size getPixelSize() const override;

    void setBackgroundColor(Color4B color) { _background = color; }
    // The pixel at (x, y) in window pixels, origin bottom left, y up, as last
    // rendered; transparent black outside the picture.
    Color4B getPixel(int x, int y) const;
    // The last frame as a PNG file.
    bool savePng(const std::string& path) const;
    const SdlRenderer& getRenderer() const { return *_drawer; }

private:
    OffscreenRenderDevice() = default;

    SDL_Surface* _surface = nullptr;    // owned
    SDL_Renderer* _renderer = nullptr;  // owned
    std::unique_ptr<SdlRenderer> _drawer;
    Color4B _background{0, 0, 0, 255};
};

}  // namespace engine
