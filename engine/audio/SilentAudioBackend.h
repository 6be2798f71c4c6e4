// SilentAudioBackend: an audio device that plays nothing, for headless runs
// and tests. It reads each sound's length from its file and keeps a clock per
// sound, advanced by update(), so one-shot effects and music end when they
// would on a real device (and give their voice back); paused sounds keep
// their place.
#pragma once

#include <map>
#include <string>

#include "audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    const char* getName() const override { return "silent"; }

    bool loadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    bool playEffect(EffectId id, const std::string& path, bool loop) override;
    void stopEffect(EffectId id) override;
    void pauseEffect(EffectId id) override;
    void resumeEffect(EffectId id) override;
    bool hasEffectEnded(EffectId id) override;
    void setEffectsVolume(float volume) override {}

    bool loadMusic(const std::string& path) override;
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool hasMusicEnded() override;
    void setMusicVolume(float volume) override {}

    void update(float dt) override;

    // Effects holding a voice: sounding, paused or looping.
    std::size_t getVoiceCount() const { return _effects.size(); }

private:
    struct Voice {
        double length = 0;
        double elapsed = 0;
        bool isLooping = false;
        bool isPaused = false;
        bool hasEnded() const { return !isLooping && elapsed >= length; }
    };

    // Length in seconds, or negative when the file is not a sound we can read.
    double lengthOf(const std::string& path);

    std::map<std::string, double> _lengths;
    std::map<EffectId, Voice> _effects;
    Voice _music;
    bool _hasMusic = false;
};

}  // namespace engine
