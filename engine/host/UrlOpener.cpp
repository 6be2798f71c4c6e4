#include "host/UrlOpener.h"

#include <cctype>

namespace engine {

bool UrlOpener::isWebAddress(const std::string& url)
{
    std::string scheme;
    for (char c : url.substr(0, 8)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool hasScheme = scheme.rfind("http://", 0) == 0 || scheme.rfind("https://", 0) == 0;
    for (char c : url) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    return hasScheme;
}

}  // namespace engine
