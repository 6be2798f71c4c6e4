/*
 * Opens the SDL2_mixer shared library on the first call to get() and looks up each function of the
 * table by name. Library, table and outcome are static locals, so the work is done once and later
 * calls return the same answer.
 */
#include "audio/MixerLibrary.h"

#include "base/SharedLibrary.h"

namespace engine {

const MixerLibrary* MixerLibrary::get(std::string& error)
{
    // Kept for the life of the process: the table points into it.
    static SharedLibrary shared("libSDL2_mixer-2.0.so.0");
    static MixerLibrary calls;
    // The chain stops at the first name that does not resolve. One missing function rejects the
    // whole library, so callers never get a table with null entries. A failure is remembered too:
    // it is not retried.
    static const bool hasAll =
        shared.resolve("Mix_Init", calls.init) && shared.resolve("Mix_Quit", calls.quit) &&
        shared.resolve("Mix_OpenAudio", calls.openAudio) && shared.resolve("Mix_CloseAudio", calls.closeAudio) &&
        shared.resolve("Mix_AllocateChannels", calls.allocateChannels) &&
        shared.resolve("Mix_LoadWAV", calls.loadWav) && shared.resolve("Mix_LoadMUS", calls.loadMusic) &&
        shared.resolve("Mix_FreeChunk", calls.freeChunk) && shared.resolve("Mix_FreeMusic", calls.freeMusic) &&
        shared.resolve("Mix_GetChunk", calls.getChunk) && shared.resolve("Mix_PlayChannel", calls.playChannel) &&
        shared.resolve("Mix_PlayMusic", calls.playMusic) && shared.resolve("Mix_HaltChannel", calls.haltChannel) &&
        shared.resolve("Mix_HaltMusic", calls.haltMusic) && shared.resolve("Mix_Pause", calls.pause) &&
        shared.resolve("Mix_Resume", calls.resume) && shared.resolve("Mix_PauseMusic", calls.pauseMusic) &&
        shared.resolve("Mix_ResumeMusic", calls.resumeMusic) && shared.resolve("Mix_Playing", calls.playing) &&
        shared.resolve("Mix_PlayingMusic", calls.playingMusic) && shared.resolve("Mix_Volume", calls.volume) &&
        shared.resolve("Mix_VolumeMusic", calls.volumeMusic);
    if (!hasAll) {
        // Set on every failing call, not just the first, so each caller gets the reason.
        error = shared.getError();
        return nullptr;
    }
    return &calls;
}

}  // namespace engine
