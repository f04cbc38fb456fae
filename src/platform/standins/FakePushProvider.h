// For tests: a push provider in whatever state the test sets, that answers the
// authorisation request as scripted, fails the calls the test names, and records settings
// openings, registrations and every tag set.
#pragma once

#include <deque>
#include <functional>
#include <set>
#include <vector>

#include "platform/standins/PushProvider.h"

namespace platform {

class FakePushProvider final : public PushProvider {
public:
    enum class Call { Initialise, SetUp, RequestAuthorisation, OpenSettings, Register, SetTags };

    bool initialise() override { return record(Call::Initialise); }
    bool supported() const override { return supportedFlag; }
    bool setUpProvider(const std::string& id, bool showWhileActive) override {
        appId = id;
        shownWhileActive = showWhileActive;
        return record(Call::SetUp);
    }
    PushAuthorisation authorisation() const override { return status; }
    bool requestAuthorisation() override;
    bool canOpenSettings() const override { return canOpenSettingsFlag; }
    bool openSettings() override { return record(Call::OpenSettings); }
    bool registerDevice() override;
    std::string deviceToken() const override { return token; }
    bool setTags(const Value& tags) override;
    Value tags() const override { return currentTags; }
    void poll() override;

    // Delivers a notification at the next poll.
    void inject(PushNotification notification, bool selected = false);
    void fail(Call call) { failing_.insert(call); }
    int count(Call call) const;

    bool supportedFlag = true;
    bool canOpenSettingsFlag = true;
    PushAuthorisation status = PushAuthorisation::NotDetermined;
    PushAuthorisation answer = PushAuthorisation::Authorised;  // to requestAuthorisation()
    std::string token = "fake-device-token";
    std::string appId;
    bool shownWhileActive = false;
    Value currentTags = Value::object();
    std::vector<Value> tagHistory;
    std::vector<Call> calls;

private:
    bool record(Call call);

    std::set<Call> failing_;
    std::deque<std::function<void()>> due_;
};

}  // namespace platform
