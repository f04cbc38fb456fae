/*
 * Plays the part of a push service inside the process. Calls must come in order: initialise(),
 * then setUpProvider() with an application id, after which authorisation, registration and tags
 * are accepted. Answers and injected notifications wait in due_ as closures that poll() runs, and
 * the authorisation is written to the state file when it is granted.
 */
#include "platform/standins/LocalPushProvider.h"

#include <openssl/rand.h>

#include "platform/Log.h"
#include "platform/PrivateFiles.h"
#include "platform/Settings.h"

namespace platform {

namespace {
constexpr std::size_t kMaxStateFile = 64;
constexpr const char* kAuthorised = "authorised\n";
constexpr const char* kDenied = "denied\n";
}  // namespace

// A missing, unreadable or unknown file leaves the status at NotDetermined, so a later request can
// still grant it. The content must match a known text exactly, newline included.
LocalPushProvider::LocalPushProvider(std::string stateFile) : stateFile_(std::move(stateFile)) {
    if (stateFile_.empty()) return;
    PrivateFileRead read = readPrivateFile(stateFile_, kMaxStateFile);
    if (read.status == PrivateFileRead::Status::Missing) return;
    if (read.status != PrivateFileRead::Status::Ok) {
        log::info("push", "push state not read (" + read.error + "); authorisation is asked again");
        return;
    }
    if (read.bytes == kAuthorised) status_ = PushAuthorisation::Authorised;
    else if (read.bytes == kDenied) status_ = PushAuthorisation::Denied;
    else log::info("push", "push state file not understood; authorisation is asked again");
}

std::string LocalPushProvider::defaultStateFile() { return userDataDir() + "/push-state"; }

void LocalPushProvider::saveAuthorisation() const {
    if (stateFile_.empty()) return;
    const char* text = status_ == PushAuthorisation::Authorised ? kAuthorised
                       : status_ == PushAuthorisation::Denied   ? kDenied
                                                                : nullptr;
    // NotDetermined and Provisional have no text in the file, so for them the old content stays.
    if (!text) return;
    std::string why;
    if (!writePrivateFile(stateFile_, text, why)) log::info("push", "push state not saved: " + why);
}

bool LocalPushProvider::setUpProvider(const std::string& appId, bool) {
    if (!initialised_ || appId.empty()) return false;
    setUp_ = true;
    return true;
}

bool LocalPushProvider::requestAuthorisation() {
    if (!setUp_) return false;
    // Once the status is settled the call still returns true, but nothing is queued and the
    // listener hears nothing.
    if (status_ == PushAuthorisation::NotDetermined) {
        due_.push_back([this] {
            status_ = PushAuthorisation::Authorised;
            saveAuthorisation();
            authorisationChanged(status_);
        });
    }
    return true;
}

bool LocalPushProvider::registerDevice() {
    if (!setUp_) return false;
    // The token is made once per object and then reused; registering again just reports it again.
    // 32 random bytes give 64 hex digits, the high half of each byte first: 0xA7 becomes "a7".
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
        // Registration is checked at delivery, not at injection: a notification injected earlier
        // still arrives if registerDevice() has run by then, and is otherwise dropped.
        if (!token_.empty()) notificationArrived(n, selected);
    });
}

void LocalPushProvider::poll() {
    std::deque<std::function<void()>> now;
    // Swapped out so that closures may queue more work while this batch runs.
    now.swap(due_);
    for (auto& f : now) f();
}

}  // namespace platform
