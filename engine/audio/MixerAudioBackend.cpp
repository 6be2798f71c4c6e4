#include "audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "base/Log.h"

namespace engine {

namespace {

int mixerVolume(float volume)
{
    return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

MixerAudioBackend* MixerAudioBackend::create()
{
    routeDriverErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("MixerAudioBackend: no audio subsystem: %s", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("MixerAudioBackend: cannot open the audio device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(channelCount);
    return new MixerAudioBackend();
}

MixerAudioBackend::~MixerAudioBackend()
{
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : _chunks) Mix_FreeChunk(chunk);
    for (auto& [path, music] : _music) Mix_FreeMusic(music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::chunkFor(const std::string& path)
{
    auto found = _chunks.find(path);
    if (found != _chunks.end()) return found->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        log("MixerAudioBackend: cannot load %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    _chunks.emplace(path, chunk);
    return chunk;
}

Mix_Music* MixerAudioBackend::musicFor(const std::string& path)
{
    auto found = _music.find(path);
    if (found != _music.end()) return found->second;
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        log("MixerAudioBackend: cannot load %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    _music.emplace(path, music);
    return music;
}

int MixerAudioBackend::channelOf(EffectId id) const
{
    for (int channel = 0; channel < channelCount; ++channel) {
        if (_effectOnChannel[channel] == id) return channel;
    }
    return -1;
}

bool MixerAudioBackend::loadEffect(const std::string& path)
{
    return chunkFor(path) != nullptr;
}

void MixerAudioBackend::unloadEffect(const std::string& path)
{
    auto found = _chunks.find(path);
    if (found == _chunks.end()) return;
    // A chunk must not be freed while a channel still mixes it.
    for (int channel = 0; channel < channelCount; ++channel) {
        if (Mix_GetChunk(channel) == found->second) {
            Mix_HaltChannel(channel);
            _effectOnChannel[channel] = 0;
        }
    }
    Mix_FreeChunk(found->second);
    _chunks.erase(found);
}

bool MixerAudioBackend::playEffect(EffectId id, const std::string& path, bool loop)
{
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return false;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= channelCount) {
        log("MixerAudioBackend: no free channel for %s", path.c_str());
        return false;
    }
    Mix_Volume(channel, mixerVolume(_effectsVolume));
    _effectOnChannel[channel] = id;
    return true;
}

void MixerAudioBackend::stopEffect(EffectId id)
{
    int channel = channelOf(id);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    _effectOnChannel[channel] = 0;
}

void MixerAudioBackend::pauseEffect(EffectId id)
{
    int channel = channelOf(id);
    if (channel >= 0) Mix_Pause(channel);
}

void MixerAudioBackend::resumeEffect(EffectId id)
{
    int channel = channelOf(id);
    if (channel >= 0) Mix_Resume(channel);
}

bool MixerAudioBackend::hasEffectEnded(EffectId id)
{
    int channel = channelOf(id);
    // The mixer counts a paused channel as playing.
    if (channel >= 0 && Mix_Playing(channel)) return false;
    if (channel >= 0) _effectOnChannel[channel] = 0;
    return true;
}

void MixerAudioBackend::setEffectsVolume(float volume)
{
    _effectsVolume = volume;
    Mix_Volume(-1, mixerVolume(volume));
}

bool MixerAudioBackend::loadMusic(const std::string& path)
{
    return musicFor(path) != nullptr;
}

bool MixerAudioBackend::playMusic(const std::string& path, bool loop)
{
    Mix_Music* music = musicFor(path);
    if (!music) return false;
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        log("MixerAudioBackend: cannot play %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void MixerAudioBackend::stopMusic()
{
    Mix_HaltMusic();
}

void MixerAudioBackend::pauseMusic()
{
    Mix_PauseMusic();
}

void MixerAudioBackend::resumeMusic()
{
    Mix_ResumeMusic();
}

bool MixerAudioBackend::hasMusicEnded()
{
    return !Mix_PlayingMusic();
}

void MixerAudioBackend::setMusicVolume(float volume)
{
    Mix_VolumeMusic(mixerVolume(volume));
}

}  // namespace engine
