#include "platform/media/MixerLibrary.h"

namespace platform {

namespace {

// Runs on the worker.
LoadedFunctions<MixerApi> load() {
    LoadedFunctions<MixerApi> out;
    SharedLibraries libraries;
    if (!(libraries.open({"libSDL2_mixer-2.0.so.0"}) POKER_MIXER_FUNCTIONS(POKER_FIND_FUNCTION))) out.error = libraries.error();
    return out;
}

}  // namespace

LateFunctions<MixerApi>& mixerLibrary() {
    // Never destroyed: outputs and decoders kept until the end of the process use the
    // functions in their own destructors.
    static auto* library = new LateFunctions<MixerApi>(&load);
    return *library;
}

}  // namespace platform
