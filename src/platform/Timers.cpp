#include "platform/Timers.h"

#include <algorithm>
#include <vector>

namespace platform {

TimerQueue::Id TimerQueue::once(std::int64_t delayMs, Callback callback) {
    Id id = nextId_++;
    timers_[id] = Timer{clock_.nowMs() + std::max<std::int64_t>(0, delayMs), 0, std::move(callback)};
    return id;
}

TimerQueue::Id TimerQueue::repeat(std::int64_t periodMs, Callback callback) {
    Id id = nextId_++;
    std::int64_t period = std::max<std::int64_t>(1, periodMs);
    timers_[id] = Timer{clock_.nowMs() + period, period, std::move(callback)};
    return id;
}

void TimerQueue::cancel(Id id) { timers_.erase(id); }

void TimerQueue::runDue() {
    const std::int64_t now = clock_.nowMs();
    const Id firstNew = nextId_;  // timers added during the run wait for the next run
    std::map<Id, int> firings;
    while (true) {
        // The earliest due timer (ties by age), so several timers interleave in time order.
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->first >= firstNew || it->second.due > now) continue;
            if (next == timers_.end() || it->second.due < next->second.due) next = it;
        }
        if (next == timers_.end()) return;
        Id id = next->first;
        Timer& t = next->second;
        if (t.period == 0) {
            Callback cb = std::move(t.callback);
            timers_.erase(next);
            cb();
            continue;
        }
        t.due += t.period;
        if (++firings[id] >= kMaxCatchUp && t.due <= now) {
            std::int64_t behind = (now - t.due) / t.period + 1;
            t.due += behind * t.period;
        }
        Callback cb = t.callback;  // a copy: the callback may cancel its own timer
        cb();
    }
}

}  // namespace platform
