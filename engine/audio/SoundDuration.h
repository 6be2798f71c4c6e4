// SoundDuration: how long a sound file plays, read from its headers without
// decoding it (RIFF WAVE, and Ogg Vorbis or Opus). The silent backend uses it
// so that one-shot effects end when they would on a real device.
#pragma once

#include <string>

namespace engine {

class SoundDuration {
public:
    // Seconds, or a negative value when the file is unreadable or of another
    // format.
    static double read(const std::string& path);
    static double readFromData(const std::string& data);
};

}  // namespace engine
