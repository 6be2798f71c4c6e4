/*
 * Reads numbers by the "C" locale's rules whatever locale the process has set, so "2.5" keeps its
 * point.
 */
#include "base/String.h"

#include <locale.h>
#include <charconv>
#include <climits>
#include <cstdlib>

namespace engine {

namespace {

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

}  // namespace

int String::toInt(const std::string& text)
{
    // strtol_l saturates at the limits of long, then the clamp narrows to int: "3000000000" gives
    // 2147483647.
    const long value = strtol_l(text.c_str(), nullptr, 10, cLocale());
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double String::toDouble(const std::string& text)
{
    return strtod_l(text.c_str(), nullptr, cLocale());
}

const char* String::readFloat(const char* begin, const char* end, float& value)
{
    const auto [stop, error] = std::from_chars(begin, end, value);
    // A number too large for a float, such as "1e99", also gives null.
    return error == std::errc() ? stop : nullptr;
}

}  // namespace engine
