// One-shot and repeating timers driven by a Clock and run from the frame loop.
// Callbacks may add and cancel timers (their own included) while the queue runs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "platform/Clock.h"

namespace platform {

class TimerQueue {
public:
    using Id = std::uint64_t;
    using Callback = std::function<void()>;

    explicit TimerQueue(const Clock& clock) : clock_(clock) {}

    Id once(std::int64_t delayMs, Callback callback);
    Id repeat(std::int64_t periodMs, Callback callback);
    void cancel(Id id);
    bool active(Id id) const { return timers_.count(id) != 0; }
    std::size_t size() const { return timers_.size(); }

    // Fires every timer that is due. A repeating timer that fell behind fires once per
    // missed period, up to kMaxCatchUp times in one run; beyond that the missed periods
    // are skipped (after a long suspend the client must not replay hours of ticks).
    void runDue();

    static constexpr int kMaxCatchUp = 50;

private:
    struct Timer {
        std::int64_t due;
        std::int64_t period;  // 0 for one-shot
        Callback callback;
    };
    const Clock& clock_;
    std::map<Id, Timer> timers_;
    Id nextId_ = 1;
};

}  // namespace platform
