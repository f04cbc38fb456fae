/*
 * Decodes a sound held in memory to interleaved 16-bit PCM of a requested rate and channel count,
 * in steps that a caller can spread over time. The constructor checks the limits and sniffs the
 * container; the first step that finds the FFmpeg libraries loaded opens demuxer and decoder over
 * the byte buffer. Packets then pass from demuxer to decoder to resampler and end up in pcm. At
 * the end of the input the decoder and then the resampler are drained, after which take() hands
 * out the samples. The state leaves Working once, for Done or Failed, and further steps just
 * return it.
 */
#include "platform/media/AudioDecoder.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/Log.h"
#include "platform/media/FfmpegLibraries.h"

namespace platform {

const char* mediaErrorText(MediaError error) {
    switch (error) {
        case MediaError::None: return "none";
        case MediaError::Empty: return "empty";
        case MediaError::TooLarge: return "too large";
        case MediaError::UnknownFormat: return "unknown format";
        case MediaError::Corrupt: return "corrupt";
        case MediaError::TooLong: return "too long";
        case MediaError::Io: return "read error";
        case MediaError::Network: return "download failed";
        case MediaError::Unavailable: return "no sound decoding";
    }
    return "?";
}

const char* audioContainerName(AudioContainer container) {
    switch (container) {
        case AudioContainer::Unknown: return "unknown";
        case AudioContainer::Wav: return "wav";
        case AudioContainer::Ogg: return "ogg";
        case AudioContainer::Mp3: return "mp3";
        case AudioContainer::Adts: return "aac";
        case AudioContainer::Mp4: return "mp4";
    }
    return "?";
}

namespace {

// Size of an ID3v2 tag at the start, 0 when there is none.
std::size_t id3Size(std::span<const std::uint8_t> b) {
    if (b.size() < 10 || b[0] != 'I' || b[1] != 'D' || b[2] != '3') return 0;
    for (int i = 6; i < 10; ++i)
        if (b[i] & 0x80) return 0;  // not a syncsafe size: not a tag
    // Four bytes carry seven bits each, and the size leaves out the 10-byte header. 00 00 02 01
    // gives 2 * 128 + 1 = 257, so 267 with the header and 277 with a footer.
    std::size_t size = (std::size_t(b[6]) << 21) | (std::size_t(b[7]) << 14) | (std::size_t(b[8]) << 7) | b[9];
    size += 10;
    if (b[5] & 0x10) size += 10;  // footer
    return size;
}

// The 11 set bits that open both MPEG audio and ADTS frames. The minimum of four bytes also covers
// the third byte that isMpegAudio reads.
bool isMpegSync(std::span<const std::uint8_t> b) { return b.size() >= 4 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0; }
// ADTS: 12 sync bits, layer 0; MPEG audio uses layers 1 to 3 (bits 2-1 of the second byte).
bool isAdts(std::span<const std::uint8_t> b) { return isMpegSync(b) && (b[1] & 0xF6) == 0xF0; }
// Beyond the sync bits this refuses layer 0, the reserved version 1 and the invalid bit rate index
// 15, which keeps random bytes from passing. FF FB 90 passes: layer bits 1, version bits 3, bit
// rate index 9.
bool isMpegAudio(std::span<const std::uint8_t> b) {
    return isMpegSync(b) && ((b[1] >> 1) & 3) != 0 && ((b[1] >> 3) & 3) != 1 && (b[2] >> 4) != 0xF;
}

// Naming the demuxer from the sniffed container keeps FFmpeg from probing the data against all its
// formats. Null for Unknown, which open() reports as a failure.
const AVInputFormat* demuxerFor(const FfmpegApi* api, AudioContainer c) {
    switch (c) {
        case AudioContainer::Wav: return api->av_find_input_format("wav");
        case AudioContainer::Ogg: return api->av_find_input_format("ogg");
        case AudioContainer::Mp3: return api->av_find_input_format("mp3");
        case AudioContainer::Adts: return api->av_find_input_format("aac");
        case AudioContainer::Mp4: return api->av_find_input_format("mov");
        case AudioContainer::Unknown: break;
    }
    return nullptr;
}

// Narrower than what FFmpeg may decode: an accepted container with another codec inside is refused
// in open().
bool allowedCodec(AVCodecID id) {
    switch (id) {
        case AV_CODEC_ID_AAC:
        case AV_CODEC_ID_MP3:
        case AV_CODEC_ID_MP2:
        case AV_CODEC_ID_VORBIS:
        case AV_CODEC_ID_OPUS:
        case AV_CODEC_ID_PCM_U8:
        case AV_CODEC_ID_PCM_S16LE:
        case AV_CODEC_ID_PCM_S24LE:
        case AV_CODEC_ID_PCM_S32LE:
        case AV_CODEC_ID_PCM_F32LE:
            return true;
        default:
            return false;
    }
}

// Nested files (mov data references and the like) are never opened.
int refuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

constexpr int kIoBufferSize = 4096;
// Send and receive errors share one count over the whole decode, which is not reset by good
// packets. While packets are being read, the 65th error fails the decode.
constexpr int kMaxPacketErrors = 64;

}  // namespace

std::size_t PcmAudio::sampleIndexAtMs(std::int64_t ms) const {
    if (ms <= 0 || format.channels <= 0) return 0;
    // Rounds down to a whole frame, so the index falls on a first channel: 500 ms at 44100 Hz
    // stereo is frame 22050, index 44100. Times past the end give samples.size().
    std::size_t frame = static_cast<std::size_t>(ms * format.sampleRate / 1000);
    return std::min(frame * static_cast<std::size_t>(format.channels), samples.size());
}

// Fixed signatures are tried first; the frame sync test is much weaker and comes last, after
// skipping an ID3 tag.
AudioContainer sniffAudio(std::span<const std::uint8_t> bytes) {
    // RIFF opens other kinds of files too, so the form type at offset 8 has to match as well.
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
        return AudioContainer::Wav;
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return AudioContainer::Ogg;
    // An MP4 file starts with the four-byte size of its first box, so the type stands at offset 4.
    if (bytes.size() >= 12 && std::memcmp(bytes.data() + 4, "ftyp", 4) == 0) return AudioContainer::Mp4;
    std::size_t skip = id3Size(bytes);
    // The tag states its own size, which may exceed the buffer; subspan needs an offset within it.
    if (skip >= bytes.size()) return AudioContainer::Unknown;
    auto rest = bytes.subspan(skip);
    if (isAdts(rest)) return AudioContainer::Adts;
    if (isMpegAudio(rest)) return AudioContainer::Mp3;
    return AudioContainer::Unknown;
}

// Holds the input, the FFmpeg objects and the result. open() gives FFmpeg the address of this
// object for the read and seek callbacks, so it must stay in place from then on.
struct AudioDecoder::Impl {
    std::vector<std::uint8_t> bytes;
    std::size_t begin = 0;  // first byte handed to the demuxer
    // Read position counted from the start of the buffer, tag included; never below begin.
    std::size_t pos = 0;
    AudioFormat output;
    DecodeLimits limits;
    AudioContainer container = AudioContainer::Unknown;

    const FfmpegApi* api = nullptr;  // set once the libraries are loaded and decoding starts
    AVFormatContext* fmt = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* dec = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    bool opened = false;
    bool draining = false;
    int packetErrors = 0;
    // These start values match no real frame, so a first frame that arrives without a resampler
    // gets one made.
    int inFormat = -1, inRate = 0, inChannels = 0;  // what the resampler takes

    PcmAudio pcm;
    MediaError error = MediaError::None;
    std::string detail;
    Step state = Step::Working;

    ~Impl() {
        if (!api) return;  // nothing was allocated
        api->av_frame_free(&frame);
        api->av_packet_free(&packet);
        api->swr_free(&swr);
        api->avcodec_free_context(&dec);
        if (fmt) api->avformat_close_input(&fmt);  // frees fmt, not our custom io
        if (io) {
            // Freed through io, because FFmpeg may have replaced the buffer that open() allocated.
            // It must go before the context that holds the pointer.
            api->av_freep(&io->buffer);
            api->avio_context_free(&io);
        }
    }

    // Records the reason and drops any partial sound; shrink_to_fit is there because clear() alone
    // keeps the capacity. Returns Failed so that callers can pass it straight on.
    Step fail(MediaError e, std::string why) {
        error = e;
        detail = std::move(why);
        state = Step::Failed;
        pcm.samples.clear();
        pcm.samples.shrink_to_fit();
        return state;
    }

    static int readPacket(void* opaque, std::uint8_t* buf, int size) {
        auto* self = static_cast<Impl*>(opaque);
        std::size_t left = self->bytes.size() - self->pos;
        // FFmpeg expects this code at the end of the data, not a count of 0.
        if (left == 0) return AVERROR_EOF;
        std::size_t n = std::min(left, static_cast<std::size_t>(size));
        std::memcpy(buf, self->bytes.data() + self->pos, n);
        self->pos += n;
        return static_cast<int>(n);
    }

    // Offsets are relative to begin, so a skipped tag does not exist for the demuxer. With begin
    // at 267, seeking to 100 sets pos to 367 and returns 100.
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
        auto* self = static_cast<Impl*>(opaque);
        auto length = static_cast<std::int64_t>(self->bytes.size() - self->begin);
        // AVSEEK_FORCE is a flag added to the mode and has to go before the comparisons.
        whence &= ~AVSEEK_FORCE;
        // A question about the size only; the position must not move.
        if (whence == AVSEEK_SIZE) return length;
        std::int64_t base = 0;
        if (whence == SEEK_CUR) base = static_cast<std::int64_t>(self->pos - self->begin);
        else if (whence == SEEK_END) base = length;
        else if (whence != SEEK_SET) return AVERROR(EINVAL);
        std::int64_t target = base + offset;
        // The end itself is a valid target; the next read then reports end of file.
        if (target < 0 || target > length) return AVERROR(EINVAL);
        self->pos = self->begin + static_cast<std::size_t>(target);
        return target;
    }

    Step open() {
        opened = true;
        const AVInputFormat* demuxer = demuxerFor(api, container);
        if (!demuxer) return fail(MediaError::UnknownFormat, "no demuxer");
        auto* buffer = static_cast<unsigned char*>(api->av_malloc(kIoBufferSize));
        io = api->avio_alloc_context(buffer, kIoBufferSize, 0, this, &Impl::readPacket, nullptr, &Impl::seek);
        fmt = api->avformat_alloc_context();
        packet = api->av_packet_alloc();
        frame = api->av_frame_alloc();
        // Whatever was allocated sits in members and is freed by the destructor. The buffer is the
        // exception: without io nothing owns it, so it is freed here.
        if (!buffer || !io || !fmt || !packet || !frame) {
            if (!io) api->av_free(buffer);
            return fail(MediaError::Corrupt, "out of memory");
        }
        fmt->pb = io;
        fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
        fmt->io_open = &refuseOpen;
        // Bounds the search for stream details to 1 MiB and five seconds of media, since it all
        // happens within one step.
        fmt->probesize = 1 << 20;
        fmt->max_analyze_duration = 5 * AV_TIME_BASE;
        if (api->avformat_open_input(&fmt, nullptr, demuxer, nullptr) < 0) {
            fmt = nullptr;  // freed by avformat_open_input on failure
            return fail(MediaError::Corrupt, "container not readable");
        }
        if (api->avformat_find_stream_info(fmt, nullptr) < 0) return fail(MediaError::Corrupt, "no stream info");
        stream = api->av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (stream < 0) return fail(MediaError::Corrupt, "no audio stream");
        const AVCodecParameters* par = fmt->streams[stream]->codecpar;
        if (!allowedCodec(par->codec_id)) return fail(MediaError::UnknownFormat, "codec not accepted");
        const AVCodec* codec = api->avcodec_find_decoder(par->codec_id);
        if (!codec) return fail(MediaError::UnknownFormat, "no decoder");
        dec = api->avcodec_alloc_context3(codec);
        if (!dec || api->avcodec_parameters_to_context(dec, par) < 0) return fail(MediaError::Corrupt, "bad codec parameters");
        dec->thread_count = 1;  // the client runs on one thread
        if (api->avcodec_open2(dec, codec, nullptr) < 0) return fail(MediaError::Corrupt, "decoder refused the stream");
        // Packets of other streams, such as cover art, can then be dropped by the demuxer.
        for (unsigned i = 0; i < fmt->nb_streams; ++i)
            if (static_cast<int>(i) != stream) fmt->streams[i]->discard = AVDISCARD_ALL;
        pcm.format = output;
        // Some decoders tell their sample format only with the first frame.
        if (dec->sample_fmt == AV_SAMPLE_FMT_NONE || dec->ch_layout.nb_channels == 0) return Step::Working;
        return setUpResampler(dec->ch_layout, dec->sample_fmt, dec->sample_rate);
    }

    // The resampler is made for one input shape; a stream whose frames change rate, sample
    // format or channels (ADTS headers may) gets a new one, after the old one is drained.
    Step setUpResampler(const AVChannelLayout& layout, int format, int rate) {
        if (layout.nb_channels < 1 || layout.nb_channels > 8 || rate < 4000 || rate > 192000 || format < 0)
            return fail(MediaError::Corrupt, "unusual sample rate or channel count");
        AVChannelLayout in{};
        // Here only the number of channels is known, so the usual layout for that number is
        // assumed, such as stereo for two.
        if (layout.order == AV_CHANNEL_ORDER_UNSPEC) api->av_channel_layout_default(&in, layout.nb_channels);
        else if (api->av_channel_layout_copy(&in, &layout) < 0) return fail(MediaError::Corrupt, "channel layout");
        AVChannelLayout out{};
        api->av_channel_layout_default(&out, output.channels);
        // Samples still held by the old resampler are lost here, so receiveFrames calls
        // append(nullptr) first.
        api->swr_free(&swr);
        int rc = api->swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_S16, output.sampleRate, &in,
                                     static_cast<AVSampleFormat>(format), rate, 0, nullptr);
        // A layout may own memory, so both are released before the result is checked, on success
        // and failure alike.
        api->av_channel_layout_uninit(&in);
        api->av_channel_layout_uninit(&out);
        if (rc < 0 || api->swr_init(swr) < 0) return fail(MediaError::Corrupt, "resampler refused the stream");
        inFormat = format;
        inRate = rate;
        inChannels = layout.nb_channels;
        pcm.format = output;
        return Step::Working;
    }

    bool matchesResampler(const AVFrame* f) const {
        return f->format == inFormat && f->sample_rate == inRate && f->ch_layout.nb_channels == inChannels;
    }

    // Converts one decoded frame (or, with no frame, what the resampler still holds).
    bool append(const AVFrame* f) {
        // Without a resampler nothing is held back, so a flush before the first frame succeeds.
        if (!swr) return true;
        int inSamples = f ? f->nb_samples : 0;
        // An upper bound that includes samples kept from earlier calls. The buffer grows to it, is
        // written in place and then cut to what came out: in stereo, a bound of 1100 adds 2200
        // samples, and 1024 frames produced keep 2048.
        int outMax = api->swr_get_out_samples(swr, inSamples);
        if (outMax < 0) return false;
        if (outMax == 0) return true;
        // The cap in output frames: 60000 ms at 44100 Hz would be 2646000.
        std::size_t maxFrames = static_cast<std::size_t>(limits.maxDurationMs * output.sampleRate / 1000);
        std::size_t have = pcm.frames();
        std::size_t old = pcm.samples.size();
        pcm.samples.resize(old + static_cast<std::size_t>(outMax) * static_cast<std::size_t>(output.channels));
        auto* dst = reinterpret_cast<std::uint8_t*>(pcm.samples.data() + old);
        int got = api->swr_convert(swr, &dst, outMax, f ? const_cast<const std::uint8_t**>(f->extended_data) : nullptr, inSamples);
        if (got < 0) {
            pcm.samples.resize(old);
            return false;
        }
        pcm.samples.resize(old + static_cast<std::size_t>(got) * static_cast<std::size_t>(output.channels));
        if (have + static_cast<std::size_t>(got) > maxFrames) {
            // Sets the state too, which lets callers tell the cap from a conversion error, where
            // false is returned with the state still Working.
            fail(MediaError::TooLong, "longer than the cap");
            return false;
        }
        return true;
    }

    // Takes every frame the decoder has ready; false once the stream has failed.
    bool receiveFrames() {
        for (;;) {
            int rc = api->avcodec_receive_frame(dec, frame);
            // The decoder either wants another packet or is fully drained; neither is an error.
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
            // A bad frame ends this round only; decoding goes on with the next packet until the
            // error count is used up.
            if (rc < 0) return ++packetErrors <= kMaxPacketErrors;
            bool ok = true;
            if (!matchesResampler(frame)) {
                // The old resampler's remainder must be written before the new frame, or the sound
                // would be out of order.
                ok = append(nullptr) &&
                     setUpResampler(frame->ch_layout, frame->format, frame->sample_rate) == Step::Working;
            }
            ok = ok && append(frame);
            // Comes before the test of ok so that the frame is released on both paths.
            api->av_frame_unref(frame);
            if (!ok) return false;
        }
    }

    Step finish() {
        // The resampler holds back a short tail for its filter; without this flush the end of the
        // sound would be missing.
        if (!append(nullptr)) return state == Step::Failed ? state : fail(MediaError::Corrupt, "resampler flush");
        // Done therefore means at least one frame of sound.
        if (pcm.frames() == 0) return fail(MediaError::Corrupt, "no sound decoded");
        state = Step::Done;
        return state;
    }

    // Whether the libraries are there to decode with; a decoder asked to step while they
    // still load keeps working without doing anything.
    bool librariesReady(bool block) {
        if (api) return true;
        api = block ? ffmpegLibraries().wait() : ffmpegLibraries().ready();
        if (api) return true;
        std::string why = ffmpegLibraries().error();
        // No error text yet means the libraries are still loading: the state stays Working and a
        // later step asks again.
        if (why.empty()) return false;
        // Static, so the warning is logged once per process rather than for each sound.
        static bool warned = false;
        if (!std::exchange(warned, true)) log::warning("sound", "sound decoding unavailable: " + why);
        fail(MediaError::Unavailable, why);
        return false;
    }

    Step step(int maxPackets, bool block) {
        if (state != Step::Working) return state;
        if (!opened) {
            if (!librariesReady(block)) return state;
            if (open() != Step::Working) return state;
        }
        // The budget counts packets of all streams, and the turn that meets the end of the input
        // uses one up as well.
        for (int i = 0; i < maxPackets; ++i) {
            if (draining) {
                // A null packet tells the decoder that no more input comes, so it releases the
                // frames it has delayed.
                api->avcodec_send_packet(dec, nullptr);
                // Decoding errors in the tail are not fatal: what was decoded up to there is kept,
                // and only a recorded failure stops here.
                if (!receiveFrames() && state == Step::Failed) return state;
                return finish();
            }
            int rc = api->av_read_frame(fmt, packet);
            // Any read error counts as the end, not just end of file, so a damaged or cut-off file
            // still yields the sound before the break.
            if (rc < 0) {
                draining = true;
                continue;
            }
            if (packet->stream_index == stream) {
                int sent = api->avcodec_send_packet(dec, packet);
                if (sent < 0 && sent != AVERROR(EAGAIN) && ++packetErrors > kMaxPacketErrors) {
                    api->av_packet_unref(packet);
                    return fail(MediaError::Corrupt, "too many bad packets");
                }
                if (!receiveFrames()) {
                    api->av_packet_unref(packet);
                    return state == Step::Failed ? state : fail(MediaError::Corrupt, "too many bad frames");
                }
            }
            api->av_packet_unref(packet);
        }
        return state;
    }
};

// Unusable input is recorded with fail() instead of thrown: the object is still valid, its first
// step returns Failed, and error() and detail() tell why.
AudioDecoder::AudioDecoder(std::vector<std::uint8_t> bytes, AudioFormat output, DecodeLimits limits)
    : impl_(std::make_unique<Impl>()) {
    impl_->output = output;
    impl_->limits = limits;
    if (output.sampleRate < 8000 || output.sampleRate > 192000 || output.channels < 1 || output.channels > 8) {
        impl_->fail(MediaError::UnknownFormat, "unsupported output format");
        return;
    }
    if (bytes.empty()) {
        impl_->fail(MediaError::Empty, "no bytes");
        return;
    }
    if (bytes.size() > limits.maxInputBytes) {
        impl_->fail(MediaError::TooLarge, "more bytes than the cap");
        return;
    }
    impl_->container = sniffAudio(bytes);
    if (impl_->container == AudioContainer::Unknown) {
        impl_->fail(MediaError::UnknownFormat, "not a sound file");
        return;
    }
    // The AAC demuxer wants the stream itself: hand it what follows an ID3 tag.
    if (impl_->container == AudioContainer::Adts) impl_->begin = id3Size(bytes);
    // For the other containers begin stays 0, so an MP3 demuxer gets the tag along with the sound.
    impl_->pos = impl_->begin;
    // Moved last, because the checks above read the parameter.
    impl_->bytes = std::move(bytes);
}

AudioDecoder::~AudioDecoder() = default;

// At least one packet, since a budget of 0 or less would never make progress and a loop waiting
// for the end would not finish.
AudioDecoder::Step AudioDecoder::step(int maxPackets) { return impl_->step(std::max(1, maxPackets), false); }

void AudioDecoder::preloadLibraries() { ffmpegLibraries().preload(); }

bool AudioDecoder::waitForLibraries() { return ffmpegLibraries().wait() != nullptr; }
MediaError AudioDecoder::error() const { return impl_->error; }
const std::string& AudioDecoder::detail() const { return impl_->detail; }
AudioContainer AudioDecoder::container() const { return impl_->container; }

// Gives an empty result unless decoding is done. The samples are moved out, so a second call does
// not get them again.
PcmAudio AudioDecoder::take() {
    if (impl_->state != Step::Done) return {};
    return std::move(impl_->pcm);
}

DecodeResult AudioDecoder::decodeAll(std::vector<std::uint8_t> bytes, AudioFormat output, DecodeLimits limits) {
    AudioDecoder decoder(std::move(bytes), output, limits);
    // Only this first step waits for the libraries; without the wait the loop below would spin
    // while they load. Once they are loaded, or have failed to load, the later steps need no
    // waiting.
    Step s = decoder.impl_->step(256, true);
    while (s == Step::Working) s = decoder.step(256);
    DecodeResult result;
    result.error = decoder.error();
    result.detail = decoder.detail();
    if (s == Step::Done) result.audio = decoder.take();
    return result;
}

}  // namespace platform
