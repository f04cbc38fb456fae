/*
 * Runs named methods on weakly held targets later, either in the next passes or after a countdown.
 * Calls enter through addthread or addthreadObj and wait in `threads_` until runPass makes them;
 * intervals wait in `intervals_` until tick counts them down and passes them to addthread. So a
 * due interval does not call its target itself: it still needs a pass and a share of that pass's
 * budget. Records are identified by target and method name, never by their parameters.
 */
#include "app/DeferredQueue.h"

#include <algorithm>

#include "app/NamedCall.h"

namespace app {

namespace {

// Same object, also once it is gone (weak pointers compare by their control block).
bool sameOwner(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b) {
    // Two empty pointers also count as the same owner, so removing with a null target matches
    // records that were added with one.
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

void DeferredQueue::addthread(const platform::DisplayObjectPtr& target, std::string method, platform::Value params,
                              std::string tip, bool fromInterval) {
    // A direct request replaces a pending one for the same target and method, even with other
    // parameters, and goes to the back of the queue.
    if (!fromInterval) removethread(target, method);
    auto record = std::make_shared<threadRecord>();
    record->locationA = std::dynamic_pointer_cast<platform::NamedMethods>(target);
    record->display = target;
    record->isDisplay = true;
    record->functionA = std::move(method);
    record->paramsA = std::move(params);
    record->tip = std::move(tip);
    record->fromInterval = fromInterval;
    append(std::move(record));
}

void DeferredQueue::addthreadObj(const std::shared_ptr<platform::NamedMethods>& target, std::string method,
                                 platform::Value params, std::string tip) {
    removethreadObj(target, method);
    auto record = std::make_shared<threadRecord>();
    record->locationA = target;
    record->functionA = std::move(method);
    record->paramsA = std::move(params);
    record->tip = std::move(tip);
    append(std::move(record));
}

void DeferredQueue::append(std::shared_ptr<threadRecord> record) { threads_.push_back(std::move(record)); }

void DeferredQueue::removethread(const platform::DisplayObjectPtr& target, std::string_view method) {
    removeMatching(std::weak_ptr<void>(target), method);
}

void DeferredQueue::removethreadObj(const std::shared_ptr<platform::NamedMethods>& target, std::string_view method) {
    removeMatching(std::weak_ptr<void>(target), method);
}

void DeferredQueue::removeMatching(const std::weak_ptr<void>& owner, std::string_view method) {
    std::erase_if(threads_, [&](const std::shared_ptr<threadRecord>& r) {
        // Display records are matched through `display`, which is set even when the cast to
        // NamedMethods failed, so they too can be removed by name. As ownership is what is
        // compared, removethreadObj also takes out a display record of the same object and method.
        std::weak_ptr<void> target = r->isDisplay ? std::weak_ptr<void>(r->display) : std::weak_ptr<void>(r->locationA);
        if (r->functionA != method || !sameOwner(target, owner)) return false;
        // Records are shared with the copy a running pass works on; this flag is how that pass
        // learns that a record was withdrawn.
        r->removed = true;
        return true;
    });
}

void DeferredQueue::erase(const std::shared_ptr<threadRecord>& record) {
    record->removed = true;
    auto it = std::find(threads_.begin(), threads_.end(), record);
    if (it != threads_.end()) threads_.erase(it);
}

int DeferredQueue::runPass() {
    // The copy also keeps each record, with its method name and parameters, alive while its call
    // runs, even if that call removes it.
    const auto pass = threads_;  // the records present when the pass began
    int calls = 0;
    for (const auto& record : pass) {
        if (record->removed) continue;
        auto target = record->locationA.lock();
        bool dead = !target;
        if (!dead && record->isDisplay) {
            auto node = record->display.lock();
            dead = !node || !node->onStage();
        }
        if (dead) {
            erase(record);
            continue;
        }
        // Tested after the checks for removed and dead records, so only real calls count. With 12
        // live one-time records, nine run now and the other three stay queued, first in line for
        // the next pass.
        if (calls >= kCallsPerFrame) break;
        ++calls;
        bool once = record->tip != kContinuu;
        // A one-time record leaves the queue before its call, so code running inside the call no
        // longer finds it pending and cannot run it a second time.
        if (once) erase(record);
        CallOutcome outcome = callNamed(*target, record->functionA, record->paramsA, "deferred call");
        // A repeating record that cannot run would fail on every frame and use the budget of
        // the records behind it: it goes after its first failure.
        if (!once && outcome != CallOutcome::Called) erase(record);
    }
    return calls;
}

// Stops the countdown only; a call that an earlier firing already placed in `threads_` stays
// there.
void DeferredQueue::removeinterval(const platform::DisplayObjectPtr& target, std::string_view method) {
    std::weak_ptr<void> owner(target);
    std::erase_if(intervals_, [&](const intervalRecord& r) {
        return r.functionA == method && sameOwner(std::weak_ptr<void>(r.locationA), owner);
    });
}

void DeferredQueue::addinterval(const platform::DisplayObjectPtr& target, std::string method, double periodMs,
                                platform::Value params, std::string tip) {
    removeinterval(target, method);
    intervalRecord record;
    record.locationA = target;
    record.functionA = std::move(method);
    record.paramsA = std::move(params);
    record.tip = std::move(tip);
    record.timp = periodMs;
    record.origtimp = periodMs;
    intervals_.push_back(std::move(record));
}

void DeferredQueue::tick() {
    // The index moves on only when the entry stays; after an erase the next entry has slid into
    // position i.
    for (std::size_t i = 0; i < intervals_.size();) {
        auto target = intervals_[i].locationA.lock();
        if (!target || !target->onStage()) {
            intervals_.erase(intervals_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        intervalRecord& r = intervals_[i];
        // Time moves in whole 100 ms steps, so a period of 250 runs 150, 50, -50 and fires on the
        // third tick. The overshoot is not carried over: a repeating interval restarts from the
        // full 250.
        r.timp -= kTickMs;
        if (r.timp > 0) {
            ++i;
            continue;
        }
        // Copied out because the erase below would leave `r` referring to another entry or past
        // the end.
        std::string method = r.functionA;
        platform::Value params = r.paramsA;
        if (r.tip == kContinuu) {
            r.timp = r.origtimp;
            ++i;
        } else {
            intervals_.erase(intervals_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // Replaces nothing: every firing leaves its own pending call.
        addthread(target, std::move(method), std::move(params), kOneTime, true);
    }
}

}  // namespace app
