// MixerAudioBackend: sound through SDL2_mixer (reached through MixerLibrary).
// It owns the decoded effect chunks and music streams it has loaded and frees
// them when unloaded or destroyed; each playing effect has a mixer channel of
// its own.
#pragma once

#include <map>
#include <string>

#include "audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

struct MixerLibrary;

class MixerAudioBackend : public AudioBackend {
public:
    static constexpr int channelCount = 32;

    // Null when SDL2_mixer or the audio device cannot be opened.
    static MixerAudioBackend* create();
    ~MixerAudioBackend() override;

    const char* getName() const override { return "mixer"; }

    bool loadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    bool playEffect(EffectId id, const std::string& path, bool loop) override;
    void stopEffect(EffectId id) override;
    void pauseEffect(EffectId id) override;
    void resumeEffect(EffectId id) override;
    bool hasEffectEnded(EffectId id) override;
    void setEffectsVolume(float volume) override;

    bool loadMusic(const std::string& path) override;
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool hasMusicEnded() override;
    void setMusicVolume(float volume) override;

private:
    // The sound driver's own complaints go to the log, not to standard error
    // (ALSA on the desktop; nothing to do in the browser).
    static void routeDriverErrors();
    explicit MixerAudioBackend(const MixerLibrary& mix) : _mix(mix) {}
    Mix_Chunk* chunkFor(const std::string& path);
    Mix_Music* musicFor(const std::string& path);
    // The channel an effect plays on, or -1 when it no longer has one.
    int channelOf(EffectId id) const;

    const MixerLibrary& _mix;
    std::map<std::string, Mix_Chunk*> _chunks;
    std::map<std::string, Mix_Music*> _music;
    EffectId _effectOnChannel[channelCount] = {};
    float _effectsVolume = 1;
};

}  // namespace engine
