// Biquad: one second-order filter section (low-pass, high-pass or band-pass) with its state.
#pragma once

#include "Wave.h"

namespace soundgen {

class Biquad {
public:
    static Biquad lowPass(double cutoffHz, double q = 0.707);
    static Biquad highPass(double cutoffHz, double q = 0.707);
    // Unity gain at the centre frequency.
    static Biquad bandPass(double centreHz, double q);

    float process(float x);
    void process(Wave& wave);
    // Filters a loop as if it had been playing for ever, so its end joins its start.
    void processLoop(Wave& wave);

private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2);

    float b0, b1, b2, a1, a2;
    float z1 = 0.0f, z2 = 0.0f;
};

}  // namespace soundgen
