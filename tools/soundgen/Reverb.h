// Reverb: a small room (parallel combs into series all-passes); owns its delay lines.
// The station sounds use it for the hall around chimes, voices and music.
#pragma once

#include <vector>

#include "Wave.h"

namespace soundgen {

class Reverb {
public:
    // roomSize 0..1 sets the decay, wet the share of reverberated sound mixed in.
    Reverb(float roomSize, float wet);

    // Adds the room to a sound and lets its tail ring out past the end.
    void apply(Wave& wave, double tailSeconds);
    // Adds the room to a loop as if it had been playing for ever.
    void applyLoop(Wave& wave);

private:
    float step(float x);

    struct Line {
        std::vector<float> buffer;
        std::size_t index = 0;
        float feedback = 0.0f;
    };
    std::vector<Line> combs;
    std::vector<Line> allPasses;
    float wet;
    float damp = 0.0f;
    std::vector<float> dampState;
};

}  // namespace soundgen
