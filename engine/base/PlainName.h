// The rule for text that comes from outside and ends up in a URL path or a
// file name: letters, digits, "-", "_" and "." only, and never "." or ".."
// alone, so it can name nothing but itself.
#pragma once

#include <string_view>

namespace engine {

bool isPlainName(std::string_view text);

}  // namespace engine
