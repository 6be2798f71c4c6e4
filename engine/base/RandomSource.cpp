#include "base/RandomSource.h"

namespace engine {

RandomSource* RandomSource::getInstance()
{
    static RandomSource source;
    return &source;
}

std::uint32_t RandomSource::nextUint32()
{
    if (_seeded) return static_cast<std::uint32_t>((*_seeded)());
    return static_cast<std::uint32_t>(_device());
}

void RandomSource::seed(std::uint32_t value)
{
    _seeded.emplace(value);
}

}  // namespace engine
