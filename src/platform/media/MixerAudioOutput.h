// The SDL2_mixer sound device. Buffers are played through Mix_QuickLoad_RAW chunks that
// point into shared sample buffers; a chunk and its buffer are released only once its
// channel has been halted or has finished. SDL2_mixer itself is opened at run time
// (MixerLibrary.h).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/media/AudioOutput.h"

struct Mix_Chunk;

namespace platform {

struct MixerApi;

class MixerAudioOutput final : public AudioOutput {
public:
    // Opens the device, waiting for SDL2_mixer to be loaded; nothing when it cannot be
    // opened or is open already (`error` says why).
    static std::unique_ptr<MixerAudioOutput> open(std::string* error = nullptr);
    ~MixerAudioOutput() override;
    MixerAudioOutput(const MixerAudioOutput&) = delete;
    MixerAudioOutput& operator=(const MixerAudioOutput&) = delete;

    AudioFormat format() const override { return format_; }
    bool muted() const override { return false; }
    bool play(Voice voice, Samples samples, std::size_t first, std::size_t count) override;
    void stop(Voice voice) override;
    bool playing(Voice voice) const override;
    void poll() override;

private:
    explicit MixerAudioOutput(const MixerApi& mix) : mix_(mix) {}
    struct Slot {
        Mix_Chunk* chunk = nullptr;
        Samples samples;
    };
    void release(Slot& slot);

    const MixerApi& mix_;
    AudioFormat format_;
    std::array<Slot, 2> slots_{};
};

}  // namespace platform
