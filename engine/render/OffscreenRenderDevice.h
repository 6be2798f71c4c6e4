// OffscreenRenderDevice: renders frames in software into a picture in memory,
// for headless runs, screenshots and pixel tests. Needs no display. Owns its
// compositor, which owns the picture and the textures' pictures.
#pragma once

#include <memory>
#include <string>

#include "base/Color.h"
#include "render/SoftwareCompositor.h"
#include "scene/RenderDevice.h"

namespace engine {

class OffscreenRenderDevice : public RenderDevice {
public:
    // Null (and one log line) when the picture cannot be made.
    static std::unique_ptr<OffscreenRenderDevice> create(int width, int height);

    void render(const RenderQueue& queue) override;
    Size getPixelSize() const override;
    bool setPixelSize(int width, int height) override { return _compositor->setFrameSize(width, height); }

    void setBackgroundColor(Color4B color) { _background = color; }
    // The pixel at (x, y) in window pixels, origin bottom left, y up, as last
    // rendered; transparent black outside the picture.
    Color4B getPixel(int x, int y) const;
    // The last frame as a PNG file.
    bool savePng(const std::string& path) const;
    const SoftwareCompositor& getCompositor() const { return *_compositor; }

private:
    OffscreenRenderDevice() = default;

    std::unique_ptr<SoftwareCompositor> _compositor;
    Color4B _background{0, 0, 0, 255};
};

}  // namespace engine
