// The push provider of the desktop: no remote provider exists, so the client talks to a
// local one. It grants authorisation when asked, registers with a random device token,
// keeps the tags, has no device settings to open, and delivers notifications that the
// application injects (a debug action, a test) to the listener. As a phone's provider does,
// it remembers the authorisation between runs, in a small private file (the desktop client
// keeps it in the user data folder; without a file it is kept for the run only).
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/standins/PushProvider.h"

namespace platform {

class LocalPushProvider final : public PushProvider {
public:
    // `stateFile` "": the authorisation lasts for this run only.
    explicit LocalPushProvider(std::string stateFile = {});
    // userDataDir() + "/push-state".
    static std::string defaultStateFile();

    bool initialise() override {
        initialised_ = true;
        return true;
    }
    bool supported() const override { return true; }
    bool setUpProvider(const std::string& appId, bool showWhileActive) override;
    PushAuthorisation authorisation() const override { return status_; }
    bool requestAuthorisation() override;
    bool canOpenSettings() const override { return false; }
    bool openSettings() override { return false; }
    bool registerDevice() override;
    std::string deviceToken() const override { return token_; }
    bool setTags(const Value& tags) override;
    Value tags() const override { return tags_; }
    void poll() override;

    // Delivers a notification from the next poll, once the device is registered.
    void inject(PushNotification notification, bool selected = false);

private:
    void saveAuthorisation() const;

    std::string stateFile_;
    bool initialised_ = false;
    bool setUp_ = false;
    PushAuthorisation status_ = PushAuthorisation::NotDetermined;
    std::string token_;
    Value tags_ = Value::object();
    std::deque<std::function<void()>> due_;
};

}  // namespace platform
