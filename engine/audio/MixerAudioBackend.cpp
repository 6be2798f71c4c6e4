/*
 * Plays effects on SDL2_mixer channels and music on its single music stream, with every mixer call
 * going through the MixerLibrary table. Loaded sounds are cached by path, so playing one again
 * needs no second load. _effectOnChannel ties the engine's ids to channel numbers, and stop,
 * pause, resume and the check for an end all look the channel up there. create() opens the
 * library, the SDL audio subsystem and the device in that order, and the destructor undoes it in
 * reverse.
 */
#include "audio/MixerAudioBackend.h"

#include <SDL.h>

#include "audio/MixerLibrary.h"
#include "base/Log.h"

namespace engine {

namespace {

int mixerVolume(float volume)
{
    // Adding a half rounds to the nearest step of the mixer's 0 to 128 scale: 0.7 is 89.6 and
    // becomes 90, where plain truncation would give 89.
    return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

MixerAudioBackend* MixerAudioBackend::create()
{
    std::string error;
    const MixerLibrary* mix = MixerLibrary::get(error);
    if (!mix) {
        log("MixerAudioBackend: no SDL2_mixer: %s", error.c_str());
        return nullptr;
    }
    // Set up before SDL touches the audio driver, so that complaints made while opening it are
    // caught as well.
    routeDriverErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("MixerAudioBackend: no audio subsystem: %s", SDL_GetError());
        return nullptr;
    }
    mix->init(MIX_INIT_OGG);
    // 44100 Hz stereo in buffers of 1024 sample frames, about 23 ms each; a larger buffer would
    // delay the start of sounds.
    if (mix->openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Logged before the cleanup, whose own calls could replace the error text.
        log("MixerAudioBackend: cannot open the audio device: %s", Mix_GetError());
        mix->quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL2_mixer starts with fewer channels than this. The count must equal the length of
    // _effectOnChannel, which is indexed by channel number.
    mix->allocateChannels(channelCount);
    return new MixerAudioBackend(*mix);
}

MixerAudioBackend::~MixerAudioBackend()
{
    // Everything is halted before the chunks and music it plays from are freed, and those are
    // freed while the device is still open.
    _mix.haltChannel(-1);
    _mix.haltMusic();
    for (auto& [path, chunk] : _chunks) _mix.freeChunk(chunk);
    for (auto& [path, music] : _music) _mix.freeMusic(music);
    _mix.closeAudio();
    _mix.quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::chunkFor(const std::string& path)
{
    auto found = _chunks.find(path);
    if (found != _chunks.end()) return found->second;
    // A failed load is not cached, so the next request tries the file again.
    Mix_Chunk* chunk = _mix.loadWav(path.c_str());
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
    Mix_Music* music = _mix.loadMusic(path.c_str());
    if (!music) {
        log("MixerAudioBackend: cannot load %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    // Kept until the destructor: music has no unload call.
    _music.emplace(path, music);
    return music;
}

int MixerAudioBackend::channelOf(EffectId id) const
{
    for (int channel = 0; channel < channelCount; ++channel) {
        // 0 marks a channel without an effect, which works because the engine's ids start at 1;
        // callers must not pass 0.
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
        // A channel that has finished still reports the chunk it played last, so an idle one may
        // match too; halting it does no harm.
        if (_mix.getChunk(channel) == found->second) {
            _mix.haltChannel(channel);
            _effectOnChannel[channel] = 0;
        }
    }
    _mix.freeChunk(found->second);
    _chunks.erase(found);
}

bool MixerAudioBackend::playEffect(EffectId id, const std::string& path, bool loop)
{
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return false;
    // The first -1 asks for any free channel. The last argument counts repeats: 0 plays once, -1
    // loops without end.
    int channel = _mix.playChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= channelCount) {
        log("MixerAudioBackend: no free channel for %s", path.c_str());
        return false;
    }
    _mix.volume(channel, mixerVolume(_effectsVolume));
    // This overwrites the id of an ended effect that had the channel before. That id then has no
    // channel, which hasEffectEnded() reports as ended.
    _effectOnChannel[channel] = id;
    return true;
}

void MixerAudioBackend::stopEffect(EffectId id)
{
    int channel = channelOf(id);
    if (channel < 0) return;
    _mix.haltChannel(channel);
    _effectOnChannel[channel] = 0;
}

void MixerAudioBackend::pauseEffect(EffectId id)
{
    int channel = channelOf(id);
    if (channel >= 0) _mix.pause(channel);
}

void MixerAudioBackend::resumeEffect(EffectId id)
{
    int channel = channelOf(id);
    if (channel >= 0) _mix.resume(channel);
}

bool MixerAudioBackend::hasEffectEnded(EffectId id)
{
    int channel = channelOf(id);
    // The mixer counts a paused channel as playing.
    if (channel >= 0 && _mix.playing(channel)) return false;
    // Clearing the slot keeps a later stop or pause of this id from reaching the effect that gets
    // the channel next.
    if (channel >= 0) _effectOnChannel[channel] = 0;
    return true;
}

void MixerAudioBackend::setEffectsVolume(float volume)
{
    _effectsVolume = volume;
    // Channel -1 means all of them, so playing effects change at once; the stored value serves
    // those started later.
    _mix.volume(-1, mixerVolume(volume));
}

bool MixerAudioBackend::loadMusic(const std::string& path)
{
    return musicFor(path) != nullptr;
}

bool MixerAudioBackend::playMusic(const std::string& path, bool loop)
{
    Mix_Music* music = musicFor(path);
    if (!music) return false;
    // Unlike playChannel, this counts plays, not repeats: 1 is once and -1 is without end.
    if (_mix.playMusic(music, loop ? -1 : 1) != 0) {
        log("MixerAudioBackend: cannot play %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void MixerAudioBackend::stopMusic()
{
    _mix.haltMusic();
}

void MixerAudioBackend::pauseMusic()
{
    _mix.pauseMusic();
}

void MixerAudioBackend::resumeMusic()
{
    _mix.resumeMusic();
}

bool MixerAudioBackend::hasMusicEnded()
{
    // Paused music counts as playing for the mixer, so a pause is not taken for an end.
    return !_mix.playingMusic();
}

void MixerAudioBackend::setMusicVolume(float volume)
{
    _mix.volumeMusic(mixerVolume(volume));
}

}  // namespace engine
