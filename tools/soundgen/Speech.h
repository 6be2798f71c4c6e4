// Speech: spoken announcements through the espeak-ng program when it is installed.
// The program is run directly (no shell) with fixed arguments; its WAV output is read
// from a pipe and resampled to the generator's rate.
#pragma once

#include <string>

#include "Wave.h"

namespace soundgen {

class Speech {
public:
    // The announcer's voice: espeak-ng voice name, words per minute and pitch (0..99).
    Speech(std::string voice, int wordsPerMinute, int pitch);

    // Empty when espeak-ng is missing or fails; the caller then falls back to chimes.
    Wave say(const std::string& text) const;

private:
    std::string voice;
    int speed;
    int pitch;
};

}  // namespace soundgen
