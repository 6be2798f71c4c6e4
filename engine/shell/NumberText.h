// Strict number reading for the command line and event scripts: the whole
// text must be the number, and it must lie in the given range.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace engine {

bool readWholeLong(const std::string& text, long min, long max, long& out);
// A whole number from 0 to 4294967295 (a seed), whatever the width of long.
bool readWholeUint32(const std::string& text, std::uint32_t& out);

// The most frames a run or a script counts: 2^40, or what a long holds where it
// is 32 bits wide (the browser build).
inline constexpr long maxFrameCount =
    static_cast<long>(std::min<long long>(1LL << 40, std::numeric_limits<long>::max()));
bool readWholeDouble(const std::string& text, double min, double max, double& out);

}  // namespace engine
