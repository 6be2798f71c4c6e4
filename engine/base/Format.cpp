/*
 * Formats into a stack buffer first and runs a second, heap-backed pass only for text that does
 * not fit.
 */
#include "base/Format.h"

#include <cstdio>

namespace engine {

std::string formatText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

std::string formatTextV(const char* format, va_list args)
{
    // Most lines fit the stack buffer, so the common case formats once.
    char small[512];
    // A va_list can be walked only once, so the first pass uses a copy and leaves args for the
    // second.
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (size <= 0) return {};
    // The returned length leaves out the terminator: 511 characters still fit, 512 need the second
    // pass.
    if (size < static_cast<int>(sizeof small)) return std::string(small, static_cast<std::size_t>(size));
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(size));
    return text;
}

}  // namespace engine
