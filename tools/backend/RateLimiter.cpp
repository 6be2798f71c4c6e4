#include "RateLimiter.h"

#include <algorithm>

namespace backend {

bool RateLimiter::take(const std::string& address, Clock::time_point now)
{
    if (_perMinute <= 0) return true;
    std::lock_guard<std::mutex> lock(_mutex);
    if (_buckets.size() >= _nextSweepSize) forgetFullBuckets(now);
    const auto [found, isNew] = _buckets.try_emplace(address, Bucket{double(_perMinute), now});
    Bucket& bucket = found->second;
    if (!isNew) {
        const double minutes = std::chrono::duration<double>(now - bucket.refilled).count() / 60;
        bucket.tokens = std::min<double>(_perMinute, bucket.tokens + minutes * _perMinute);
        bucket.refilled = now;
    }
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}

void RateLimiter::forgetFullBuckets(Clock::time_point now)
{
    // A bucket left alone for a minute is full again: the same as none.
    for (auto i = _buckets.begin(); i != _buckets.end();) {
        i = now - i->second.refilled >= std::chrono::minutes(1) ? _buckets.erase(i) : std::next(i);
    }
    // Sweeping again only once the table has doubled keeps each take cheap.
    _nextSweepSize = std::max<std::size_t>(1024, 2 * _buckets.size());
}

}  // namespace backend
