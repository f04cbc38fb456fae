// One named timer field of the table (`reconnectINTERVAL`, `pingInterval`, ...): at most one
// arm at a time, every arm replaces the previous one, and the arm ends with its owner.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/Timers.h"

namespace table {

class TimerSlot {
public:
    explicit TimerSlot(platform::TimerQueue& timers) : timers_(timers) {}
    ~TimerSlot() { stop(); }
    TimerSlot(const TimerSlot&) = delete;
    TimerSlot& operator=(const TimerSlot&) = delete;

    void once(std::int64_t ms, platform::TimerQueue::Callback callback) {
        stop();
        id_ = timers_.once(ms, std::move(callback));
    }
    void every(std::int64_t ms, platform::TimerQueue::Callback callback) {
        stop();
        id_ = timers_.repeat(ms, std::move(callback));
    }
    void stop() {
        if (id_) timers_.cancel(id_);
        id_ = 0;
    }
    bool armed() const { return id_ != 0 && timers_.active(id_); }

private:
    platform::TimerQueue& timers_;
    platform::TimerQueue::Id id_ = 0;
};

}  // namespace table
