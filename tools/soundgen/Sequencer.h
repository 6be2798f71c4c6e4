// Sequencer: notes on a beat grid rendered into one seamless loop. A note that rings past
// the end of the loop wraps round to its start, so the loop joins without a click.
#pragma once

#include <initializer_list>
#include <vector>

#include "Wave.h"

namespace soundgen {

class Sequencer {
public:
    enum class Instrument { Keys, Marimba, Bell, Pluck, Pad, Kick, Shaker, WoodBlock };

    Sequencer(double beatsPerMinute, int loopBeats);

    double beatSeconds() const { return 60.0 / bpm; }
    double loopSeconds() const { return beatSeconds() * beats; }

    // `ring` is how long the note sounds, in beats; pitch is a MIDI note (ignored by drums).
    void add(Instrument instrument, double beat, double ring, double pitch, float gain);
    void addChord(Instrument instrument, double beat, double ring, std::initializer_list<double> pitches,
                  float gain);

    Wave render() const;

private:
    struct Note {
        Instrument instrument;
        double beat, ring, pitch;
        float gain;
    };
    double bpm;
    int beats;
    std::vector<Note> notes;
};

}  // namespace soundgen
