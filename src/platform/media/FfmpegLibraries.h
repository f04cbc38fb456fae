// FFmpeg's libraries, opened at run time instead of at start-up (see LibraryLoader.h): they
// and what they pull in take longer to load than the client needs to show its first frame,
// and no first frame plays a sound. The application never waits for them in a frame.
#pragma once

#include "platform/LibraryLoader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
}

namespace platform {

// Every FFmpeg function the decoder calls.
#define POKER_FFMPEG_FUNCTIONS(X)                                                                                   \
    X(av_log_set_level) X(av_malloc) X(av_free) X(av_freep) X(av_frame_alloc) X(av_frame_free) X(av_frame_unref)    \
    X(av_channel_layout_default) X(av_channel_layout_copy) X(av_channel_layout_uninit) X(av_packet_alloc)          \
    X(av_packet_free) X(av_packet_unref) X(avcodec_find_decoder) X(avcodec_alloc_context3) X(avcodec_free_context) \
    X(avcodec_parameters_to_context) X(avcodec_open2) X(avcodec_send_packet) X(avcodec_receive_frame)              \
    X(av_find_input_format) X(avformat_alloc_context) X(avformat_open_input) X(avformat_find_stream_info)          \
    X(avformat_close_input) X(av_find_best_stream) X(av_read_frame) X(avio_alloc_context) X(avio_context_free)     \
    X(swr_alloc_set_opts2) X(swr_init) X(swr_free) X(swr_get_out_samples) X(swr_convert)

struct FfmpegApi {
    POKER_FFMPEG_FUNCTIONS(POKER_FUNCTION_POINTER)
};

// Loaded on first use (preload(), ready() or wait()).
LateFunctions<FfmpegApi>& ffmpegLibraries();

}  // namespace platform
