// printf-style formatting into a std::string, for the engine's log, string
// objects and assertion messages.
#pragma once

#include <cstdarg>
#include <string>

namespace engine {

std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Consumes `args` as vsnprintf does; the caller still calls va_end.
std::string formatTextV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

}  // namespace engine
