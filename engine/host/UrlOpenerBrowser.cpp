#include "host/UrlOpener.h"

#include <emscripten/emscripten.h>

namespace engine {

// In the browser the page opens the address in a new tab, cut off from the
// game's page (noopener), instead of starting a launcher.
bool UrlOpener::open(const std::string& url) const
{
    if (!isWebAddress(url)) return false;
    return EM_ASM_INT({ return window.open(UTF8ToString($0), "_blank", "noopener") != = undefined ? 1 : 0; },
                      url.c_str()) != 0;
}

}  // namespace engine
