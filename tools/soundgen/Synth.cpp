/*
 * Computes the generator's raw instrument and noise sounds sample by sample, each into a Wave of
 * its own. The usual path is the same throughout: a sample index becomes a time in seconds, an
 * oscillator or noise source gives a value, and an exponential decay or the linear envelope shapes
 * it so the sound starts and ends without a click. The methods keep no state between calls, and
 * the random ones take a seed, so equal arguments give equal samples.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "Biquad.h"
#include "Random.h"

namespace soundgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double timeOf(std::size_t i)
{
    return static_cast<double>(i) / Wave::kRate;
}

// Linear attack, hold, linear release over the whole length.
double envelope(double t, double length, double attack, double release)
{
    // For a length of 1, an attack of 0.1 and a release of 0.2, t = 0.05 gives 0.5 and t = 0.9
    // gives 0.5 as well. An attack of 0 never reaches the division, since t is not negative.
    if (t < attack) return t / attack;
    if (t > length - release) return std::max(0.0, (length - t) / release);
    return 1.0;
}

}  // namespace

// Note 69 is 440 Hz and 12 notes more double it, so 81 gives 880 Hz. Fractions of a note work too.
double Synth::frequencyOf(double midiNote)
{
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

Wave Synth::beep(double hz, double seconds, double attack, double release)
{
    Wave w(seconds);
    auto& s = w.samples();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // The octave adds a little edge; the sum stays within 1.15, so the scaled sample stays
        // within 0.92.
        const double tone = std::sin(kTwoPi * hz * t) + 0.15 * std::sin(kTwoPi * 2 * hz * t);
        s[i] = static_cast<float>(0.8 * tone * envelope(t, seconds, attack, release));
    }
    return w;
}

Wave Synth::bell(double hz, double seconds)
{
    struct Partial {
        double ratio, gain, decay;
    };
    // Ratios such as 2.76 and 5.43 are not whole multiples, which makes the tone metallic. The
    // partials above the fundamental fade faster the higher they lie, and the one at 0.5 adds a
    // hum an octave below.
    static constexpr Partial partials[] = {{1.0, 1.0, 1.6},   {2.0, 0.45, 2.6},  {2.76, 0.30, 3.6},
                                           {4.07, 0.14, 5.5}, {5.43, 0.08, 7.0}, {0.5, 0.18, 1.2}};
    Wave w(seconds);
    auto& s = w.samples();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        double v = 0.0;
        for (const Partial& p : partials)
            v += p.gain * std::exp(-p.decay * t) * std::sin(kTwoPi * hz * p.ratio * t);
        const double attack = std::min(1.0, t / 0.002);
        s[i] = static_cast<float>(0.5 * v * attack * envelope(t, seconds, 0.0001, 0.05));
    }
    return w;
}

// The overtones die much sooner than the fundamental, leaving a hard knock and then a soft tone:
// after 0.1 seconds the three decay factors are about 0.50, 0.11 and 0.02.
Wave Synth::marimba(double hz, double seconds)
{
    Wave w(seconds);
    auto& s = w.samples();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double v = std::exp(-7.0 * t) * std::sin(kTwoPi * hz * t) +
                         0.25 * std::exp(-22.0 * t) * std::sin(kTwoPi * hz * 4.0 * t) +
                         0.10 * std::exp(-40.0 * t) * std::sin(kTwoPi * hz * 9.9 * t);
        s[i] = static_cast<float>(0.7 * v * std::min(1.0, t / 0.001) * envelope(t, seconds, 0.0001, 0.03));
    }
    return w;
}

Wave Synth::keys(double hz, double seconds)
{
    Wave w(seconds);
    auto& s = w.samples();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // A sine modulating a sine gives the soft bell-like bite of an electric piano.
        const double index = 1.2 * std::exp(-5.0 * t);
        // The modulation depth falls faster than the loudness, so the note starts bright and
        // mellows into a plain sine.
        const double v = std::sin(kTwoPi * hz * t + index * std::sin(kTwoPi * hz * t)) * std::exp(-1.8 * t);
        s[i] = static_cast<float>(0.45 * v * envelope(t, seconds, 0.004, 0.08));
    }
    return w;
}

// A plucked string made from a burst of noise going round a delay line one period long. Averaging
// neighbours on each pass wears the high frequencies away first, as on a real string.
Wave Synth::pluck(double hz, double seconds, std::uint32_t seed, float brightness)
{
    Wave w(seconds);
    Random random(seed);
    // The period is a whole number of samples, so the pitch is slightly rounded, more noticeably
    // for high notes; at least 2 keeps a neighbour to average with.
    const std::size_t period =
        std::max<std::size_t>(2, static_cast<std::size_t>(std::lround(Wave::kRate / hz)));
    std::vector<float> line(period);
    for (float& x : line) x = random.bipolar();
    // Soften the initial burst for a rounder tone.
    Biquad soften = Biquad::lowPass(hz * (2.0 + 10.0 * brightness));
    for (float& x : line) x = soften.process(x);
    auto& s = w.samples();
    std::size_t index = 0;
    // Brightness 0 keeps 0.985 of the level per pass and brightness 1 keeps 0.999, so brighter
    // strings ring longer. The two together must stay below 1 for the sound to die away.
    const float blend = 0.5f * (0.985f + 0.014f * brightness);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float current = line[index];
        const float next = line[(index + 1) % period];
        line[index] = blend * (current + next);
        s[i] = current * static_cast<float>(envelope(timeOf(i), seconds, 0.0001, 0.04));
        index = (index + 1) % period;
    }
    return w;
}

Wave Synth::pad(double hz, double seconds)
{
    Wave w(seconds);
    auto& s = w.samples();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // Three slightly detuned voices beat slowly against each other.
        double v = 0.0;
        // At 200 Hz the voices lie at 199.2, 200 and 201 Hz, so neighbouring fundamentals beat 0.8
        // and 1 times a second.
        for (double detune : {-0.004, 0.0, 0.005}) {
            const double f = hz * (1.0 + detune);
            v += std::sin(kTwoPi * f * t) + 0.3 * std::sin(kTwoPi * 2 * f * t) +
                 0.1 * std::sin(kTwoPi * 3 * f * t);
        }
        // Capped at a third of the note, as the release is, so the two ramps never overlap: a note
        // of 0.9 seconds gets 0.3 for each.
        const double attack = std::min(seconds / 3, 0.6);
        s[i] = static_cast<float>(0.12 * v * envelope(t, seconds, attack, std::min(seconds / 3, 0.8)));
    }
    return w;
}

Wave Synth::kick(double seconds)
{
    Wave w(seconds);
    auto& s = w.samples();
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double hz = 45.0 + 90.0 * std::exp(-30.0 * t);
        // The pitch drops from 135 Hz towards 45 Hz, so the phase is summed step by step;
        // multiplying the current frequency by t would bend the pitch wrongly.
        phase += kTwoPi * hz / Wave::kRate;
        s[i] = static_cast<float>(0.9 * std::sin(phase) * std::exp(-9.0 * t) *
                                  envelope(t, seconds, 0.001, 0.03));
    }
    return w;
}

Wave Synth::shaker(std::uint32_t seed, double seconds)
{
    Wave w = noise(seconds, seed);
    Biquad high = Biquad::highPass(6000.0);
    high.process(w);
    auto& s = w.samples();
    for (std::size_t i = 0; i < s.size(); ++i) s[i] *= static_cast<float>(0.5 * std::exp(-45.0 * timeOf(i)));
    return w;
}

Wave Synth::woodBlock(double hz)
{
    Wave w(0.12);
    auto& s = w.samples();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // After 0.12 seconds the decay has fallen to about 0.001, so no release ramp is needed,
        // and the sines start from zero.
        s[i] = static_cast<float>(0.6 * std::exp(-55.0 * t) *
                                  (std::sin(kTwoPi * hz * t) + 0.4 * std::sin(kTwoPi * 2.7 * hz * t)));
    }
    return w;
}

Wave Synth::noise(double seconds, std::uint32_t seed)
{
    Wave w(seconds);
    Random random(seed);
    for (float& x : w.samples()) x = random.bipolar();
    return w;
}

Wave Synth::brownNoise(double seconds, std::uint32_t seed)
{
    Wave w(seconds);
    Random random(seed);
    float level = 0.0f;
    for (float& x : w.samples()) {
        // A leaky integrator keeps the walk from drifting away.
        level = 0.995f * level + 0.08f * random.bipolar();
        x = level;
    }
    return w;
}

Wave Synth::glide(double fromHz, double toHz, double seconds, double decayPerSecond)
{
    Wave w(seconds);
    auto& s = w.samples();
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // Moves by equal ratios in equal times, which the ear hears as an even slide: from 400 to
        // 1600 Hz the halfway point is 800 Hz. Both frequencies must be above zero.
        const double hz = fromHz * std::pow(toHz / fromHz, t / seconds);
        phase += kTwoPi * hz / Wave::kRate;
        s[i] = static_cast<float>(0.8 * std::sin(phase) * std::exp(-decayPerSecond * t) *
                                  envelope(t, seconds, 0.002, std::min(0.03, seconds / 4)));
    }
    return w;
}

}  // namespace soundgen
