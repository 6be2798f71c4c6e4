// WebViewOverlay: the desktop host's web view drawn over the game: a page
// reduced to text on a large panel, scrolled by dragging (or the mouse wheel
// through the host), with one button below it. The whole text is rendered
// once into a label this overlay retains; a sprite shows the window of it
// that is scrolled into view.
#pragma once

#include "host/DesktopHost.h"
#include "host/HostOverlay.h"

namespace engine {

class Sprite;

class WebViewOverlay : public HostOverlay {
public:
    static WebViewOverlay* create(const DesktopHost::WebPage& page);
    using HostOverlay::init;
    bool init(const DesktopHost::WebPage& page);
    ~WebViewOverlay() override;

    // Positive moves on towards the end of the page; kept within the page.
    void scrollBy(float dy);
    float getScrollOffset() const { return _offset; }
    // How far the page can scroll: 0 when it fits.
    float getMaxScrollOffset() const;

protected:
    void dragged(float dy) override { scrollBy(dy); }

private:
    void showVisiblePart();

    Label* _page = nullptr;    // retained, not drawn itself: its texture is
    Sprite* _view = nullptr;   // child of the panel: the visible part
    Size _viewSize;
    float _offset = 0;
};

}  // namespace engine
