// The sound sprite: one sound file that holds every effect one after another, loaded once
// and played by segments (start and length in milliseconds). One segment plays at a time;
// a new segment stops the one playing. The sprite is "prepared" once it is decoded and
// ready, and the listener hears of it (or of the failure) from poll().
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/media/AudioDecoder.h"

namespace platform {

class SpritePlayer {
public:
    enum class State { Closed, Loading, Prepared, Failed };
    // MediaError::None: the sprite is prepared; anything else: the load failed.
    using Listener = std::function<void(MediaError)>;

    virtual ~SpritePlayer() = default;
    // Drops the sprite and any load in progress.
    virtual void close() = 0;
    // Loads from an https address; replaces what was loaded.
    virtual void load(const std::string& url) = 0;
    virtual void loadBytes(std::vector<std::uint8_t> bytes) = 0;
    virtual State state() const = 0;
    bool prepared() const { return state() == State::Prepared; }
    virtual MediaError lastError() const = 0;
    // Plays [startMs, startMs + lengthMs), cut at the sprite's end. False when not prepared
    // or when the segment is empty.
    virtual bool play(std::int64_t startMs, std::int64_t lengthMs) = 0;
    virtual void pause() = 0;
    virtual bool playing() const = 0;
    virtual void poll() = 0;
    void setListener(Listener listener) { listener_ = std::move(listener); }

protected:
    void notify(MediaError e) {
        if (listener_) listener_(e);
    }

private:
    Listener listener_;
};

// For tests: records every call; the test decides when and how a load ends.
class FakeSpritePlayer final : public SpritePlayer {
public:
    struct Segment {
        std::int64_t startMs;
        std::int64_t lengthMs;
        bool operator==(const Segment&) const = default;
    };

    void close() override {
        ++closes;
        state_ = State::Closed;
    }
    void load(const std::string& url) override {
        loads.push_back(url);
        state_ = State::Loading;
    }
    void loadBytes(std::vector<std::uint8_t>) override {
        loads.push_back("<bytes>");
        state_ = State::Loading;
    }
    State state() const override { return state_; }
    MediaError lastError() const override { return error_; }
    bool play(std::int64_t startMs, std::int64_t lengthMs) override {
        if (state_ != State::Prepared || lengthMs <= 0) return false;
        segments.push_back({startMs, lengthMs});
        playing_ = true;
        return true;
    }
    void pause() override {
        ++pauses;
        playing_ = false;
    }
    bool playing() const override { return playing_; }
    void poll() override {}

    // Ends the load in progress: prepared (None) or failed, and tells the listener.
    void finishLoad(MediaError result = MediaError::None) {
        error_ = result;
        state_ = result == MediaError::None ? State::Prepared : State::Failed;
        notify(result);
    }
    // The playing segment ran out.
    void finishSegment() { playing_ = false; }

    std::vector<std::string> loads;
    std::vector<Segment> segments;
    int closes = 0;
    int pauses = 0;

private:
    State state_ = State::Closed;
    MediaError error_ = MediaError::None;
    bool playing_ = false;
};

}  // namespace platform
