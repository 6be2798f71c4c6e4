/*
 * Builds the game's sounds from tones, noise and speech, and lists their makers by name in
 * entries(). Makers layer material with mix() at offsets in seconds and set the level last.
 * One-shot sounds end in finish(), often after hall() has added a room. Loops go through
 * mixWrapped() or a Sequencer, then Reverb::applyLoop() and a bare normalize(), because a fade or
 * an added tail would break the seam. Noise seeds are fixed in the code, and spoken lines give way
 * to chimes or beeps when there is no speech.
 */
#include "SoundCatalog.h"

#include <cmath>
#include <numbers>

#include "Biquad.h"
#include "Random.h"
#include "Reverb.h"
#include "Sequencer.h"
#include "Speech.h"
#include "Synth.h"

namespace soundgen {

namespace {

using I = Sequencer::Instrument;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Peak levels: effects sit a little under full scale, music well under the effects so the
// announcements and door sounds always come through.
constexpr float kEffectPeak = 0.70f;
constexpr float kQuietPeak = 0.40f;
constexpr float kMusicPeak = 0.42f;

double hz(double midi)
{
    return Synth::frequencyOf(midi);
}

// Lengthens the sound by tail seconds for the echoes to die away in, so it suits one-shot sounds
// and not loops. The Reverb is made anew for each call, so no echo carries over from another
// sound.
Wave hall(Wave w, float room = 0.55f, float wet = 0.28f, double tail = 1.2)
{
    Reverb(room, wet).apply(w, tail);
    return w;
}

// Fades the last 10 ms so the sound does not stop with a click, then scales it to the wanted peak.
// The level comes second, so it is measured on the faded sound.
Wave finish(Wave w, float peak)
{
    w.fadeOut(0.01);
    w.normalize(peak);
    return w;
}

// A station loudspeaker: narrow band, a touch of drive, the hall around it.
Wave loudspeaker(Wave voice)
{
    Biquad low = Biquad::highPass(380.0);
    Biquad high = Biquad::lowPass(3600.0);
    low.process(voice);
    high.process(voice);
    // Levelling first makes the drive below the same for loud and soft voices. Dividing by
    // tanh(1.6) keeps 1 at 1, while 0.5 rises to about 0.72, so quiet parts gain most.
    voice.normalize(0.9f);
    for (float& s : voice.samples()) s = std::tanh(1.6f * s) / std::tanh(1.6f);
    return hall(voice, 0.6f, 0.25f, 0.8);
}

// The station's chime: a few bell notes in a row.
Wave chime(std::initializer_list<double> notes, double spacing, double ring = 2.2)
{
    Wave w;
    double at = 0.0;
    for (double note : notes) {
        w.mix(Synth::bell(hz(note), ring), at);
        // Notes start spacing seconds apart but ring longer than that, so they overlap: a spacing
        // of 0.42 starts four notes at 0, 0.42, 0.84 and 1.26 s.
        at += spacing;
    }
    return w;
}

// Spoken lines one after another with a pause between, through the loudspeaker. Empty when
// there is no speech synthesizer.
Wave announcement(bool withSpeech, std::initializer_list<std::pair<const char*, const char*>> lines)
{
    if (!withSpeech) return {};
    Wave spoken;
    for (const auto& [english, cantonese] : lines) {
        Wave en = Speech("en-gb+f3", 150, 48).say(english);
        Wave zh = Speech("yue+f3", 150, 48).say(cantonese);
        // One line that cannot be spoken drops the whole announcement, so callers need to test
        // only for an empty result and never play half of it.
        if (en.isEmpty() || zh.isEmpty()) return {};
        spoken.append(en);
        spoken.append(Wave(0.45));
        spoken.append(zh);
    }
    return loudspeaker(spoken);
}

// Two low-passes in series cut the noise more steeply than one would. The second sits half as high
// again, so a cutoff of 160 Hz is followed by one at 240 Hz.
Wave rumble(double seconds, std::uint32_t seed, double cutoff)
{
    Wave w = Synth::brownNoise(seconds, seed);
    Biquad low = Biquad::lowPass(cutoff);
    low.process(w);
    Biquad low2 = Biquad::lowPass(cutoff * 1.5);
    low2.process(w);
    return w;
}

// One wheel passing a rail joint: a dull double knock.
Wave clack(std::uint32_t seed)
{
    Wave w = Synth::noise(0.06, seed);
    Biquad band = Biquad::bandPass(900.0, 1.5);
    band.process(w);
    auto& s = w.samples();
    // The decay takes the noise down to about 1.5 % by the end of its 0.06 s, so the knock needs
    // no separate fade.
    for (std::size_t i = 0; i < s.size(); ++i) s[i] *= static_cast<float>(std::exp(-70.0 * i / Wave::kRate));
    Wave thump = Synth::kick(0.08);
    thump.scale(0.5f);
    w.mix(thump, 0.0);
    return w;
}

Wave hiss(double seconds, std::uint32_t seed)
{
    Wave w = Synth::noise(seconds, seed);
    Biquad high = Biquad::highPass(2500.0);
    high.process(w);
    auto& s = w.samples();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / Wave::kRate;
        // Rises over 30 ms so the air does not start with a click, then dies away; at 0.4 s the
        // decay factor has fallen to about 0.37.
        s[i] *= static_cast<float>(std::min(1.0, t / 0.03) * std::exp(-2.5 * t));
    }
    return w;
}

// Multiplies the wave in place by a gain curve. gainAt receives seconds from the start of this
// wave, so a curve with a length written into it must match the wave it is used on.
void shape(Wave& w, const std::function<double(double)>& gainAt)
{
    auto& s = w.samples();
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] *= static_cast<float>(gainAt(static_cast<double>(i) / Wave::kRate));
}

// The unnamed bool is there because the makers in entries() share one signature; the announcement
// makers are the ones that read it, to know whether speech is available.
Wave click(bool)
{
    Wave w = Synth::glide(1900.0, 2500.0, 0.04, 90.0);
    Wave tap = Synth::noise(0.006, 11);
    Biquad band = Biquad::bandPass(3000.0, 1.0);
    band.process(tap);
    w.mix(tap, 0.0, 0.4f);
    return finish(w, 0.5f);
}

Wave click2(bool)
{
    Wave w = Synth::glide(2700.0, 3300.0, 0.03, 120.0);
    return finish(w, kQuietPeak);
}

Wave alertBubble(bool)
{
    Wave w = Synth::glide(520.0, 1150.0, 0.12, 10.0);
    w.mix(Synth::glide(760.0, 1560.0, 0.11, 14.0), 0.09, 0.7f);
    return finish(hall(w, 0.3f, 0.15f, 0.2), 0.5f);
}

Wave cannotCloseDoor(bool)
{
    Wave w = Synth::kick(0.3);
    for (double at : {0.14, 0.42}) {
        Wave buzz(0.2);
        auto& s = buzz.samples();
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / Wave::kRate;
            double v = 0.0;
            // Sums the odd harmonics 1, 3, 5, 7 and 9 at 1/k strength, the start of a square wave,
            // which gives the harsh buzz. The highest lies at 1980 Hz.
            for (int k = 1; k <= 9; k += 2) v += std::sin(kTwoPi * 220.0 * k * t) / k;
            // A 5 ms rise and a 20 ms fall keep the buzz from clicking. The 0.2 in the fall is the
            // length of the buzz and has to change with it.
            s[i] = static_cast<float>(0.5 * v * std::min(1.0, t / 0.005) * std::min(1.0, (0.2 - t) / 0.02));
        }
        Biquad soft = Biquad::lowPass(1600.0);
        soft.process(buzz);
        w.mix(buzz, at);
    }
    return finish(hall(w, 0.4f, 0.15f, 0.3), kEffectPeak);
}

Wave closeDoorButton(bool)
{
    Wave w = Synth::noise(0.03, 21);
    Biquad band = Biquad::bandPass(1200.0, 2.0);
    band.process(w);
    shape(w, [](double t) { return std::exp(-80.0 * t); });
    w.mix(Synth::beep(1320.0, 0.12, 0.003, 0.04), 0.02, 0.5f);
    return finish(w, 0.6f);
}

Wave closeDoorAlert(bool)
{
    // Loops for as long as the close-door button waits: soft and unhurried.
    Wave loop(1.2);
    loop.mixWrapped(Synth::beep(hz(88), 0.13, 0.004, 0.06), 0.0);
    loop.mixWrapped(Synth::beep(hz(84), 0.17, 0.004, 0.08), 0.19);
    Reverb(0.4f, 0.2f).applyLoop(loop);
    // Sets the level without finish(), whose fade would leave a dip at every turn of the loop.
    loop.normalize(0.35f);
    return loop;
}

Wave clean(bool)
{
    Wave swish = Synth::noise(0.4, 31);
    Wave swept(0.4);
    Random random(32);
    auto& in = swish.samples();
    auto& out = swept.samples();
    Biquad band = Biquad::bandPass(800.0, 2.0);
    for (std::size_t i = 0; i < in.size(); ++i) {
        const double t = static_cast<double>(i) / Wave::kRate;
        // Moves the band upwards every 64 samples, which is 2 ms at 32 kHz, instead of redoing the
        // sines for each sample. The centre climbs by equal ratios: 800 Hz at the start, about
        // 1960 Hz at 0.2 s and close to 4800 Hz at the end.
        if (i % 64 == 0) band = Biquad::bandPass(800.0 * std::pow(6.0, t / 0.4), 2.0);
        out[i] = band.process(in[i]) * static_cast<float>(std::sin(std::numbers::pi * t / 0.4));
    }
    Wave w = swept;
    w.normalize(0.5f);
    double at = 0.18;
    // Four rising bells over the second half of the sweep, starting at 0.18, 0.25, 0.32 and 0.39
    // s.
    for (double note : {96.0, 100.0, 103.0, 108.0}) {
        w.mix(Synth::bell(hz(note), 0.5), at, 0.35f);
        at += 0.07;
    }
    return finish(hall(w, 0.4f, 0.2f, 0.4), 0.55f);
}

Wave wrong(bool)
{
    Wave w;
    // A higher note and then a lower, longer one. The first ends at 0.16 s and the second starts
    // at 0.17 s, so they do not overlap.
    for (auto [note, at, length] : {std::tuple{67.0, 0.0, 0.16}, std::tuple{63.0, 0.17, 0.32}}) {
        Wave tone(length);
        auto& s = tone.samples();
        const double f = hz(note);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / Wave::kRate;
            const double v = std::sin(kTwoPi * f * t) + 0.3 * std::sin(kTwoPi * 3 * f * t) +
                             0.12 * std::sin(kTwoPi * 5 * f * t);
            // The 50 ms fall is counted back from the length of this tone, so both notes end at
            // zero.
            s[i] = static_cast<float>(v * std::min(1.0, t / 0.005) * std::min(1.0, (length - t) / 0.05));
        }
        w.mix(tone, at);
    }
    return finish(hall(w, 0.3f, 0.15f, 0.3), 0.55f);
}

Wave pause(bool)
{
    Wave w = Synth::marimba(hz(79), 0.5);
    w.mix(Synth::marimba(hz(74), 0.6), 0.12);
    return finish(hall(w, 0.4f, 0.2f, 0.4), 0.5f);
}

Wave quizCorrect(bool)
{
    Wave w;
    double at = 0.0;
    for (double note : {72.0, 76.0, 79.0}) {
        w.mix(Synth::marimba(hz(note), 0.4), at);
        at += 0.08;
    }
    // After the loop at stands at 0.24 s, one step past the last mallet note, so the two closing
    // bells land together in rhythm.
    w.mix(Synth::bell(hz(84), 1.0), at);
    w.mix(Synth::bell(hz(88), 1.0), at, 0.6f);
    return finish(hall(w, 0.5f, 0.25f, 0.6), 0.6f);
}

Wave resultDisplay(bool)
{
    // Plays on every frame while the figures count up: a faint, very short tick.
    Wave w = Synth::beep(3000.0, 0.018, 0.001, 0.012);
    return finish(w, 0.22f);
}

Wave trainArrival1(bool)
{
    // "Ding-ding-dong-ding": the arrival chime.
    return finish(hall(chime({72, 76, 79, 84}, 0.42, 2.0), 0.65f, 0.32f, 1.5), 0.6f);
}

Wave trainArrival2(bool)
{
    Wave w = rumble(5.0, 41, 160.0);
    // Swells from 0.1 to 0.35 over the 5 s, so the train seems to come nearer; finish() then sets
    // the real peak.
    shape(w, [](double t) { return 0.1 + 0.25 * t / 5.0; });
    Wave hum = Synth::beep(hz(45), 5.0, 2.0, 0.3);
    w.mix(hum, 0.0, 0.04f);
    return finish(w, 0.3f);
}

Wave trainArrival3(bool)
{
    Wave w = rumble(5.0, 42, 260.0);
    shape(w, [](double t) { return 0.45 + 0.35 * std::min(1.0, t / 2.0); });
    w.normalize(0.45f);
    // Counts up with every knock so that no two use the same noise.
    std::uint32_t seed = 100;
    for (double at : {0.3, 1.2, 2.2, 3.3, 4.5}) {
        w.mix(clack(seed++), at, 0.5f);
        // The second knock of a pair falls further behind as the sound goes on, from about 0.17 s
        // at the first pair to 0.295 s at the last, as from a slowing train.
        w.mix(clack(seed++), at + 0.16 + at * 0.03, 0.45f);
    }
    return finish(hall(w, 0.6f, 0.2f, 0.5), 0.55f);
}

Wave trainArrival4(bool)
{
    Wave w = rumble(6.5, 43, 240.0);
    // Reaches zero at 5.5 s, before the wave ends at 6.5 s; the max() keeps the gain from turning
    // negative after that.
    shape(w, [](double t) { return std::max(0.0, 0.8 - 0.8 * t / 5.5); });
    w.normalize(0.4f);
    std::uint32_t seed = 200;
    for (double at : {0.4, 1.9, 3.7}) {
        w.mix(clack(seed++), at, 0.4f);
        w.mix(clack(seed++), at + 0.28 + at * 0.05, 0.35f);
    }
    // Brake squeal: two close high tones wavering, rising into the stop.
    Wave squeal(3.4);
    auto& s = squeal.samples();
    double p1 = 0.0, p2 = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / Wave::kRate;
        const double wobble = 1.0 + 0.006 * std::sin(kTwoPi * 5.5 * t);
        // Adding up the phase sample by sample lets the pitch waver without jumps in the waveform.
        // The wobble is 0.6 % either way, about 14 Hz on the lower tone, and both tones share it.
        p1 += kTwoPi * 2380.0 * wobble / Wave::kRate;
        p2 += kTwoPi * 3120.0 * wobble / Wave::kRate;
        // Rises over 1.2 s and falls in the last 0.25 s. Mixed in at 1.0 s, the squeal is over at
        // 4.4 s, before the hiss starts at 4.9 s.
        const double level = std::min(1.0, t / 1.2) * std::min(1.0, (3.4 - t) / 0.25);
        s[i] = static_cast<float>(level * (0.6 * std::sin(p1) + 0.35 * std::sin(p2)));
    }
    w.mix(squeal, 1.0, 0.06f);
    w.mix(hiss(1.4, 44), 4.9, 0.35f);
    return finish(hall(w, 0.6f, 0.22f, 0.8), 0.55f);
}

Wave trainArrivalAnnouncement(bool withSpeech)
{
    Wave words = announcement(withSpeech, {{"The train is now arriving. Please stand behind the yellow line.",
                                            "列車即將到站，請站在黃線後面。"}});
    // Without speech a chime takes the place of the words, so the arrival is still announced.
    if (words.isEmpty()) return finish(hall(chime({79, 76, 72, 76, 79}, 0.5, 2.0)), 0.55f);
    return finish(words, kEffectPeak);
}

Wave trainDeparture(bool)
{
    Wave w = rumble(8.0, 51, 240.0);
    // The first factor starts at 0.3 and is full at 1.75 s, the second falls to zero at 8 s. Their
    // product peaks at about 0.78 and then fades as the train leaves.
    shape(w, [](double t) { return std::min(1.0, 0.3 + t / 2.5) * std::max(0.0, 1.0 - t / 8.0); });
    w.normalize(0.4f);
    // The traction motors winding up.
    Wave motor(7.5);
    auto& s = motor.samples();
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / Wave::kRate;
        // The pitch climbs from 260 Hz towards 960 Hz, and the power of 0.7 makes it rise fastest
        // at first: about 690 Hz is reached halfway. The phase is summed because the frequency
        // keeps changing.
        phase += kTwoPi * (260.0 + 700.0 * std::pow(t / 7.5, 0.7)) / Wave::kRate;
        const double level = std::min(1.0, t / 1.0) * std::max(0.0, 1.0 - t / 7.5);
        s[i] = static_cast<float>(level * (std::sin(phase) + 0.3 * std::sin(2 * phase)));
    }
    w.mix(motor, 0.3, 0.05f);
    std::uint32_t seed = 300;
    for (double at : {1.6, 2.9, 3.9, 4.7, 5.4, 6.0, 6.5}) {
        // The pairs come closer together and grow fainter with distance: the level is 0.36 at 1.6
        // s and about 0.08 at 6.5 s, while the gap inside a pair shrinks from about 0.16 to 0.08
        // s.
        const float level = static_cast<float>(0.45 * std::max(0.0, 1.0 - at / 8.0));
        w.mix(clack(seed++), at, level);
        w.mix(clack(seed++), at + 0.18 - at * 0.015, level * 0.9f);
    }
    w.mix(hiss(0.8, 52), 0.0, 0.25f);
    return finish(hall(w, 0.6f, 0.2f, 0.8), 0.55f);
}

Wave trainDepartureAnnouncement1(bool withSpeech)
{
    // Cut off 6 s in by the second announcement, so it says its piece in under that.
    Wave w = chime({79, 74}, 0.35, 1.4);
    Wave words = announcement(withSpeech, {{"Please stand clear of the doors.", "請勿靠近車門。"}});
    // Without speech the two chime notes stand alone.
    if (!words.isEmpty()) w.mix(words, 0.9);
    return finish(hall(w, 0.5f, 0.15f, 0.4), kEffectPeak);
}

Wave trainDepartureAnnouncement2(bool withSpeech)
{
    Wave w = announcement(withSpeech, {{"The doors are closing.", "車門即將關閉。"}});
    // The warning beeps run while the doors slide shut, about seven seconds after this starts.
    Wave beeps;
    // Sixteen beeps 0.31 s apart: the last starts at 4.65 s, which is 11.25 s into the finished
    // sound.
    for (int i = 0; i < 16; ++i) beeps.mix(Synth::beep(1480.0, 0.14, 0.004, 0.03), i * 0.31);
    beeps = hall(beeps, 0.4f, 0.15f, 0.3);
    // Beeps and words are levelled separately before they are mixed, so their balance does not
    // depend on how loud the speech came out.
    beeps.normalize(0.5f);
    w.normalize(kEffectPeak);
    // A fixed offset and not the end of the words, so the beeps keep their time with the doors
    // whether or not there is speech.
    w.mix(beeps, 6.6);
    return finish(w, kEffectPeak);
}

Wave lineStationMusic(bool)
{
    // 100 BPM, eight bars in F major: F Dm Bb C F Am Bb C7.
    Sequencer seq(100.0, 32);
    // Pitches are MIDI notes: one bass note and the chord above it for each four-beat bar.
    struct Bar {
        double bass;
        std::initializer_list<double> chord;
    };
    const Bar bars[] = {{41, {57, 60, 65}}, {38, {57, 62, 65}}, {46, {58, 62, 65}}, {48, {55, 60, 64}},
                        {41, {57, 60, 65}}, {45, {57, 60, 64}}, {46, {58, 62, 65}}, {48, {55, 58, 64}}};
    for (int b = 0; b < 8; ++b) {
        const double at = b * 4.0;
        // The chord struck on beat 3 rings 1.4 beats and so reaches into the next bar; in the last
        // bar it wraps round to the start of the loop.
        for (double hit : {0.0, 1.5, 3.0}) seq.addChord(I::Keys, at + hit, 1.4, bars[b].chord, 0.35f);
        seq.add(I::Pluck, at, 1.5, bars[b].bass, 0.9f);
        // Seven semitones up is the fifth of the bar's bass note, and the pad below plays 12 up,
        // its octave.
        seq.add(I::Pluck, at + 2.0, 1.0, bars[b].bass + 7, 0.7f);
        seq.add(I::Pluck, at + 3.5, 0.5, bars[b].bass, 0.6f);
        seq.add(I::Pad, at, 4.0, bars[b].bass + 12, 0.5f);
        seq.add(I::Kick, at, 1.0, 0, 0.45f);
        seq.add(I::Kick, at + 2.0, 1.0, 0, 0.35f);
        for (int e = 0; e < 8; ++e) seq.add(I::Shaker, at + e * 0.5, 0.2, 0, e % 2 ? 0.16f : 0.09f);
    }
    // Each row is a MIDI note, its starting beat and its length in beats.
    const double melody[][3] = {
        {72, 0, 1},      {77, 1, 1},    {81, 2, 1.5},    {79, 3.5, 0.5}, {77, 4, 1},      {74, 5, 1},
        {69, 6, 2},      {70, 8, 1},    {74, 9, 1},      {77, 10, 1},    {74, 11, 1},     {76, 12, 1.5},
        {74, 13.5, 0.5}, {72, 14, 2},   {81, 16, 1},     {79, 17, 0.5},  {77, 17.5, 0.5}, {81, 18, 1},
        {84, 19, 1},     {84, 20, 1.5}, {81, 21.5, 0.5}, {76, 22, 2},    {74, 24, 1},     {77, 25, 1},
        {82, 26, 1},     {81, 27, 0.5}, {79, 27.5, 0.5}, {79, 28, 1.5},  {76, 29.5, 0.5}, {72, 30, 1.5}};
    // The extra 0.6 beat lets neighbouring notes overlap. The last one starts at beat 30 and rings
    // 2.1 beats, so 0.1 beat of it wraps to the start.
    for (const auto& n : melody) seq.add(I::Marimba, n[1], n[2] + 0.6, n[0], 0.55f);
    Wave loop = seq.render();
    // applyLoop() keeps the length at 32 beats of 0.6 s, 19.2 s in all; a tail as in hall() would
    // put the repeat off the beat.
    Reverb(0.5f, 0.22f).applyLoop(loop);
    loop.normalize(kMusicPeak);
    return loop;
}

Wave customerMusic(bool)
{
    // 80 BPM, calm: Cmaj7 Am7 Dm7 G7, twice, with a rising and falling mallet arpeggio.
    Sequencer seq(80.0, 32);
    struct Bar {
        double bass;
        double arp[4];
        std::initializer_list<double> chord;
    };
    const Bar bars[] = {{48, {72, 76, 79, 83}, {59, 64, 67}},
                        {45, {72, 76, 79, 81}, {60, 64, 67}},
                        {50, {74, 77, 81, 84}, {60, 65, 69}},
                        {43, {71, 74, 77, 79}, {59, 65, 67}}};
    // Eight bars from a table of four: b % 4 plays the sequence twice.
    for (int b = 0; b < 8; ++b) {
        const Bar& bar = bars[b % 4];
        const double at = b * 4.0;
        seq.addChord(I::Pad, at, 4.0, bar.chord, 0.55f);
        seq.addChord(I::Keys, at, 2.5, bar.chord, 0.22f);
        seq.add(I::Pluck, at, 3.0, bar.bass, 0.8f);
        seq.add(I::Pluck, at + 2.5, 1.5, bar.bass + 7, 0.5f);
        // Indices into the four arp notes, one for each half beat: the first bar runs 72, 76, 79,
        // 83, 79, 76, 79, 76.
        const int order[8] = {0, 1, 2, 3, 2, 1, 2, 1};
        for (int e = 0; e < 8; ++e)
            seq.add(I::Marimba, at + e * 0.5, 1.0, bar.arp[order[e]], e == 0 ? 0.45f : 0.32f);
        for (int e = 1; e < 8; e += 2) seq.add(I::Shaker, at + e * 0.5, 0.2, 0, 0.06f);
    }
    // A soft bell every eight beats, an octave above the listed note and 0.02 beat late.
    for (const auto& n :
         {std::pair{0.0, 79.0}, std::pair{8.0, 81.0}, std::pair{16.0, 79.0}, std::pair{24.0, 77.0}})
        seq.add(I::Bell, n.first + 0.02, 4.0, n.second + 12, 0.18f);
    Wave loop = seq.render();
    Reverb(0.65f, 0.3f).applyLoop(loop);
    loop.normalize(kMusicPeak);
    return loop;
}

Wave quizMusic(bool)
{
    // 120 BPM, playful thinking music in G: G Em C D, twice, with a ticking clock.
    Sequencer seq(120.0, 32);
    struct Bar {
        double bass;
        std::initializer_list<double> chord;
    };
    const Bar bars[] = {{43, {59, 62, 67}}, {40, {59, 64, 67}}, {48, {60, 64, 67}}, {50, {57, 62, 66}}};
    for (int b = 0; b < 8; ++b) {
        const Bar& bar = bars[b % 4];
        const double at = b * 4.0;
        seq.add(I::Pluck, at, 0.9, bar.bass, 0.9f);
        seq.add(I::Pluck, at + 2.0, 0.9, bar.bass + 7, 0.7f);
        // Chords fall on beats 1 and 3, between the bass notes on 0 and 2.
        for (double hit : {1.0, 3.0}) seq.addChord(I::Pluck, at + hit, 0.35, bar.chord, 0.3f);
        // Alternates a high and a low block on each beat for the tick and tock.
        for (int beat = 0; beat < 4; ++beat) seq.add(I::WoodBlock, at + beat, 0.3, beat % 2 ? 72 : 79, 0.22f);
    }
    // Each row is a MIDI note and its starting beat. They all ring for 0.8 beat, which is 0.4 s at
    // this tempo.
    const double melody[][2] = {
        {74, 0},    {79, 0.5},  {83, 1},    {79, 1.5},  {81, 2},    {83, 4},    {81, 4.5},  {79, 5},
        {76, 5.5},  {79, 6},    {76, 8},    {79, 8.5},  {84, 9},    {83, 9.5},  {81, 10},   {78, 12},
        {81, 12.5}, {86, 13},   {84, 14},   {81, 14.5}, {74, 16},   {79, 16.5}, {83, 17},   {79, 17.5},
        {81, 18},   {83, 20},   {81, 20.5}, {79, 21},   {76, 21.5}, {79, 22},   {84, 24},   {83, 24.5},
        {81, 25},   {79, 25.5}, {76, 26},   {78, 28},   {79, 28.5}, {81, 29},   {78, 29.5}, {74, 30}};
    for (const auto& n : melody) seq.add(I::Marimba, n[1], 0.8, n[0], 0.5f);
    Wave loop = seq.render();
    Reverb(0.4f, 0.18f).applyLoop(loop);
    loop.normalize(kMusicPeak);
    return loop;
}

Wave crowdNoise(bool)
{
    // A busy concourse: murmur that swells and settles, voices, footsteps, a far-off chime.
    constexpr double kLength = 24.0;
    Wave loop(kLength);

    Wave murmur = Synth::noise(kLength, 61);
    Biquad body = Biquad::bandPass(480.0, 0.8);
    // Filtering as a loop matters here: a filter starting from silence would make the first
    // samples differ from the end they follow on each repeat.
    body.processLoop(murmur);
    Biquad warm = Biquad::lowPass(1400.0);
    warm.processLoop(murmur);
    shape(murmur, [](double t) {
        // Periods that divide the loop keep the swell seamless.
        return 0.7 + 0.2 * std::sin(kTwoPi * t / 8.0) + 0.1 * std::sin(kTwoPi * t / 6.0 + 1.0);
    });
    murmur.normalize(0.5f);
    loop.mixWrapped(murmur, 0.0);

    // One generator with a fixed seed supplies all the lengths, places and levels below, so adding
    // or removing a draw shifts everything drawn after it.
    Random random(62);
    for (int i = 0; i < 140; ++i) {
        const double length = 0.15 + 0.3 * random.unit();
        Wave voice = Synth::noise(length, 1000 + static_cast<std::uint32_t>(i));
        // A narrow band somewhere from 350 to 1000 Hz gives each burst its own vowel-like pitch.
        Biquad formant = Biquad::bandPass(350.0 + 650.0 * random.unit(), 6.0);
        formant.process(voice);
        // Half a sine across the burst's own length, so it starts and ends at zero and can be laid
        // anywhere without a click.
        shape(voice, [length](double t) { return std::sin(std::numbers::pi * t / length); });
        // Brings every burst to the same peak, so the random gain of 0.05 to 0.13 alone decides
        // how near it sounds.
        voice.normalize(1.0f);
        loop.mixWrapped(voice, kLength * random.unit(), static_cast<float>(0.05 + 0.08 * random.unit()));
    }
    for (int i = 0; i < 70; ++i) {
        Wave step = Synth::noise(0.05, 3000 + static_cast<std::uint32_t>(i));
        Biquad low = Biquad::lowPass(260.0);
        low.process(step);
        shape(step, [](double t) { return std::exp(-60.0 * t); });
        step.normalize(1.0f);
        // A step placed near 24 s wraps to the beginning, so the times may fall anywhere in the
        // loop.
        loop.mixWrapped(step, kLength * random.unit(), static_cast<float>(0.08 + 0.1 * random.unit()));
    }
    Wave distant = chime({72, 76, 79, 84}, 0.42, 2.0);
    // Taking off the highs makes the chime sound far away; it has the notes and spacing of
    // trainArrival1().
    Biquad far = Biquad::lowPass(2500.0);
    far.process(distant);
    loop.mixWrapped(distant, 14.0, 0.12f);

    Reverb(0.75f, 0.35f).applyLoop(loop);
    loop.normalize(0.32f);
    return loop;
}

}  // namespace

const std::vector<SoundCatalog::Entry>& SoundCatalog::entries()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<Entry> all = {
        {"alert_bubble.mp3", false, 0.4f, alertBubble},
        {"cannot_close_door.mp3", false, 0.4f, cannotCloseDoor},
        {"clean.mp3", false, 0.4f, clean},
        {"click.mp3", false, 0.4f, click},
        {"click2.mp3", false, 0.4f, click2},
        {"close_door_alert.mp3", false, 0.4f, closeDoorAlert},
        {"close_door_button.mp3", false, 0.4f, closeDoorButton},
        {"pause.mp3", false, 0.4f, pause},
        {"quiz_correct.mp3", false, 0.4f, quizCorrect},
        {"result_display.mp3", false, 0.4f, resultDisplay},
        {"train_arrival_1.mp3", false, 0.3f, trainArrival1},
        {"train_arrival_2.mp3", false, 0.2f, trainArrival2},
        {"train_arrival_3.mp3", false, 0.2f, trainArrival3},
        {"train_arrival_4.mp3", false, 0.2f, trainArrival4},
        {"train_arrival_pa.mp3", false, 0.2f, trainArrivalAnnouncement},
        {"train_departure.mp3", false, 0.2f, trainDeparture},
        {"train_departure_pa_1.mp3", false, 0.2f, trainDepartureAnnouncement1},
        {"train_departure_pa_2.mp3", false, 0.2f, trainDepartureAnnouncement2},
        {"wrong.mp3", false, 0.4f, wrong},
        {"customer_bgm.mp3", true, 0.25f, customerMusic},
        {"line_station_bgm.mp3", true, 0.25f, lineStationMusic},
        {"main_menu_crowd_noise.mp3", true, 0.2f, crowdNoise},
        {"quiz_bgm.mp3", true, 0.25f, quizMusic},
    };
    return all;
}

// Swaps what follows the last dot for .ogg, so click.mp3 becomes click.ogg; a name without a dot
// just gets the ending added.
std::string SoundCatalog::fileNameFor(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".ogg";
}

}  // namespace soundgen
