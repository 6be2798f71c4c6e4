// RandomSource: the process's strong random numbers, which the system draws
// from where it needs unpredictable values. Unseeded it reads the operating
// system's generator; seeded (the runner's --seed) it becomes a fixed
// sequence, so a scripted run repeats exactly. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace engine {

class RandomSource {
public:
    static RandomSource* getInstance();

    std::uint32_t nextUint32();
    // From now on the same seed gives the same numbers.
    void seed(std::uint32_t value);
    bool isSeeded() const { return _seeded.has_value(); }

private:
    RandomSource() = default;

    std::random_device _device;
    std::optional<std::mt19937> _seeded;
};

}  // namespace engine
