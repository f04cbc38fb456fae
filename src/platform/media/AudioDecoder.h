// Sound decoding: recognises a sound file by its content (not its name: the sound sprite is
// AAC in a file called ".mp3") and decodes it into signed 16-bit interleaved PCM at the
// output's rate and channel count. Input and output are capped, garbage is refused with an
// error value, and decoding can be spread over frames a few packets at a time. The decoding
// libraries are opened on first use, on a worker thread (see FfmpegLibraries.h); until they
// are there, a decoder's steps report it working without blocking.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

enum class MediaError {
    None,
    Empty,          // no bytes at all
    TooLarge,       // more bytes than the cap
    UnknownFormat,  // not a sound format that is accepted
    Corrupt,        // the container or the stream could not be decoded
    TooLong,        // decodes to more than the length cap
    Io,             // a file could not be read
    Network,        // a download failed
    Unavailable,    // the decoding libraries could not be opened
};
const char* mediaErrorText(MediaError error);

enum class AudioContainer { Unknown, Wav, Ogg, Mp3, Adts, Mp4 };
const char* audioContainerName(AudioContainer container);

// What the bytes are, judged from their first bytes only. A leading ID3v2 tag is skipped.
AudioContainer sniffAudio(std::span<const std::uint8_t> bytes);

// Signed 16-bit samples in native byte order.
struct AudioFormat {
    int sampleRate = 44100;
    int channels = 2;
    bool operator==(const AudioFormat&) const = default;
};

struct PcmAudio {
    AudioFormat format;
    std::vector<std::int16_t> samples;  // interleaved

    std::size_t frames() const { return format.channels > 0 ? samples.size() / static_cast<std::size_t>(format.channels) : 0; }
    std::int64_t durationMs() const {
        return format.sampleRate > 0 ? static_cast<std::int64_t>(frames()) * 1000 / format.sampleRate : 0;
    }
    // Index of the first sample of the frame at this time, clamped to the end.
    std::size_t sampleIndexAtMs(std::int64_t ms) const;
};

struct DecodeLimits {
    std::size_t maxInputBytes = 8u << 20;
    std::int64_t maxDurationMs = 120000;
};

struct DecodeResult {
    PcmAudio audio;
    MediaError error = MediaError::None;
    std::string detail;
    bool ok() const { return error == MediaError::None; }
};

class AudioDecoder {
public:
    enum class Step { Working, Done, Failed };

    // Checks size and format at once; a refused input makes the first step() fail.
    AudioDecoder(std::vector<std::uint8_t> bytes, AudioFormat output, DecodeLimits limits = {});
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    // Reads and decodes up to `maxPackets` packets. Done and Failed are final.
    Step step(int maxPackets = 64);
    MediaError error() const;
    const std::string& detail() const;
    AudioContainer container() const;
    // The decoded sound, once step() returned Done.
    PcmAudio take();

    // Decodes everything in one go (small files, tests, tools), waiting for the libraries.
    static DecodeResult decodeAll(std::vector<std::uint8_t> bytes, AudioFormat output, DecodeLimits limits = {});
    // Starts opening the decoding libraries in the background, so the first sound need not
    // wait for them.
    static void preloadLibraries();
    // Waits until they are open (tools and tests that step decoders by hand); false when
    // they could not be opened.
    static bool waitForLibraries();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
