/*
 * Records push calls and queues their outcomes as functions that poll() runs in order.
 */
#include "platform/standins/FakePushProvider.h"

namespace platform {

bool FakePushProvider::record(Call call) {
    // The call is recorded before the failure check, so count() includes failed calls.
    calls.push_back(call);
    return failing_.count(call) == 0;
}

int FakePushProvider::count(Call call) const {
    int n = 0;
    for (Call c : calls) n += c == call;
    return n;
}

bool FakePushProvider::requestAuthorisation() {
    if (!record(Call::RequestAuthorisation)) return false;
    due_.push_back([this] {
        // answer is read when poll() runs, so a test can still change it after the request.
        status = answer;
        authorisationChanged(status);
    });
    return true;
}

bool FakePushProvider::registerDevice() {
    if (!record(Call::Register)) return false;
    due_.push_back([this] { registered(token); });
    return true;
}

bool FakePushProvider::setTags(const Value& tags) {
    if (!record(Call::SetTags)) return false;
    tagHistory.push_back(tags);
    // Tags are merged by key: setting a and then b leaves both, while tagHistory keeps each set as
    // passed.
    for (const auto& [key, value] : tags.objectRef()) currentTags.set(key, value);
    return true;
}

void FakePushProvider::inject(PushNotification notification, bool selected) {
    due_.push_back([this, n = std::move(notification), selected] { notificationArrived(n, selected); });
}

void FakePushProvider::poll() {
    std::deque<std::function<void()>> now;
    // Work queued by a running callback waits for the next poll.
    now.swap(due_);
    for (auto& f : now) f();
}

}  // namespace platform
