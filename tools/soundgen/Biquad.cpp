/*
 * Turns a frequency and a Q into second-order filter coefficients and runs samples through them.
 * The three designs share termsFor() and differ mainly in their feed-forward terms. State stays in
 * the filter between calls, so a separate signal needs its own Biquad.
 */
#include "Biquad.h"

#include <cmath>
#include <numbers>

namespace soundgen {

namespace {

struct Terms {
    double cosw, alpha;
};

Terms termsFor(double hz, double q)
{
    const double w = 2.0 * std::numbers::pi * hz / Wave::kRate;
    return {std::cos(w), std::sin(w) / (2.0 * q)};
}

}  // namespace

// Dividing by a0 once here lets process() work without it.
Biquad::Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
    : b0(static_cast<float>(b0 / a0)),
      b1(static_cast<float>(b1 / a0)),
      b2(static_cast<float>(b2 / a0)),
      a1(static_cast<float>(a1 / a0)),
      a2(static_cast<float>(a2 / a0))
{
}

Biquad Biquad::lowPass(double cutoffHz, double q)
{
    const auto [c, a] = termsFor(cutoffHz, q);
    return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::highPass(double cutoffHz, double q)
{
    const auto [c, a] = termsFor(cutoffHz, q);
    return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::bandPass(double centreHz, double q)
{
    const auto [c, a] = termsFor(centreHz, q);
    return Biquad(a, 0, -a, 1 + a, -2 * c, 1 - a);
}

float Biquad::process(float x)
{
    // Transposed direct form II.
    const float y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
}

void Biquad::process(Wave& wave)
{
    for (float& s : wave.samples()) s = process(s);
}

void Biquad::processLoop(Wave& wave)
{
    // The first pass throws its output away: it leaves z1 and z2 as they stand at the loop's end,
    // ready for its start.
    for (float s : wave.samples()) process(s);
    process(wave);
}

}  // namespace soundgen
