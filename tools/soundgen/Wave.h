// Wave: a mono sound as floating-point samples at a fixed rate; owns its samples.
// Everything the generator makes is a Wave until the encoder turns it into a file.
#pragma once

#include <cstddef>
#include <vector>

namespace soundgen {

class Wave {
public:
    static constexpr int kRate = 32000;

    Wave() = default;
    explicit Wave(double seconds);

    static std::size_t samplesFor(double seconds);

    std::vector<float>& samples() { return data; }
    const std::vector<float>& samples() const { return data; }
    std::size_t size() const { return data.size(); }
    double seconds() const { return static_cast<double>(data.size()) / kRate; }
    bool isEmpty() const { return data.empty(); }

    // Adds `other` scaled by gain from `atSeconds` on, growing this wave when it runs past the end.
    void mix(const Wave& other, double atSeconds, float gain = 1.0f);
    // Adds `other` from `atSeconds`, wrapping past the end to the start: for seamless loops.
    void mixWrapped(const Wave& other, double atSeconds, float gain = 1.0f);
    void append(const Wave& other);
    void scale(float gain);
    // Scales so the loudest sample reaches `peak` (no change for silence).
    void normalize(float peak);
    void fadeIn(double seconds);
    void fadeOut(double seconds);
    float peak() const;

private:
    std::vector<float> data;
};

}  // namespace soundgen
