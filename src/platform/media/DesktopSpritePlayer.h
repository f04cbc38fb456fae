// The sound sprite on the desktop: downloaded over the HTTP client (https only, size-capped),
// decoded a few packets per frame, played through the audio output's sprite voice.
#pragma once

#include <memory>

#include "platform/media/AudioOutput.h"
#include "platform/media/SpritePlayer.h"
#include "platform/net/HttpClient.h"

namespace platform {

class DesktopSpritePlayer final : public SpritePlayer {
public:
    DesktopSpritePlayer(AudioOutput& output, HttpClient& http, DecodeLimits limits = {}, int packetsPerPoll = 32);
    ~DesktopSpritePlayer() override;

    void close() override;
    void load(const std::string& url) override;
    void loadBytes(std::vector<std::uint8_t> bytes) override;
    State state() const override { return state_; }
    MediaError lastError() const override { return error_; }
    bool play(std::int64_t startMs, std::int64_t lengthMs) override;
    void pause() override;
    bool playing() const override;
    void poll() override;

    // Length of the prepared sprite; 0 before.
    std::int64_t durationMs() const;

private:
    void fail(MediaError e, std::string why);

    AudioOutput& output_;
    HttpClient& http_;
    DecodeLimits limits_;
    int packetsPerPoll_;
    State state_ = State::Closed;
    MediaError error_ = MediaError::None;
    HttpClient::Id request_ = 0;
    std::unique_ptr<AudioDecoder> decoder_;
    AudioFormat format_;
    bool notifyPending_ = false;  // listeners hear from poll() only
    std::shared_ptr<const std::vector<std::int16_t>> samples_;
};

}  // namespace platform
