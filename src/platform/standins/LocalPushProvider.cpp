#include "platform/standins/LocalPushProvider.h"

#include <openssl/rand.h>

namespace platform {

bool LocalPushProvider::setUpProvider(const std::string& appId, bool) {
    if (!initialised_ || appId.empty()) return false;
    setUp_ = true;
    return true;
}

bool LocalPushProvider::requestAuthorisation() {
    if (!setUp_) return false;
    if (status_ == PushAuthorisation::NotDetermined) {
        due_.push_back([this] {
            status_ = PushAuthorisation::Authorised;
            authorisationChanged(status_);
        });
    }
    return true;
}

bool LocalPushProvider::registerDevice() {
    if (!setUp_) return false;
    if (token_.empty()) {
        unsigned char raw[32];
        if (RAND_bytes(raw, sizeof raw) != 1) return false;
        static const char* hex = "0123456789abcdef";
        for (unsigned char b : raw) {
            token_.push_back(hex[b >> 4]);
            token_.push_back(hex[b & 15]);
        }
    }
    due_.push_back([this] { registered(token_); });
    return true;
}

bool LocalPushProvider::setTags(const Value& tags) {
    if (!setUp_ || !tags.isObject()) return false;
    for (const auto& [key, value] : tags.objectRef()) tags_.set(key, value);
    return true;
}

void LocalPushProvider::inject(PushNotification notification, bool selected) {
    due_.push_back([this, n = std::move(notification), selected] {
        if (!token_.empty()) notificationArrived(n, selected);
    });
}

void LocalPushProvider::poll() {
    std::deque<std::function<void()>> now;
    now.swap(due_);
    for (auto& f : now) f();
}

}  // namespace platform
