#include "host/UrlOpener.h"

#include <emscripten/emscripten.h>

namespace engine {

// In the browser the page opens the address in a new tab, cut off from the
// game's page (noopener), instead of starting a launcher. Such a tab is not
// handed back, so one the browser blocked cannot be told apart.
bool UrlOpener::open(const std::string& url) const
{
    if (!isWebAddress(url)) return false;
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;
}

}  // namespace engine
