/*
 * Reads a number only if it fills the string to its end; otherwise returns false and leaves `out`
 * alone.
 */
#include "shell/NumberText.h"

#include <cerrno>
#include <cstdlib>

namespace engine {

bool readWholeLong(const std::string& text, long min, long max, long& out)
{
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise be taken for a new one.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < min || value > max) return false;
    out = value;
    return true;
}

bool readWholeUint32(const std::string& text, std::uint32_t& out)
{
    // strtoull accepts a minus sign and wraps round: "-18446744073709551615" would read as 1.
    if (text.empty() || text[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value > 4294967295ULL) return false;
    out = static_cast<std::uint32_t>(value);
    return true;
}

bool readWholeDouble(const std::string& text, double min, double max, double& out)
{
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // The range test also refuses NaN.
    if (errno != 0 || *end != '\0' || !(value >= min && value <= max)) return false;
    out = value;
    return true;
}

}  // namespace engine
