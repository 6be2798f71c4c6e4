/*
 * Feeds samples through four damped combs side by side, then two all-passes in series. Both apply
 * functions blend the output of step() with the dry sound in place. The delay lines keep their
 * contents, so a separate sound needs a fresh Reverb.
 */
#include "Reverb.h"

namespace soundgen {

Reverb::Reverb(float roomSize, float wetShare) : wet(wetShare), damp(0.3f)
{
    // Mutually prime lengths (in samples at 32 kHz) keep the echoes from lining up.
    for (int length : {1116, 1188, 1277, 1356}) {
        Line line;
        line.buffer.assign(static_cast<std::size_t>(length), 0.0f);
        // Stays below 1 for roomSize up to 1, so echoes die away: 0.5 gives 0.83, 1 gives 0.96.
        line.feedback = 0.70f + 0.26f * roomSize;
        combs.push_back(line);
    }
    for (int length : {556, 341}) {
        Line line;
        line.buffer.assign(static_cast<std::size_t>(length), 0.0f);
        line.feedback = 0.5f;
        allPasses.push_back(line);
    }
    dampState.assign(combs.size(), 0.0f);
}

float Reverb::step(float x)
{
    float sum = 0.0f;
    for (std::size_t i = 0; i < combs.size(); ++i) {
        Line& c = combs[i];
        const float out = c.buffer[c.index];
        // A one-pole low-pass in the feedback path: high frequencies fade sooner than low ones.
        dampState[i] = out * (1.0f - damp) + dampState[i] * damp;
        c.buffer[c.index] = x + dampState[i] * c.feedback;
        c.index = (c.index + 1) % c.buffer.size();
        sum += out;
    }
    float y = sum * 0.25f;
    for (Line& a : allPasses) {
        const float delayed = a.buffer[a.index];
        const float out = -y + delayed;
        a.buffer[a.index] = y + delayed * a.feedback;
        a.index = (a.index + 1) % a.buffer.size();
        y = out;
    }
    return y;
}

void Reverb::apply(Wave& wave, double tailSeconds)
{
    auto& s = wave.samples();
    s.resize(s.size() + Wave::samplesFor(tailSeconds), 0.0f);
    for (float& x : s) x = x * (1.0f - wet * 0.5f) + step(x) * wet;
}

void Reverb::applyLoop(Wave& wave)
{
    // Fills the delay lines with the loop's own tail; the output is dropped.
    for (float x : wave.samples()) step(x);
    for (float& x : wave.samples()) x = x * (1.0f - wet * 0.5f) + step(x) * wet;
}

}  // namespace soundgen
