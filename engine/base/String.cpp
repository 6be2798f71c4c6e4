/*
 * Builds String objects from plain or printf-style text, both by way of create(), and reads a text
 * as a boolean.
 */
#include "base/String.h"

#include <strings.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "base/Create.h"
#include "base/Format.h"

namespace engine {

String* String::create(std::string text)
{
    return createObject<String>(std::move(text));
}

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

bool String::boolValue() const
{
    if (strcasecmp(_text.c_str(), "true") == 0 || strcasecmp(_text.c_str(), "yes") == 0) return true;
    // The words must match whole: " true" reads as the number 0 and is false, while "0.5" is true.
    return doubleValue() != 0;
}

}  // namespace engine
