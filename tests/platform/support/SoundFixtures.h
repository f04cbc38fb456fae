// Sound files made at test time (no sample files in the repository) and an audio output
// that records what it was asked to play.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/media/AudioOutput.h"

namespace testing_support {

// A 16-bit PCM WAV file; sample(frame, channel) gives each value.
std::vector<std::uint8_t> makeWav(int sampleRate, int channels, int frames,
                                  const std::function<std::int16_t(int frame, int channel)>& sample);
// A WAV at 44100 Hz stereo whose samples tell their own time: every sample in the n-th
// 100 ms block has the value n * 100 + 7.
std::vector<std::uint8_t> makeTimeCodedWav(int durationMs);
std::int16_t timeCodeAt(std::int64_t ms);

// A 440 Hz tone encoded with libavcodec's own AAC encoder, as ADTS or as an M4A file.
enum class AacWrapping { Adts, M4a };
std::vector<std::uint8_t> encodeAacTone(int durationMs, AacWrapping wrapping);

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
// A fresh empty folder under the build tree.
std::string freshTempDir(const std::string& name);

class RecordingAudioOutput final : public platform::AudioOutput {
public:
    struct Played {
        platform::Voice voice;
        std::size_t first;
        std::size_t count;
        std::int16_t firstSample;
        std::int16_t lastSample;
    };

    explicit RecordingAudioOutput(platform::AudioFormat format = {}) : format_(format) {}
    platform::AudioFormat format() const override { return format_; }
    bool muted() const override { return false; }
    bool play(platform::Voice voice, Samples samples, std::size_t first, std::size_t count) override;
    void stop(platform::Voice voice) override;
    bool playing(platform::Voice voice) const override { return playing_[static_cast<int>(voice)]; }

    std::vector<Played> played;
    std::vector<platform::Voice> stopped;

private:
    platform::AudioFormat format_;
    bool playing_[2] = {false, false};
};

}  // namespace testing_support
