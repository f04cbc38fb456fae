// SDL2_mixer, opened at run time instead of at start-up (see LibraryLoader.h): it pulls in
// a few dozen sound libraries that no first frame needs.
#pragma once

#include <SDL_mixer.h>

#include "platform/LibraryLoader.h"

namespace platform {

// Every SDL2_mixer function the audio output calls.
#define POKER_MIXER_FUNCTIONS(X)                                                                      \
    X(Mix_OpenAudio) X(Mix_QuerySpec) X(Mix_CloseAudio) X(Mix_AllocateChannels) X(Mix_ReserveChannels) \
    X(Mix_QuickLoad_RAW) X(Mix_FreeChunk) X(Mix_PlayChannelTimed) X(Mix_HaltChannel) X(Mix_Playing)

struct MixerApi {
    POKER_MIXER_FUNCTIONS(POKER_FUNCTION_POINTER)
};

// Loaded on first use (preload(), ready() or wait()).
LateFunctions<MixerApi>& mixerLibrary();

}  // namespace platform
