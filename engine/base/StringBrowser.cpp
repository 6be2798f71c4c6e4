#include "base/String.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>

namespace engine {

// The browser's C library knows the "C" locale alone, so its plain
// conversions read numbers the way the desktop's locale-free ones do.
int String::toInt(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double String::toDouble(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

// Its C++ library has no floating-point from_chars: the same grammar (no
// leading space or '+', no hexadecimal without "0x") through strtof.
const char* String::readFloat(const char* begin, const char* end, float& value)
{
    if (begin == end || std::isspace(static_cast<unsigned char>(*begin)) || *begin == '+') return nullptr;
    const std::string text(begin, end);
    char* stop = nullptr;
    value = std::strtof(text.c_str(), &stop);
    if (stop == text.c_str()) return nullptr;
    return begin + (stop - text.c_str());
}

}  // namespace engine
