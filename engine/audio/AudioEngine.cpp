/*
 * Turns sound names into files and passes them to a backend, while the engine's own list of
 * effects and its music flags say what is playing. A play request resolves its name, drops sounds
 * that have ended, makes room if the list is full, and records the effect once the backend has
 * accepted it. The backend is opened on the first call that needs one, with the stored volumes
 * applied. Ends are noticed by asking the backend, in update() and also in the queries, so an
 * answer does not wait for the next frame.
 */
#include "audio/AudioEngine.h"

#include <algorithm>

#include "audio/MixerAudioBackend.h"
#include "audio/SilentAudioBackend.h"
#include "base/FileUtils.h"
#include "base/Log.h"

namespace engine {

namespace {

AudioEngine* instance = nullptr;

float clampVolume(float volume)
{
    // Written as a negated test because each comparison with NaN is false: -0.2 and NaN both give
    // 0, while 1.5 goes on to the next line and gives 1.
    if (!(volume > 0)) return 0;  // NaN too
    return volume > 1 ? 1 : volume;
}

// The candidates for a name: itself, then its stem with each shipped format.
std::vector<std::string> candidateNames(const std::string& name)
{
    // The exact name comes first, so a file that exists as named wins over its other formats.
    // "sfx/hit.mp3" gives itself, "sfx/hit.ogg" and "sfx/hit.wav"; "hit.ogg" gives itself and
    // "hit.wav".
    std::vector<std::string> names{name};
    std::size_t slash = name.find_last_of('/');
    std::size_t dot = name.find_last_of('.');
    // A dot before the last slash belongs to a directory: "v1.2/hit" keeps its whole name as the
    // stem instead of being cut to "v1".
    std::string stem = (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                           ? name.substr(0, dot)
                           : name;
    for (const char* extension : {".ogg", ".wav"}) {
        std::string candidate = stem + extension;
        if (candidate != name) names.push_back(candidate);
    }
    return names;
}

}  // namespace

AudioEngine* AudioEngine::getInstance()
{
    if (!instance) instance = new AudioEngine();
    return instance;
}

// Pointers from getInstance() dangle after this. The next getInstance() builds a fresh engine,
// with empty caches, full volume and ids from 1 again.
void AudioEngine::destroyInstance()
{
    delete instance;
    instance = nullptr;
}

AudioEngine::~AudioEngine() = default;

AudioBackend& AudioEngine::backend()
{
    // create() gives null when the mixer cannot be used, and the silent backend then takes its
    // place, so the reference returned is valid either way.
    if (!_backend) {
        _backend.reset(MixerAudioBackend::create());
        if (!_backend) {
            logNotice("AudioEngine: no audio device, sounds are silent");
            _backend = std::make_unique<SilentAudioBackend>();
        }
        _backend->setEffectsVolume(_effectsVolume);
        _backend->setMusicVolume(_musicVolume);
    }
    return *_backend;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend)
{
    // Sounds are stopped while the old backend is still there to be told. With no backend yet this
    // is skipped, since stopping through backend() could open a device only to replace it.
    if (_backend) {
        stopAllEffects();
        stopMusic();
    }
    _effects.clear();
    _preloaded.clear();
    _isMusicPlaying = false;
    _isMusicPaused = false;
    _musicName.clear();
    // A null backend is accepted: the next call to backend() then opens one as at first use.
    // _resolved is kept, because the paths found do not depend on the backend.
    _backend = std::move(backend);
    if (_backend) {
        _backend->setEffectsVolume(_effectsVolume);
        _backend->setMusicVolume(_musicVolume);
    }
}

const char* AudioEngine::getBackendName()
{
    return backend().getName();
}

std::string AudioEngine::resolvePath(const std::string& name)
{
    // Only names that were found are remembered. A missing one is searched for again at each
    // request, so a file that turns up later is still picked up.
    auto known = _resolved.find(name);
    if (known != _resolved.end()) return known->second;
    FileUtils* files = FileUtils::getInstance();
    for (const std::string& candidate : candidateNames(name)) {
        std::string path = files->fullPathForFilename(candidate);
        if (!path.empty()) {
            _resolved.emplace(name, path);
            return path;
        }
    }
    // A missing sound is asked for every time it would play; say so once.
    if (_reportedMissing.insert(name).second) log("AudioEngine: no sound file for %s", name.c_str());
    return "";
}

void AudioEngine::preloadEffect(const std::string& name)
{
    std::string path = resolvePath(name);
    if (!path.empty() && backend().loadEffect(path)) _preloaded.insert(name);
}

void AudioEngine::unloadEffect(const std::string& name)
{
    std::string path = resolvePath(name);
    if (path.empty()) return;
    // Matched by path, not name, since "hit.mp3" and "hit.ogg" may resolve to the same file. The
    // entries go because the backend cuts off whatever still plays from the file it unloads.
    _effects.erase(std::remove_if(_effects.begin(), _effects.end(),
                                  [&](const EffectInfo& effect) { return effect.path == path; }),
                   _effects.end());
    backend().unloadEffect(path);
    _preloaded.erase(name);
}

bool AudioEngine::isEffectPreloaded(const std::string& name) const
{
    return _preloaded.count(name) > 0;
}

AudioEngine::EffectId AudioEngine::playEffect(const std::string& name, bool loop)
{
    std::string path = resolvePath(name);
    if (path.empty()) return 0;
    // Ended effects leave first, so that they neither count towards the limit nor cause a live
    // effect to be stopped.
    removeEnded();
    if (_effects.size() >= maxEffects) {
        // New effects are appended, so the first match is the oldest. A paused one-shot effect can
        // be chosen too; looping ones are passed over because they would not end by themselves.
        auto oldest = std::find_if(_effects.begin(), _effects.end(),
                                   [](const EffectInfo& effect) { return !effect.isLooping; });
        if (oldest == _effects.end()) {
            log("AudioEngine: %zu looping effects already play, %s does not start", _effects.size(),
                name.c_str());
            return 0;
        }
        // The backend must let go of the old effect before the new one starts: the mixer has 32
        // channels, as many as maxEffects, and could have none free.
        backend().stopEffect(oldest->id);
        _effects.erase(oldest);
    }
    // The id is used up even if the backend refuses: when 5 fails to start, the next effect gets
    // 6.
    EffectId id = _nextId++;
    if (!backend().playEffect(id, path, loop)) return 0;
    _effects.push_back({id, name, path, loop, false});
    return id;
}

// The iterator holds only until _effects next grows or shrinks, so callers use it before any other
// change to the list.
std::vector<AudioEngine::EffectInfo>::iterator AudioEngine::findEffect(EffectId id)
{
    return std::find_if(_effects.begin(), _effects.end(),
                        [id](const EffectInfo& effect) { return effect.id == id; });
}

void AudioEngine::stopEffect(EffectId id)
{
    // An id that is 0, already stopped or already removed as ended is not in the list, and the
    // call does nothing.
    auto found = findEffect(id);
    if (found == _effects.end()) return;
    backend().stopEffect(id);
    _effects.erase(found);
}

void AudioEngine::stopAllEffects()
{
    for (const EffectInfo& effect : _effects) backend().stopEffect(effect.id);
    _effects.clear();
}

void AudioEngine::pauseEffect(EffectId id)
{
    auto found = findEffect(id);
    if (found == _effects.end() || found->isPaused) return;
    backend().pauseEffect(id);
    found->isPaused = true;
}

void AudioEngine::resumeEffect(EffectId id)
{
    auto found = findEffect(id);
    if (found == _effects.end() || !found->isPaused) return;
    backend().resumeEffect(id);
    found->isPaused = false;
}

void AudioEngine::pauseAllEffects()
{
    // An ended effect marked as paused would be skipped by removeEnded() and stay in the list, so
    // such effects are removed before the flags are set.
    removeEnded();
    for (EffectInfo& effect : _effects) {
        if (effect.isPaused) continue;
        backend().pauseEffect(effect.id);
        effect.isPaused = true;
    }
}

void AudioEngine::resumeAllEffects()
{
    for (EffectInfo& effect : _effects) {
        if (!effect.isPaused) continue;
        backend().resumeEffect(effect.id);
        effect.isPaused = false;
    }
}

void AudioEngine::setEffectsVolume(float volume)
{
    // The clamped value is kept as well as sent, so that a backend set later starts at the same
    // volume.
    _effectsVolume = clampVolume(volume);
    backend().setEffectsVolume(_effectsVolume);
}

bool AudioEngine::isEffectPlaying(EffectId id)
{
    removeEnded();
    // Being in the list is what counts as playing, so a paused effect gives true here.
    return findEffect(id) != _effects.end();
}

bool AudioEngine::isEffectPaused(EffectId id)
{
    removeEnded();
    auto found = findEffect(id);
    return found != _effects.end() && found->isPaused;
}

bool AudioEngine::isEffectLooping(EffectId id)
{
    removeEnded();
    auto found = findEffect(id);
    return found != _effects.end() && found->isLooping;
}

std::vector<AudioEngine::EffectInfo> AudioEngine::getPlayingEffects()
{
    removeEnded();
    return _effects;
}

void AudioEngine::preloadMusic(const std::string& name)
{
    std::string path = resolvePath(name);
    if (!path.empty()) backend().loadMusic(path);
}

void AudioEngine::playMusic(const std::string& name, bool loop)
{
    std::string path = resolvePath(name);
    // A name without a file changes nothing: the tune that was playing goes on.
    if (path.empty()) return;
    if (!backend().playMusic(path, loop)) {
        _isMusicPlaying = false;
        _musicName.clear();
        return;
    }
    _musicName = name;
    _isMusicPlaying = true;
    _isMusicPaused = false;
    _isMusicLooping = loop;
}

void AudioEngine::stopMusic()
{
    if (!_isMusicPlaying) return;
    backend().stopMusic();
    _isMusicPlaying = false;
    _isMusicPaused = false;
    _musicName.clear();
}

void AudioEngine::pauseMusic()
{
    if (!_isMusicPlaying || _isMusicPaused) return;
    backend().pauseMusic();
    _isMusicPaused = true;
}

void AudioEngine::resumeMusic()
{
    if (!_isMusicPlaying || !_isMusicPaused) return;
    backend().resumeMusic();
    _isMusicPaused = false;
}

void AudioEngine::setMusicVolume(float volume)
{
    _musicVolume = clampVolume(volume);
    backend().setMusicVolume(_musicVolume);
}

bool AudioEngine::isMusicPlaying()
{
    removeEnded();
    return _isMusicPlaying;
}

bool AudioEngine::isMusicPaused()
{
    removeEnded();
    return _isMusicPaused;
}

std::string AudioEngine::getMusicName()
{
    removeEnded();
    return _musicName;
}

void AudioEngine::update(float dt)
{
    // Uses _backend directly, so that a frame passing does not open a device. The clock moves
    // before the check for ends, so a sound that runs out within this dt is removed in the same
    // call.
    if (_backend) _backend->update(dt);
    removeEnded();
}

void AudioEngine::removeEnded()
{
    if (!_backend) return;
    _effects.erase(std::remove_if(_effects.begin(), _effects.end(),
                                  [this](const EffectInfo& effect) {
                                      // A paused effect is kept without asking the backend.
                                      return !effect.isPaused && _backend->hasEffectEnded(effect.id);
                                  }),
                   _effects.end());
    if (_isMusicPlaying && !_isMusicPaused && _backend->hasMusicEnded()) {
        _isMusicPlaying = false;
        _musicName.clear();
    }
}

}  // namespace engine
