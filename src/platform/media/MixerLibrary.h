// SDL2_mixer, opened at run time instead of at start-up (see LibraryLoader.h): it pulls in
// a few dozen sound libraries that no first frame needs.
#pragma once

#include <string>

#include <SDL_mixer.h>

namespace platform {

// Every SDL2_mixer function the audio output calls.
#define POKER_MIXER_FUNCTIONS(X)                                                                      \
    X(Mix_OpenAudio) X(Mix_QuerySpec) X(Mix_CloseAudio) X(Mix_AllocateChannels) X(Mix_ReserveChannels) \
    X(Mix_QuickLoad_RAW) X(Mix_FreeChunk) X(Mix_PlayChannelTimed) X(Mix_HaltChannel) X(Mix_Playing)

struct MixerApi {
#define POKER_MIXER_POINTER(name) decltype(&::name) name = nullptr;
    POKER_MIXER_FUNCTIONS(POKER_MIXER_POINTER)
#undef POKER_MIXER_POINTER
};

class MixerLibrary {
public:
    // Starts loading on the worker, once; returns at once.
    static void preload();
    // Whether the load has ended (either way). Never blocks.
    static bool loaded();
    // Waits for the load; the functions, or null and the reason in `error`.
    static const MixerApi* wait(std::string* error = nullptr);
};

}  // namespace platform
