// AudioBackend: the device side of the audio engine. The engine keeps every
// piece of observable state (ids, loops, paused flags, volumes, what is
// playing) and tells the backend what to do; a backend only makes sound, or
// pretends to, and says when a sound has run out. Paths are resolved files.
#pragma once

#include <string>

namespace engine {

class AudioBackend {
public:
    using EffectId = unsigned;

    virtual ~AudioBackend() = default;

    virtual const char* getName() const = 0;

    // Decodes or checks a sound once so that playing it later costs nothing.
    virtual bool loadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    // Starts an effect under an id the engine chose; false when it cannot play.
    virtual bool playEffect(EffectId id, const std::string& path, bool loop) = 0;
    virtual void stopEffect(EffectId id) = 0;
    virtual void pauseEffect(EffectId id) = 0;
    virtual void resumeEffect(EffectId id) = 0;
    // A one-shot effect that has played to its end. Paused effects never end.
    virtual bool hasEffectEnded(EffectId id) = 0;
    virtual void setEffectsVolume(float volume) = 0;

    virtual bool loadMusic(const std::string& path) = 0;
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool hasMusicEnded() = 0;
    virtual void setMusicVolume(float volume) = 0;

    // Time passing for backends that keep their own clock (the silent one);
    // a real device keeps time itself.
    virtual void update(float dt) {}
};

}  // namespace engine
