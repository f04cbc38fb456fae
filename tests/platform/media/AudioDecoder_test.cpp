/*
 * Checks that audio is recognised by its leading bytes, decoded to a requested rate and channel
 * count, and refused with a specific error when it is unsuitable. Time-coded WAV samples allow
 * exact comparison, while AAC and resampled audio are judged by duration and loudness. Most cases
 * use the one-call decodeAll; one drives the same decoder through step until Done and then takes
 * the result. Stored fuzz inputs are also run, with either success or failure accepted as long as
 * the duration stays bounded.
 */
#include "platform/media/AudioDecoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/support/SoundFixtures.h"

using platform::AudioContainer;
using platform::AudioDecoder;
using platform::AudioFormat;
using platform::DecodeLimits;
using platform::MediaError;
using namespace testing_support;

namespace {
// Taking ints lets character literals and values such as 0xFF share one list; each is then
// narrowed to a byte.
std::vector<std::uint8_t> bytesOf(std::initializer_list<int> list) {
    std::vector<std::uint8_t> v;
    for (int b : list) v.push_back(static_cast<std::uint8_t>(b));
    return v;
}
std::vector<std::uint8_t> withId3(std::vector<std::uint8_t> body) {
    // The tag has a ten-byte header whose last four bytes give a payload size of 5, followed by
    // those 5 bytes. The body therefore starts at offset 15, and a sniffer must skip that far to
    // see it.
    std::vector<std::uint8_t> tag = bytesOf({'I', 'D', '3', 4, 0, 0, 0, 0, 0, 5, 1, 2, 3, 4, 5});
    tag.insert(tag.end(), body.begin(), body.end());
    return tag;
}
}  // namespace

TEST(AudioSniff, TellsFormatsByContentNotName) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        AudioContainer expected;
    };
    // The box claims 0x20, or 32 bytes, but only 12 are present, so recognition has to work from
    // the type at offset 4 without the whole box.
    std::vector<std::uint8_t> ftyp = bytesOf({0, 0, 0, 0x20, 'f', 't', 'y', 'p', 'M', '4', 'A', ' '});
    // ADTS and MP3 both begin with 0xFF and a high nibble of F; the layer bits of the second byte
    // separate them, 00 in 0xF1 and 01 in 0xFB. In the bad bitrate case the third byte 0xF0
    // carries bitrate index 15, which MPEG audio forbids.
    const Case cases[] = {
        {"wav", makeTimeCodedWav(10), AudioContainer::Wav},
        {"ogg", bytesOf({'O', 'g', 'g', 'S', 0, 2}), AudioContainer::Ogg},
        {"m4a", ftyp, AudioContainer::Mp4},
        {"adts", bytesOf({0xFF, 0xF1, 0x50, 0x80, 0, 0x1F, 0xFC}), AudioContainer::Adts},
        {"id3 then adts", withId3(bytesOf({0xFF, 0xF1, 0x50, 0x80, 0, 0x1F, 0xFC})), AudioContainer::Adts},
        {"mp3 frame", bytesOf({0xFF, 0xFB, 0x90, 0x64, 0, 0}), AudioContainer::Mp3},
        {"id3 then mp3", withId3(bytesOf({0xFF, 0xFB, 0x90, 0x64, 0, 0})), AudioContainer::Mp3},
        {"id3 and nothing else", withId3({}), AudioContainer::Unknown},
        {"text", bytesOf({'<', 'h', 't', 'm', 'l', '>'}), AudioContainer::Unknown},
        {"empty", {}, AudioContainer::Unknown},
        {"bad mp3 bitrate", bytesOf({0xFF, 0xFB, 0xF0, 0x64}), AudioContainer::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::sniffAudio(c.bytes), c.expected) << c.name;
}

TEST(AudioDecoder, DecodesWavExactlyAtTheOutputFormat) {
    auto result = AudioDecoder::decodeAll(makeTimeCodedWav(1000), AudioFormat{44100, 2});
    ASSERT_TRUE(result.ok()) << result.detail;
    EXPECT_EQ(result.audio.frames(), 44100u);
    EXPECT_EQ(result.audio.samples[result.audio.sampleIndexAtMs(0)], timeCodeAt(0));
    EXPECT_EQ(result.audio.samples[result.audio.sampleIndexAtMs(550)], timeCodeAt(550));
    // The last sample belongs to millisecond 999, since one second covers milliseconds 0 to 999.
    EXPECT_EQ(result.audio.samples.back(), timeCodeAt(999));
}

TEST(AudioDecoder, ResamplesToTheOutputFormat) {
    // One second of mono: 22050 frames at 22050 Hz, holding a ramp from 0 to 4950 that repeats
    // every 100 frames. Both rate and channel count differ from the requested output.
    auto mono = makeWav(22050, 1, 22050, [](int f, int) { return static_cast<std::int16_t>(f % 100 * 50); });
    auto result = AudioDecoder::decodeAll(mono, AudioFormat{48000, 2});
    ASSERT_TRUE(result.ok()) << result.detail;
    EXPECT_EQ(result.audio.format, (AudioFormat{48000, 2}));
    EXPECT_NEAR(static_cast<double>(result.audio.durationMs()), 1000.0, 10.0);
}

TEST(AudioDecoder, AacInsideAnyWrappingIsDecoded) {
    for (auto wrapping : {AacWrapping::Adts, AacWrapping::M4a}) {
        auto result = AudioDecoder::decodeAll(encodeAacTone(1500, wrapping), AudioFormat{44100, 2});
        ASSERT_TRUE(result.ok()) << result.detail;
        // An AAC frame of 1024 samples lasts about 23 ms at 44100 Hz, so 60 ms leaves room for
        // between two and three frames of encoder delay and padding.
        EXPECT_NEAR(static_cast<double>(result.audio.durationMs()), 1500.0, 60.0);
        int loud = 0;
        // Each comparison adds 0 or 1. Counting loud samples catches a decoder that returns
        // silence of the right length.
        for (auto s : result.audio.samples) loud += std::abs(s) > 8000;
        EXPECT_GT(loud, 10000) << "the tone is there";
    }
}

TEST(AudioDecoder, RefusesWhatItShouldNotPlay) {
    auto wav = makeTimeCodedWav(1000);
    // The first 12 bytes keep the RIFF and WAVE marks, so sniffing still says WAV and the failure
    // must come from decoding, as Corrupt and not UnknownFormat.
    std::vector<std::uint8_t> brokenWav(wav.begin(), wav.begin() + 12);
    brokenWav.resize(400, 0xAB);
    std::vector<std::uint8_t> adtsGarbage = bytesOf({0xFF, 0xF1, 0x50, 0x80, 0, 0x1F, 0xFC});
    for (int i = 0; i < 3000; ++i) adtsGarbage.push_back(static_cast<std::uint8_t>(i * 37));
    std::vector<std::uint8_t> text(5000, 'x');
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        DecodeLimits limits;
        MediaError expected;
    };
    // The two cap cases use the same valid one-second WAV: it is larger than 1000 bytes, and at
    // 1000 ms it is longer than the 500 ms limit. Empty braces take the default limits.
    const Case cases[] = {
        {"empty", {}, {}, MediaError::Empty},
        {"text", text, {}, MediaError::UnknownFormat},
        {"over the byte cap", wav, DecodeLimits{1000, 120000}, MediaError::TooLarge},
        {"over the length cap", wav, DecodeLimits{8u << 20, 500}, MediaError::TooLong},
        {"wav header, garbage body", brokenWav, {}, MediaError::Corrupt},
        {"adts header, garbage body", adtsGarbage, {}, MediaError::Corrupt},
    };
    for (const auto& c : cases) {
        auto result = AudioDecoder::decodeAll(c.bytes, AudioFormat{44100, 2}, c.limits);
        EXPECT_EQ(result.error, c.expected) << c.name << ": " << result.detail;
        // A refusal must not hand over the part decoded before the error was met.
        EXPECT_TRUE(result.audio.samples.empty()) << c.name;
    }
}

TEST(AudioDecoder, WorksInSmallSteps) {
    AudioDecoder decoder(encodeAacTone(1000, AacWrapping::Adts), AudioFormat{44100, 2});
    int working = 0;
    AudioDecoder::Step step;
    while ((step = decoder.step(1)) == AudioDecoder::Step::Working) ++working;
    ASSERT_EQ(step, AudioDecoder::Step::Done) << decoder.detail();
    EXPECT_GT(working, 20);  // about 43 AAC frames to the second
    EXPECT_EQ(decoder.container(), AudioContainer::Adts);
    EXPECT_GT(decoder.take().frames(), 40000u);
    // Taking the audio does not restart the decoder; a further step still answers Done.
    EXPECT_EQ(decoder.step(1), AudioDecoder::Step::Done);
}

// Inputs the fuzzer once broke the decoder with, kept beside its seeds.
TEST(AudioDecoder, FuzzFixturesDecodeOrFailCleanly) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(POKER_SOURCE_DIR "/fuzz/corpus/AudioDecoder_fuzz")) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto result = AudioDecoder::decodeAll(bytes, AudioFormat{44100, 2});
        EXPECT_LE(result.audio.durationMs(), 120000) << entry.path();
        ++files;
    }
    // Guards against an empty folder, with which the loop would pass without testing anything.
    EXPECT_GT(files, 3);
}
