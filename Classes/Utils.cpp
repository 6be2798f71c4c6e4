/*
 * Draws bounded random integers and cuts text at a delimiter.
 */
#include "Utils.h"

#include <cstdint>
#include <sstream>

#include "base/RandomSource.h"

int Utils::getRandom(int lo, int hi)
{
    // Both ends count, so 3 to 5 spans 3; 64 bits keep wide ranges from overflowing.
    const std::int64_t span = static_cast<std::int64_t>(hi) - lo + 1;
    if (span <= 0) return lo;
    const std::uint64_t r = engine::RandomSource::getInstance()->nextUint32();
    return static_cast<int>(lo + static_cast<std::int64_t>(r % static_cast<std::uint64_t>(span)));
}

std::vector<std::string>& Utils::split(const std::string& text, char delimiter, std::vector<std::string>& out)
{
    // Appends without clearing out; "a,,b" gives an empty middle piece, "a," only one piece.
    std::istringstream in(text);
    std::string piece;
    while (std::getline(in, piece, delimiter)) out.push_back(piece);
    return out;
}

std::vector<std::string> Utils::splitString(const std::string& text, char delimiter)
{
    std::vector<std::string> pieces;
    return split(text, delimiter, pieces);
}
