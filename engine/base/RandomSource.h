// RandomSource: the process's strong random numbers (getentropy: the kernel's
// getrandom, or the browser's crypto),
// or, once seeded, a reproducible sequence from that seed, so a headless run
// with --seed repeats exactly; values queued by a test come before either.
// Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <vector>

namespace engine {

class RandomSource {
public:
    static RandomSource* getInstance();
    static void destroyInstance();

    std::uint32_t nextUint32();
    // From now on the same seed gives the same numbers.
    void seed(std::uint32_t value);
    bool isSeeded() const { return _seeded.has_value(); }
    // The next draws give these values in order, then the source goes on as
    // before: a test can choose what each draw of the code under test sees.
    void queueValues(const std::vector<std::uint32_t>& values);
    void removeAllQueuedValues() { _queued.clear(); }
    std::size_t queuedCount() const { return _queued.size(); }

private:
    RandomSource() = default;

    std::optional<std::mt19937> _seeded;
    std::deque<std::uint32_t> _queued;
};

}  // namespace engine
