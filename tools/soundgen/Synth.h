// Synth: the instruments and noises the sounds are made of. Stateless; each call returns a
// new Wave. Pitches are MIDI note numbers (69 = A 440 Hz) or frequencies in hertz.
#pragma once

#include <cstdint>

#include "Wave.h"

namespace soundgen {

class Synth {
public:
    static double frequencyOf(double midiNote);

    // A pure tone with short attack and release: beeps and chimes of the doors.
    static Wave beep(double hz, double seconds, double attack = 0.005, double release = 0.02);
    // A struck bell with slightly inharmonic partials: station chimes.
    static Wave bell(double hz, double seconds);
    // A mallet instrument with a quick decay: melodies.
    static Wave marimba(double hz, double seconds);
    // A soft electric piano: chords.
    static Wave keys(double hz, double seconds);
    // A plucked string (Karplus-Strong): bass lines and pizzicato.
    static Wave pluck(double hz, double seconds, std::uint32_t seed, float brightness = 0.5f);
    // A slow-swelling pad: sustained harmony.
    static Wave pad(double hz, double seconds);
    // A soft bass drum.
    static Wave kick(double seconds = 0.35);
    // A short hiss: shaker and hi-hat.
    static Wave shaker(std::uint32_t seed, double seconds = 0.06);
    // A hollow knock: wood block.
    static Wave woodBlock(double hz);
    // White noise.
    static Wave noise(double seconds, std::uint32_t seed);
    // Noise integrated towards brown: rumbles and crowds.
    static Wave brownNoise(double seconds, std::uint32_t seed);
    // A pitch glide between two frequencies with an exponential decay.
    static Wave glide(double fromHz, double toHz, double seconds, double decayPerSecond);
};

}  // namespace soundgen
