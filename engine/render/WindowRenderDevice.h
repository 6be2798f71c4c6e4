// WindowRenderDevice: renders frames into a desktop window through SDL, on the
// GPU where a driver offers it. Where SDL has only its software renderer the
// frame is composited in software and shown as one streaming texture, which
// is far quicker than SDL's own blitters. The picture has the size the screen
// was laid out for and is scaled (letterboxed) to the window, so a window
// resized while its screen cannot be laid out again shows the old layout
// whole. Owns the window, its renderer, the uploaded textures or the
// compositor and its texture.
#pragma once

#include <memory>
#include <string>

#include "base/Color.h"
#include "render/SdlRenderer.h"
#include "render/SoftwareCompositor.h"
#include "scene/RenderDevice.h"

namespace engine {

class WindowRenderDevice : public RenderDevice {
public:
    // Needs SDL video initialised. Null (and one log line) when no window can be made.
    static std::unique_ptr<WindowRenderDevice> create(const std::string& title, int width, int height);
    ~WindowRenderDevice() override;

    // Draws and presents; keeps a copy of the frame first when asked to.
    void render(const RenderQueue& queue) override;
    // The size the game draws at, whatever the window's size.
    Size getPixelSize() const override { return {float(_width), float(_height)}; }
    bool setPixelSize(int width, int height) override;

    SDL_Window* getWindow() const { return _window; }
    void toggleFullscreen();
    // Asks the window system for a window of that size; its answer comes as a window event.
    void setWindowSize(int width, int height);
    // Screenshots need the frame before it is presented; copying it costs, so only on request.
    void setKeepsLastFrame(bool keeps) { _keepsLastFrame = keeps; }
    // The last frame kept as a PNG file; false when none was kept.
    bool savePng(const std::string& path) const;

private:
    WindowRenderDevice() = default;
    // The streaming texture the composited frame goes through, at the picture's size.
    bool makeFrameTexture();

    SDL_Window* _window = nullptr;                    // owned
    SDL_Renderer* _renderer = nullptr;                // owned
    std::unique_ptr<SdlRenderer> _drawer;             // on the GPU
    std::unique_ptr<SoftwareCompositor> _compositor;  // in software
    SDL_Texture* _frameTexture = nullptr;             // owned; the composited frame
    SDL_Surface* _lastFrame = nullptr;                // owned; null until a frame was kept
    int _width = 0;
    int _height = 0;
    bool _keepsLastFrame = false;
    Color4B _background{0, 0, 0, 255};
};

}  // namespace engine
