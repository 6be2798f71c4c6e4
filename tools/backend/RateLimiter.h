// RateLimiter: a token bucket per client address. Each address may take
// `perMinute` tokens in a burst and gets them back at `perMinute` a minute;
// past that it is refused until a token has come back. Buckets of addresses
// quiet long enough to be full again are forgotten, so the table stays as
// small as the set of addresses that are busy. Safe to call from any thread.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace backend {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // 0: no limit.
    explicit RateLimiter(int perMinute) : _perMinute(perMinute) {}

    // Takes a token for `address`; false when it has none left.
    bool take(const std::string& address, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point refilled;
    };

    void forgetFullBuckets(Clock::time_point now);

    const int _perMinute;
    std::mutex _mutex;
    std::unordered_map<std::string, Bucket> _buckets;
    std::size_t _nextSweepSize = 1024;
};

}  // namespace backend
