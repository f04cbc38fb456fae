#include "platform/media/FfmpegLibraries.h"

namespace platform {

namespace {

// Runs on the worker.
LoadedFunctions<FfmpegApi> load() {
    LoadedFunctions<FfmpegApi> out;
    SharedLibraries libraries;
    // By the names this build was made against, dependencies first.
    bool found = libraries.open({"libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
                                 "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
                                 "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
                                 "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR)})
                 POKER_FFMPEG_FUNCTIONS(POKER_FIND_FUNCTION);
    if (!found) {
        out.error = libraries.error();
        return out;
    }
    // Broken files are expected and answered with an error value; the library's own
    // complaints about them would only flood standard error.
    out.api.av_log_set_level(AV_LOG_FATAL);
    return out;
}

}  // namespace

LateFunctions<FfmpegApi>& ffmpegLibraries() {
    // Never destroyed: outputs and decoders kept until the end of the process use the
    // functions in their own destructors.
    static auto* libraries = new LateFunctions<FfmpegApi>(&load);
    return *libraries;
}

}  // namespace platform
