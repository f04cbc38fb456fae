#include "platform/media/MixerLibrary.h"

#include "platform/LibraryLoader.h"

namespace platform {

namespace {

using Loaded = LoadedFunctions<MixerApi>;

// Runs on the worker.
Loaded load() {
    Loaded out;
    SharedLibraries libraries;
#define POKER_MIXER_RESOLVE(name) &&libraries.find(#name, out.api.name)
    if (!(libraries.open({"libSDL2_mixer-2.0.so.0"}) POKER_MIXER_FUNCTIONS(POKER_MIXER_RESOLVE))) out.error = libraries.error();
#undef POKER_MIXER_RESOLVE
    return out;
}

LateLoad<Loaded>& library() {
    static LateLoad<Loaded> late(&load);
    return late;
}

}  // namespace

void MixerLibrary::preload() { library().start(); }

bool MixerLibrary::loaded() { return library().ready() != nullptr; }

const MixerApi* MixerLibrary::wait(std::string* error) {
    const Loaded& l = library().wait();
    if (!l.error.empty()) {
        if (error) *error = l.error;
        return nullptr;
    }
    return &l.api;
}

}  // namespace platform
