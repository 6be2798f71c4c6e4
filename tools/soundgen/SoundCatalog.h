// SoundCatalog: every effect and music track of the game, by the name the game asks for
// ("click.mp3"), with the recipe that makes it. The generator writes each one as an Ogg
// Vorbis file under the same stem ("click.ogg"), which the audio engine finds in its place.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Wave.h"

namespace soundgen {

class SoundCatalog {
public:
    struct Entry {
        std::string name;                           // as the game names it
        bool isMusic;                               // a seamless loop played as background music
        float quality;                              // Vorbis quality
        std::function<Wave(bool withSpeech)> make;  // without speech, chimes stand in for voices
    };

    static const std::vector<Entry>& entries();
    // "click.mp3" -> "click.ogg"
    static std::string fileNameFor(const std::string& name);
};

}  // namespace soundgen
