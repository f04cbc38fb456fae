/*
 * Queues scripted answers as calls are recorded and hands them to the listener on poll().
 */
#include "platform/standins/FakeAdMediation.h"

namespace platform {

bool FakeAdMediation::record(Call call) {
    calls.push_back(call);
    // A refused call is still recorded but uses up no scripted answer.
    if (refused_.count(call)) return false;
    auto it = scripts_.find(call);
    if (it != scripts_.end() && !it->second.empty()) {
        for (auto& e : it->second.front()) due_.push_back(std::move(e));
        it->second.pop_front();
    }
    return true;
}

void FakeAdMediation::poll() {
    std::deque<AdEvent> now;
    // Events queued by a listener during delivery wait for the next poll.
    now.swap(due_);
    for (const auto& e : now) deliver(e);
}

}  // namespace platform
