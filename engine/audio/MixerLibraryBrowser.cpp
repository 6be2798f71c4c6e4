/*
 * Fills the mixer table with the addresses of the linked SDL2_mixer functions, so get() cannot
 * fail and leaves its error argument alone.
 */
#include "audio/MixerLibrary.h"

namespace engine {

const MixerLibrary* MixerLibrary::get(std::string&)
{
    // Filled by position: the order must match the fields of MixerLibrary. Neighbours of the same
    // type, such as pauseMusic and resumeMusic, would compile when swapped.
    static const MixerLibrary calls{&Mix_Init,        &Mix_Quit,         &Mix_OpenAudio,    &Mix_CloseAudio,
                                    &Mix_AllocateChannels, &Mix_LoadWAV, &Mix_LoadMUS,      &Mix_FreeChunk,
                                    &Mix_FreeMusic,   &Mix_GetChunk,     &Mix_PlayChannel,  &Mix_PlayMusic,
                                    &Mix_HaltChannel, &Mix_HaltMusic,    &Mix_Pause,        &Mix_Resume,
                                    &Mix_PauseMusic,  &Mix_ResumeMusic,  &Mix_Playing,      &Mix_PlayingMusic,
                                    &Mix_Volume,      &Mix_VolumeMusic};
    return &calls;
}

}  // namespace engine
