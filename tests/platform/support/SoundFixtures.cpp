/*
 * Builds sound data in memory for tests, writes files and folders for them, and records playback
 * requests in place of playing them. WAV bytes are laid out by hand around a sample callback; AAC
 * goes from a computed tone through FFmpeg's encoder and muxer into a Sink, which acts as a
 * seekable file. In the time-coded WAV a sample's value tells its time, and RecordingAudioOutput
 * notes the first and last sample of each accepted request, so a test can see which stretch was
 * asked for.
 */
#include "platform/support/SoundFixtures.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace testing_support {

namespace {
// Low byte first, as RIFF requires.
void put16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void put32(std::vector<std::uint8_t>& b, unsigned v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
void putTag(std::vector<std::uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

struct Sink {
    std::vector<std::uint8_t> bytes;
    std::size_t pos = 0;
};
// Overwrites at pos and grows the buffer only past its end, because a muxer may seek back to fill
// in sizes. With 100 bytes held and pos at 40, writing 8 leaves the size at 100 and moves pos to
// 48.
int writeSink(void* opaque, std::uint8_t* data, int size) {
    auto* s = static_cast<Sink*>(opaque);
    if (s->pos + static_cast<std::size_t>(size) > s->bytes.size()) s->bytes.resize(s->pos + static_cast<std::size_t>(size));
    std::memcpy(s->bytes.data() + s->pos, data, static_cast<std::size_t>(size));
    s->pos += static_cast<std::size_t>(size);
    return size;
}
std::int64_t seekSink(void* opaque, std::int64_t offset, int whence) {
    auto* s = static_cast<Sink*>(opaque);
    // This is a question about the size, not a seek, so pos must stay where it is.
    if (whence == AVSEEK_SIZE) return static_cast<std::int64_t>(s->bytes.size());
    if (whence == SEEK_CUR) offset += static_cast<std::int64_t>(s->pos);
    if (whence == SEEK_END) offset += static_cast<std::int64_t>(s->bytes.size());
    if (offset < 0) return -1;
    // A position past the end is accepted; the next write then fills the gap with zeros through
    // resize.
    s->pos = static_cast<std::size_t>(offset);
    return offset;
}
void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("AAC fixture: ") + what);
}
}  // namespace

std::vector<std::uint8_t> makeWav(int sampleRate, int channels, int frames,
                                  const std::function<std::int16_t(int, int)>& sample) {
    std::vector<std::uint8_t> b;
    unsigned dataBytes = static_cast<unsigned>(frames * channels * 2);
    putTag(b, "RIFF");
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for the
    // data chunk's header make 36.
    put32(b, 36 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);
    put16(b, static_cast<unsigned>(channels));
    put32(b, static_cast<unsigned>(sampleRate));
    // Bytes per second, then bytes per frame: stereo at 44100 gives 176400 and 4.
    put32(b, static_cast<unsigned>(sampleRate * channels * 2));
    put16(b, static_cast<unsigned>(channels * 2));
    put16(b, 16);
    putTag(b, "data");
    put32(b, dataBytes);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) put16(b, static_cast<std::uint16_t>(sample(f, c)));
    return b;
}

// Each 100 ms step has its own value: 250 ms gives 207. The 7 keeps the first step from being
// zero, like silence. Values fit 16 bits for times below 32800 ms.
std::int16_t timeCodeAt(std::int64_t ms) { return static_cast<std::int16_t>((ms / 100) * 100 + 7); }

std::vector<std::uint8_t> makeTimeCodedWav(int durationMs) {
    // 441 / 10 is the 44.1 frames of a millisecond. Back the other way, frame 11025 is at 250 ms;
    // 10LL makes that product 64 bits wide.
    return makeWav(44100, 2, durationMs * 441 / 10, [](int frame, int) { return timeCodeAt(frame * 10LL / 441); });
}

std::vector<std::uint8_t> encodeAacTone(int durationMs, AacWrapping wrapping) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    check(codec, "no AAC encoder");
    AVFormatContext* oc = nullptr;
    avformat_alloc_output_context2(&oc, nullptr, wrapping == AacWrapping::Adts ? "adts" : "ipod", nullptr);
    check(oc, "no muxer");
    AVCodecContext* enc = avcodec_alloc_context3(codec);
    enc->sample_fmt = AV_SAMPLE_FMT_FLTP;
    enc->sample_rate = 44100;
    av_channel_layout_default(&enc->ch_layout, 2);
    enc->bit_rate = 96000;
    enc->time_base = AVRational{1, 44100};
    // Must be set before the encoder opens. Such containers keep the codec's setup data in their
    // header instead of in the packets.
    if (oc->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(enc, codec, nullptr) >= 0, "encoder open");

    Sink sink;
    auto* buffer = static_cast<unsigned char*>(av_malloc(4096));
    // Sends the muxer's output to sink, which must outlive oc->pb. The 1 opens it for writing.
    oc->pb = avio_alloc_context(buffer, 4096, 1, &sink, nullptr, &writeSink, &seekSink);
    oc->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVStream* st = avformat_new_stream(oc, nullptr);
    // Done after the encoder is open, so that the setup data it produced is copied too.
    avcodec_parameters_from_context(st->codecpar, enc);
    st->time_base = enc->time_base;
    check(avformat_write_header(oc, nullptr) >= 0, "header");

    AVFrame* frame = av_frame_alloc();
    AVPacket* pkt = av_packet_alloc();
    // One frame may yield no packet or several, so this reads until the encoder has none ready.
    // Times are rescaled because writing the header may change the stream's time base.
    auto drain = [&] {
        while (avcodec_receive_packet(enc, pkt) == 0) {
            av_packet_rescale_ts(pkt, enc->time_base, st->time_base);
            pkt->stream_index = st->index;
            av_interleaved_write_frame(oc, pkt);
        }
    };
    int total = durationMs * 441 / 10;
    // The encoder takes whole frames, and samples past total are silence: 100 ms is 4410 samples,
    // which at 1024 a frame takes five frames, or 5120 samples.
    for (int done = 0; done < total; done += enc->frame_size) {
        frame->nb_samples = enc->frame_size;
        frame->format = enc->sample_fmt;
        av_channel_layout_copy(&frame->ch_layout, &enc->ch_layout);
        frame->sample_rate = enc->sample_rate;
        check(av_frame_get_buffer(frame, 0) >= 0, "frame");
        for (int c = 0; c < 2; ++c) {
            auto* data = reinterpret_cast<float*>(frame->data[c]);
            for (int i = 0; i < enc->frame_size; ++i)
                data[i] = done + i < total ? 0.5f * static_cast<float>(std::sin(2 * M_PI * 440.0 * (done + i) / 44100.0)) : 0.f;
        }
        frame->pts = done;
        check(avcodec_send_frame(enc, frame) >= 0, "encode");
        av_frame_unref(frame);
        drain();
    }
    // A null frame tells the encoder that the input has ended, which releases the packets it held
    // back. They must be written before the trailer.
    avcodec_send_frame(enc, nullptr);
    drain();
    av_write_trailer(oc);

    av_packet_free(&pkt);
    av_frame_free(&frame);
    avcodec_free_context(&enc);
    // Freed through oc->pb because the I/O layer may have replaced the buffer allocated above.
    av_freep(&oc->pb->buffer);
    avio_context_free(&oc->pb);
    avformat_free_context(oc);
    return sink.bytes;
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string freshTempDir(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(POKER_BINARY_DIR) / "test-tmp" / name;
    // Clears what an earlier run left, so tests that run at the same time need different names.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

bool RecordingAudioOutput::play(platform::Voice voice, Samples samples, std::size_t first, std::size_t count) {
    // Refusing a count of 0 also protects first + count - 1 below. A refused request is not
    // recorded and leaves playing_ as it was.
    if (!samples || first + count > samples->size() || count == 0) return false;
    played.push_back({voice, first, count, (*samples)[first], (*samples)[first + count - 1]});
    playing_[static_cast<int>(voice)] = true;
    return true;
}

void RecordingAudioOutput::stop(platform::Voice voice) {
    // Recorded even when the voice was not playing.
    stopped.push_back(voice);
    playing_[static_cast<int>(voice)] = false;
}

}  // namespace testing_support
