/*
 * Turns times in seconds into sample positions and does its mixing, gain and fades in place on one
 * float buffer. Values are not clipped, so layered sounds may pass 1.0 until normalize() measures
 * the peak and scales it to the target.
 */
#include "Wave.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

Wave::Wave(double seconds) : data(samplesFor(seconds), 0.0f) {}

std::size_t Wave::samplesFor(double seconds)
{
    // Rounds to the nearest sample, so 0.06 s is 1920. Zero or negative times give 0, which keeps
    // a negative value out of the unsigned cast.
    return seconds <= 0 ? 0 : static_cast<std::size_t>(std::llround(seconds * kRate));
}

void Wave::mix(const Wave& other, double atSeconds, float gain)
{
    const std::size_t start = samplesFor(atSeconds);
    if (data.size() < start + other.size()) data.resize(start + other.size(), 0.0f);
    for (std::size_t i = 0; i < other.size(); ++i) data[start + i] += gain * other.data[i];
}

void Wave::mixWrapped(const Wave& other, double atSeconds, float gain)
{
    if (data.empty()) return;
    const std::size_t start = samplesFor(atSeconds) % data.size();
    // A sound longer than the loop folds over itself: in 10 samples, one starting at 8 continues
    // at 0.
    for (std::size_t i = 0; i < other.size(); ++i) data[(start + i) % data.size()] += gain * other.data[i];
}

void Wave::append(const Wave& other)
{
    data.insert(data.end(), other.data.begin(), other.data.end());
}

void Wave::scale(float gain)
{
    for (float& s : data) s *= gain;
}

float Wave::peak() const
{
    float loudest = 0.0f;
    for (float s : data) loudest = std::max(loudest, std::fabs(s));
    return loudest;
}

void Wave::normalize(float target)
{
    const float loudest = peak();
    if (loudest > 0.0f) scale(target / loudest);
}

void Wave::fadeIn(double seconds)
{
    const std::size_t n = std::min(samplesFor(seconds), data.size());
    for (std::size_t i = 0; i < n; ++i) data[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void Wave::fadeOut(double seconds)
{
    const std::size_t n = std::min(samplesFor(seconds), data.size());
    // Counts back from the end, so the very last sample becomes 0.
    for (std::size_t i = 0; i < n; ++i)
        data[data.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

}  // namespace soundgen
