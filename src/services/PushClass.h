// The push object `pushClass` (one instance, `pC`, made by the root start-up): sets the push
// provider up once a run, walks the authorisation states (authorised: register; not yet
// determined: ask and check again on the answer; denied: offer the device settings),
// labels the device with the tags `userAlias`, `credits` and `limba`, and reloads the
// start-up data when a notification arrives while the main menu is shown. Every step is
// traced in the diagnostics log; every failure of the provider is swallowed.
#pragma once

#include <string>

#include "platform/NamedMethods.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/standins/PushProvider.h"

namespace services {

class PushHost {
public:
    virtual ~PushHost() = default;
    virtual void addInfoReclama(const std::string& entry) = 0;
    // The main menu `firstwin` on the scene and visible.
    virtual bool mainMenuShown() const = 0;
    // `GOTDATA` = false, then `mobilInit()`.
    virtual void reloadStartupData() = 0;
};

class PushClass : public platform::Sprite, public platform::NamedMethods {
public:
    // `appId` is the setting `pushAppId`.
    PushClass(PushHost& host, platform::PushProvider& provider, std::string appId);
    ~PushClass() override;

    void initIt();
    void setAlias(const std::string& user, double credits, const std::string& limba);

    bool invoke(std::string_view name, const platform::Value& args) override;

    bool amInititalizatDeja = false;

private:
    static const platform::MethodTable<PushClass>& methods();
    void initItNamed(const platform::Value&) { initIt(); }
    void checkAuthorisation();
    void registerDevice();
    void onNotification();

    PushHost& host_;
    platform::PushProvider& provider_;
    std::string appId_;
    bool listening_ = false;
    bool awaitingAuthorisation_ = false;
};

}  // namespace services
