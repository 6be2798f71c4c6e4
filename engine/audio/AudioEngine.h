// AudioEngine: the game's sound effects and background music. One process-wide
// instance owns its backend (SDL2_mixer, or the silent one for headless runs)
// and keeps all observable state itself, so both backends behave alike and
// tests can read what is playing.
//
// Names are asset names resolved through FileUtils: the named file, else the
// same stem with ".ogg", else with ".wav" (the game names ".mp3" files that
// ship in another format). Effect ids start at 1 and are never reused; 0 means
// the effect did not start. The shell calls update(dt) once per frame so
// finished one-shot effects and music are noticed.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/AudioBackend.h"

namespace engine {

class AudioEngine {
public:
    using EffectId = AudioBackend::EffectId;

    struct EffectInfo {
        EffectId id = 0;
        std::string name;  // as the caller gave it
        std::string path;  // the file it resolved to
        bool isLooping = false;
        bool isPaused = false;
    };

    // More effects than this at once stop the oldest one-shot effect.
    static constexpr std::size_t maxEffects = 32;

    static AudioEngine* getInstance();
    static void destroyInstance();

    // Replaces the backend, stopping every sound and forgetting what was
    // loaded. Until a backend is set the first sound opens the mixer, falling
    // back to silence when there is no audio device.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    const char* getBackendName();

    void preloadEffect(const std::string& name);
    void unloadEffect(const std::string& name);
    bool isEffectPreloaded(const std::string& name) const;
    EffectId playEffect(const std::string& name, bool loop = false);
    void stopEffect(EffectId id);
    void stopAllEffects();
    void pauseEffect(EffectId id);
    void resumeEffect(EffectId id);
    void pauseAllEffects();
    void resumeAllEffects();
    // 0 (silent) to 1; applies to playing and later effects.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return _effectsVolume; }

    bool isEffectPlaying(EffectId id);
    bool isEffectPaused(EffectId id);
    bool isEffectLooping(EffectId id);
    // Oldest first.
    std::vector<EffectInfo> getPlayingEffects();

    void preloadMusic(const std::string& name);
    void playMusic(const std::string& name, bool loop = true);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    void setMusicVolume(float volume);
    float getMusicVolume() const { return _musicVolume; }
    // True from playMusic until it is stopped or a one-shot tune ends; a
    // paused tune is still playing.
    bool isMusicPlaying();
    bool isMusicPaused();
    bool isMusicLooping() const { return _isMusicLooping; }
    // The name given to the last playMusic that started, "" when none plays.
    std::string getMusicName();

    void update(float dt);

    // The file a name resolves to, "" when none of the candidates exists.
    std::string resolvePath(const std::string& name);

private:
    AudioEngine() = default;
    ~AudioEngine();
    AudioBackend& backend();
    // Forgets effects and music that have run out.
    void removeEnded();
    std::vector<EffectInfo>::iterator findEffect(EffectId id);

    std::unique_ptr<AudioBackend> _backend;
    std::map<std::string, std::string> _resolved;
    std::set<std::string> _reportedMissing;
    std::set<std::string> _preloaded;
    std::vector<EffectInfo> _effects;
    EffectId _nextId = 1;
    float _effectsVolume = 1;
    float _musicVolume = 1;
    std::string _musicName;
    bool _isMusicPlaying = false;
    bool _isMusicPaused = false;
    bool _isMusicLooping = false;
};

}  // namespace engine
