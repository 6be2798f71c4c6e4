/*
 * Simulates playback with clocks instead of sound. Starting an effect or tune looks up its length
 * in seconds and creates a voice at elapsed time 0; update() advances the voices that are not
 * paused, and a one-shot has ended once its elapsed time reaches its length. Time moves only
 * through update(), so without those calls a sound of nonzero length never ends.
 */
#include "audio/SilentAudioBackend.h"

#include "audio/SoundDuration.h"
#include "base/Log.h"

#include <iterator>

namespace engine {

// Caches lengths by path so that each file is read once. A failure is returned as a negative value
// and not cached, so the file is tried again, and logged again, on the next request.
double SilentAudioBackend::lengthOf(const std::string& path)
{
    auto known = _lengths.find(path);
    if (known != _lengths.end()) return known->second;
    double length = SoundDuration::read(path);
    if (length < 0) {
        log("SilentAudioBackend: cannot read the length of %s", path.c_str());
        return length;
    }
    _lengths.emplace(path, length);
    return length;
}

bool SilentAudioBackend::loadEffect(const std::string& path)
{
    return lengthOf(path) >= 0;
}

void SilentAudioBackend::unloadEffect(const std::string& path)
{
    // Drops only the cached length. Voices carry their own copy, so playing ones are unaffected,
    // and a later play reads the file again.
    _lengths.erase(path);
}

bool SilentAudioBackend::playEffect(EffectId id, const std::string& path, bool loop)
{
    double length = lengthOf(path);
    if (length < 0) return false;
    Voice voice;
    voice.length = length;
    voice.isLooping = loop;
    _effects[id] = voice;
    return true;
}

void SilentAudioBackend::stopEffect(EffectId id)
{
    _effects.erase(id);
}

void SilentAudioBackend::pauseEffect(EffectId id)
{
    auto found = _effects.find(id);
    if (found != _effects.end()) found->second.isPaused = true;
}

void SilentAudioBackend::resumeEffect(EffectId id)
{
    auto found = _effects.find(id);
    if (found != _effects.end()) found->second.isPaused = false;
}

bool SilentAudioBackend::hasEffectEnded(EffectId id)
{
    auto found = _effects.find(id);
    // An unknown id counts as ended, because update() may already have erased the voice before the
    // engine asks about it.
    return found == _effects.end() || found->second.hasEnded();
}

bool SilentAudioBackend::loadMusic(const std::string& path)
{
    return lengthOf(path) >= 0;
}

bool SilentAudioBackend::playMusic(const std::string& path, bool loop)
{
    double length = lengthOf(path);
    // A file whose length cannot be read also ends the previous tune, matching the engine, which
    // clears its music state when this returns false.
    _hasMusic = length >= 0;
    if (!_hasMusic) return false;
    // A fresh voice resets the elapsed time and the paused flag left by the previous tune.
    _music = Voice();
    _music.length = length;
    _music.isLooping = loop;
    return true;
}

void SilentAudioBackend::stopMusic()
{
    _hasMusic = false;
}

void SilentAudioBackend::pauseMusic()
{
    _music.isPaused = true;
}

void SilentAudioBackend::resumeMusic()
{
    _music.isPaused = false;
}

bool SilentAudioBackend::hasMusicEnded()
{
    return !_hasMusic || _music.hasEnded();
}

void SilentAudioBackend::update(float dt)
{
    for (auto it = _effects.begin(); it != _effects.end();) {
        // With a length of 1.5 and steps of 0.5, the third update brings the elapsed time to 1.5
        // and the voice is erased below.
        if (!it->second.isPaused) it->second.elapsed += dt;
        // An ended one-shot effect gives its voice back, as a device's
        // channel does: a long run does not carry every sound it played.
        it = it->second.hasEnded() ? _effects.erase(it) : std::next(it);
    }
    if (_hasMusic && !_music.isPaused) _music.elapsed += dt;
}

}  // namespace engine
