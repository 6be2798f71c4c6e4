/*
 * Checks each byte against explicit ASCII ranges, so the locale has no effect and any byte of a
 * multi-byte UTF-8 character is refused.
 */
#include "base/PlainName.h"

namespace engine {

bool isPlainName(std::string_view text)
{
    if (text.empty() || text == "." || text == "..") return false;
    for (unsigned char c : text) {
        const bool isPlain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '-' || c == '_' || c == '.';
        if (!isPlain) return false;
    }
    return true;
}

}  // namespace engine
