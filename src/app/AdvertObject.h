// What the app frame asks of the advert object `lll`, the root's hidden child made by the
// online services (services::Lead): the lifecycle's activation hooks, the rewarded advert of
// the main menu's bonus offer and the social-login web view it shows. The defaults do nothing.
#pragma once

#include "platform/NamedMethods.h"
#include "platform/display/DisplayObjectContainer.h"

namespace app {

class AdvertObject : public platform::Sprite, public platform::NamedMethods {
public:
    virtual void activated() {}
    virtual void deactivated() {}
    // Starts a rewarded advert, whose completion opens the bonus wheel.
    virtual void startReward() {}
    // `gogoFace`: the social-login web view opens on the login page.
    virtual void gogoFace() {}
    // `disposed`: the social-login web view closes and its poll stops.
    virtual void closeSocialLoginView() {}
    // `hideBanner`: the social-login web view closes.
    virtual void hideBanner() {}

    bool invoke(std::string_view name, const platform::Value&) override {
        platform::reportUnknownMethod("lead", name);
        return false;
    }
};

}  // namespace app
