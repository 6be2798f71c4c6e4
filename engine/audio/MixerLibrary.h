// MixerLibrary: the SDL2_mixer calls MixerAudioBackend makes. On the desktop
// SDL2_mixer is opened when the first sound device is (SharedLibrary) rather
// than linked: it brings some twenty libraries (FluidSynth, GLib, JACK,
// PulseAudio's simple API, the module and MP3 decoders) that every start
// would map and relocate, although headless runs, the tests and the tools play
// nothing. The browser build links its SDL2_mixer and points the table at it.
// The table is made once and lives as long as the process.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace engine {

struct MixerLibrary {
    decltype(&Mix_Init) init = nullptr;
    decltype(&Mix_Quit) quit = nullptr;
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_LoadWAV) loadWav = nullptr;
    decltype(&Mix_LoadMUS) loadMusic = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_FreeMusic) freeMusic = nullptr;
    decltype(&Mix_GetChunk) getChunk = nullptr;
    decltype(&Mix_PlayChannel) playChannel = nullptr;
    decltype(&Mix_PlayMusic) playMusic = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_HaltMusic) haltMusic = nullptr;
    decltype(&Mix_Pause) pause = nullptr;
    decltype(&Mix_Resume) resume = nullptr;
    decltype(&Mix_PauseMusic) pauseMusic = nullptr;
    decltype(&Mix_ResumeMusic) resumeMusic = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_PlayingMusic) playingMusic = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_VolumeMusic) volumeMusic = nullptr;

    // The table, the library opened by the first call; null when it cannot
    // be opened, and `error` then says why.
    static const MixerLibrary* get(std::string& error);
};

}  // namespace engine
