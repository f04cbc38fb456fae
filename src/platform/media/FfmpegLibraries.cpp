#include "platform/media/FfmpegLibraries.h"

#include "platform/LibraryLoader.h"
#include "platform/Log.h"

namespace platform {

namespace {

using Loaded = LoadedFunctions<FfmpegApi>;

// Runs on the worker.
Loaded load() {
    Loaded out;
    SharedLibraries libraries;
    // By the names this build was made against, dependencies first.
#define POKER_FFMPEG_RESOLVE(name) &&libraries.find(#name, out.api.name)
    bool found = libraries.open({"libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
                                 "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
                                 "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
                                 "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR)})
                 POKER_FFMPEG_FUNCTIONS(POKER_FFMPEG_RESOLVE);
#undef POKER_FFMPEG_RESOLVE
    if (!found) {
        out.error = libraries.error();
        return out;
    }
    // Broken files are expected and answered with an error value; the library's own
    // complaints about them would only flood standard error.
    out.api.av_log_set_level(AV_LOG_FATAL);
    return out;
}

LateLoad<Loaded>& libraries() {
    static LateLoad<Loaded> late(&load);
    return late;
}

const FfmpegApi* usable(const Loaded* loaded) {
    if (!loaded) return nullptr;
    static bool reported = false;
    if (!loaded->error.empty() && !reported) {
        reported = true;
        log::warning("sound", "sound decoding unavailable: " + loaded->error);
    }
    return loaded->error.empty() ? &loaded->api : nullptr;
}

}  // namespace

void FfmpegLibraries::preload() { libraries().start(); }

const FfmpegApi* FfmpegLibraries::ready() { return usable(libraries().ready()); }

const FfmpegApi* FfmpegLibraries::wait() { return usable(&libraries().wait()); }

std::string FfmpegLibraries::error() {
    const Loaded* loaded = libraries().ready();
    return loaded ? loaded->error : "";
}

}  // namespace platform
