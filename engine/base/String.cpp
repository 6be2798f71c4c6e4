/*
 * Wraps a text in an engine object and reads it as a number or a boolean, using the C library's
 * parsers with an explicit "C" locale, so a process locale with a decimal comma cannot change how
 * "2.5" reads.
 */
#include "base/String.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <strings.h>

#include "base/Create.h"
#include "base/Format.h"

namespace engine {

namespace {
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}
}  // namespace

String* String::create(std::string text) { return createObject<String>(std::move(text)); }

String* String::createWithFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return create(std::move(text));
}

bool String::init(std::string text)
{
    _text = std::move(text);
    return true;
}

int String::toInt(const std::string& text)
{
    // On 64-bit Linux long is wider than int, so "3000000000" arrives whole and is brought down to
    // INT_MAX below.
    const long value = strtol_l(text.c_str(), nullptr, 10, cLocale());
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double String::toDouble(const std::string& text) { return strtod_l(text.c_str(), nullptr, cLocale()); }

bool String::boolValue() const
{
    if (strcasecmp(_text.c_str(), "true") == 0 || strcasecmp(_text.c_str(), "yes") == 0) return true;
    return doubleValue() != 0;
}

}  // namespace engine
