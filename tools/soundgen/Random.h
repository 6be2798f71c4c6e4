// Random: a small seeded generator so every run of the tool makes the same sounds.
#pragma once

#include <cstdint>

namespace soundgen {

class Random {
public:
    explicit Random(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}

    std::uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Uniform in [0, 1).
    double unit() { return next() / 4294967296.0; }
    // Uniform in [-1, 1).
    float bipolar() { return static_cast<float>(unit() * 2.0 - 1.0); }

private:
    std::uint32_t state;
};

}  // namespace soundgen
