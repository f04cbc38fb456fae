// The sound file player on the desktop: reads the file (size-capped), decodes it a few
// packets per frame and plays it once through the audio output's effect voice.
#pragma once

#include <memory>

#include "platform/media/AudioOutput.h"
#include "platform/media/SoundPlayer.h"

namespace platform {

class DesktopSoundPlayer final : public SoundPlayer {
public:
    explicit DesktopSoundPlayer(AudioOutput& output, DecodeLimits limits = {}, int packetsPerPoll = 32);

    void playFile(const std::string& path) override;
    void playBytes(std::vector<std::uint8_t> bytes) override;
    void stopAll() override;
    State state() const override { return state_; }
    MediaError lastError() const override { return error_; }
    void poll() override;

private:
    void fail(MediaError e, std::string why);

    AudioOutput& output_;
    DecodeLimits limits_;
    int packetsPerPoll_;
    State state_ = State::Idle;
    MediaError error_ = MediaError::None;
    std::unique_ptr<AudioDecoder> decoder_;
};

}  // namespace platform
