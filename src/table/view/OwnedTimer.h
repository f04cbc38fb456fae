// A one-shot or repeating timer owned by the object it serves: starting it again replaces the
// running one, and it stops when its owner goes, so a callback never reaches an object that is
// gone. The table's windows and overlays run their lifetimes, ticks and guards on it.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Timers.h"

namespace table::view {

class OwnedTimer {
public:
    explicit OwnedTimer(platform::TimerQueue& queue) : queue_(queue) {}
    ~OwnedTimer() { stop(); }
    OwnedTimer(const OwnedTimer&) = delete;
    OwnedTimer& operator=(const OwnedTimer&) = delete;

    void once(std::int64_t delayMs, std::function<void()> call) {
        stop();
        id_ = queue_.once(delayMs, std::move(call));
    }
    void repeat(std::int64_t periodMs, std::function<void()> call) {
        stop();
        id_ = queue_.repeat(periodMs, std::move(call));
    }
    void stop() {
        if (id_) queue_.cancel(id_);
        id_ = 0;
    }
    bool running() const { return id_ != 0 && queue_.active(id_); }

private:
    platform::TimerQueue& queue_;
    platform::TimerQueue::Id id_ = 0;
};

}  // namespace table::view
