// The sound file player: plays one sound file (by path or by bytes) once, from the start.
// Loading and decoding run from poll(), a little per frame; the sound starts when its
// decoding is done. stopAll() halts the sound and drops a load still in progress, so a file
// that finishes loading after the caller stopped everything is never heard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/AudioDecoder.h"

namespace platform {

class SoundPlayer {
public:
    enum class State { Idle, Loading, Playing, Failed };

    virtual ~SoundPlayer() = default;
    // Starts loading a sound; replaces a load in progress. A failure is not played and only
    // shows in state() and lastError().
    virtual void playFile(const std::string& path) = 0;
    virtual void playBytes(std::vector<std::uint8_t> bytes) = 0;
    virtual void stopAll() = 0;
    virtual State state() const = 0;
    virtual MediaError lastError() const = 0;
    virtual void poll() = 0;
};

// For tests: records what was asked for; loads complete at once, as the test says.
class FakeSoundPlayer final : public SoundPlayer {
public:
    void playFile(const std::string& path) override {
        played.push_back(path);
        state_ = failNext ? State::Failed : State::Playing;
        error_ = failNext ? MediaError::Io : MediaError::None;
    }
    void playBytes(std::vector<std::uint8_t> bytes) override { playFile("<bytes:" + std::to_string(bytes.size()) + ">"); }
    void stopAll() override {
        ++stops;
        state_ = State::Idle;
    }
    State state() const override { return state_; }
    MediaError lastError() const override { return error_; }
    void poll() override {}

    std::vector<std::string> played;
    int stops = 0;
    bool failNext = false;  // the next sounds fail to load

private:
    State state_ = State::Idle;
    MediaError error_ = MediaError::None;
};

}  // namespace platform
