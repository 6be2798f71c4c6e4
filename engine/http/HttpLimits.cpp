#include "http/HttpLimits.h"

#include <cctype>

namespace engine {

bool HttpLimits::isFetchableUrl(const std::string& url)
{
    for (const std::string scheme : {"http://", "https://"}) {
        if (url.size() < scheme.size()) continue;
        bool isSame = true;
        for (std::size_t at = 0; at < scheme.size() && isSame; ++at)
            isSame = std::tolower(static_cast<unsigned char>(url[at])) == scheme[at];
        if (isSame) return true;
    }
    return false;
}

}  // namespace engine
