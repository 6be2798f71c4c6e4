/*
 * Collects notes measured in beats and turns them into one loop of fixed length. add() and
 * addChord() only store; render() has Synth make a sound for each note and mixes it in at its
 * beat.
 */
#include "Sequencer.h"

#include <cstdint>

#include "Synth.h"

namespace soundgen {

Sequencer::Sequencer(double beatsPerMinute, int loopBeats) : bpm(beatsPerMinute), beats(loopBeats) {}

void Sequencer::add(Instrument instrument, double beat, double ring, double pitch, float gain)
{
    notes.push_back({instrument, beat, ring, pitch, gain});
}

void Sequencer::addChord(Instrument instrument, double beat, double ring,
                         std::initializer_list<double> pitches, float gain)
{
    for (double pitch : pitches) add(instrument, beat, ring, pitch, gain);
}

Wave Sequencer::render() const
{
    Wave loop(loopSeconds());
    // Plucks and shakers take successive seeds, so repeated hits differ while a new render gives
    // the same ones. Inserting such a note changes the seeds of those stored after it.
    std::uint32_t seed = 1;
    for (const Note& n : notes) {
        // At 120 BPM a beat is 0.5 s, so a ring of 0.9 lasts 0.45 s.
        const double seconds = n.ring * beatSeconds();
        const double hz = Synth::frequencyOf(n.pitch);
        Wave sound;
        switch (n.instrument) {
            case Instrument::Keys:
                sound = Synth::keys(hz, seconds);
                break;
            case Instrument::Marimba:
                sound = Synth::marimba(hz, seconds);
                break;
            case Instrument::Bell:
                sound = Synth::bell(hz, seconds);
                break;
            case Instrument::Pluck:
                sound = Synth::pluck(hz, seconds, seed++, 0.35f);
                break;
            case Instrument::Pad:
                sound = Synth::pad(hz, seconds);
                break;
            case Instrument::Kick:
                sound = Synth::kick();
                break;
            case Instrument::Shaker:
                sound = Synth::shaker(seed++);
                break;
            case Instrument::WoodBlock:
                sound = Synth::woodBlock(hz);
                break;
        }
        loop.mixWrapped(sound, n.beat * beatSeconds(), n.gain);
    }
    return loop;
}

}  // namespace soundgen
