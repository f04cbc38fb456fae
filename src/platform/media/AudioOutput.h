// Where decoded sound goes: the SDL2_mixer device, or a muted stand-in when there is no
// sound device (headless runs, CI, machines without audio). Two voices: the sound sprite
// and the file effects, each playing one buffer at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/media/AudioDecoder.h"

namespace platform {

enum class Voice { Sprite = 0, Effect = 1 };

class AudioOutput {
public:
    using Samples = std::shared_ptr<const std::vector<std::int16_t>>;

    virtual ~AudioOutput() = default;
    // The format the buffers must have (signed 16-bit interleaved, native order).
    virtual AudioFormat format() const = 0;
    virtual bool muted() const = 0;
    // Plays `count` samples from `first` once, replacing what the voice was playing.
    // The output keeps the buffer alive while it plays.
    virtual bool play(Voice voice, Samples samples, std::size_t first, std::size_t count) = 0;
    virtual void stop(Voice voice) = 0;
    virtual bool playing(Voice voice) const = 0;
    // Releases buffers of voices that have finished; called from the frame loop.
    virtual void poll() {}
};

// Plays nothing; accepts everything.
class MutedAudioOutput final : public AudioOutput {
public:
    explicit MutedAudioOutput(AudioFormat format = {}) : format_(format) {}
    AudioFormat format() const override { return format_; }
    bool muted() const override { return true; }
    bool play(Voice, Samples, std::size_t, std::size_t) override { return true; }
    void stop(Voice) override {}
    bool playing(Voice) const override { return false; }

private:
    AudioFormat format_;
};

// The SDL2_mixer device (SDL_AUDIODRIVER=dummy works without hardware), opened once the
// first frame is shown: the first poll starts loading the sound libraries in the background
// and a later one opens the device. When no device can be opened the client runs muted.
std::unique_ptr<AudioOutput> openAudioOutput();

}  // namespace platform
