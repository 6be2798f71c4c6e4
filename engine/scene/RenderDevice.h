// RenderDevice: where a frame goes (a window, or an offscreen picture for
// tests and the headless runner). The director borrows one; whoever creates
// the device owns it and must clear it from the director before destroying it.
#pragma once

#include "base/Geometry.h"

namespace engine {

class RenderQueue;

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // Clears the target, draws the quads in order and presents the frame.
    virtual void render(const RenderQueue& queue) = 0;
    // Size of the drawing target in pixels.
    virtual Size getPixelSize() const = 0;
    // Draws at another size from the next frame on (the window was resized and the screen laid
    // out again); false, keeping the old size, when the target cannot be made. A device of one
    // size keeps it.
    virtual bool setPixelSize(int width, int height) { return false; }
};

}  // namespace engine
