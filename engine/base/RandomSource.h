// RandomSource: the process's strong random numbers (the kernel's getrandom),
// or, once seeded, a reproducible sequence from that seed, so a headless run
// with --seed repeats exactly. Main thread only.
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
    // Back to the kernel's source.
    void clearSeed();
    bool isSeeded() const { return _seeded.has_value(); }

private:
    RandomSource() = default;

    std::optional<std::mt19937> _seeded;
};

}  // namespace engine
