/*
 * Sets up push in one pass through initIt, where a failing step ends the chain and leaves a trace
 * entry or a debug line. checkAuthorisation then registers the device, or installs a listener and
 * runs again when the player's answer arrives. Both listeners capture this object, so listening_
 * records that the destructor has to take them back. setAlias depends on initIt having run before
 * it.
 */
#include "services/PushClass.h"

#include "platform/Log.h"

namespace services {

using platform::PushAuthorisation;

const platform::MethodTable<PushClass>& PushClass::methods() {
    static const platform::MethodTable<PushClass> table("pushClass", {{"initIt", &PushClass::initItNamed}});
    return table;
}

PushClass::PushClass(PushHost& host, platform::PushProvider& provider, std::string appId)
    : host_(host), provider_(provider), appId_(std::move(appId)) {}

PushClass::~PushClass() {
    // The provider is only referenced here and may outlive this object, so callbacks that capture
    // `this` must go first. The flag is set before either listener is installed; while it is false
    // there is nothing to take back.
    if (listening_) {
        provider_.setAuthorisationListener({});
        provider_.setNotificationListener({});
    }
}

bool PushClass::invoke(std::string_view name, const platform::Value& args) { return methods().invoke(*this, name, args); }

void PushClass::initIt() {
    if (amInititalizatDeja) return;
    amInititalizatDeja = true;  // also when a later step fails: no retry in this run
    if (!provider_.initialise()) {
        platform::log::debug("push", "the push service did not initialise");
        return;
    }
    host_.addInfoReclama("q0 ");
    if (!provider_.supported()) {
        host_.addInfoReclama("q9 ");
        return;
    }
    if (!provider_.setUpProvider(appId_, true)) {
        platform::log::debug("push", "the push provider could not be set up");
        return;
    }
    checkAuthorisation();
    host_.addInfoReclama("q1 ");
}

void PushClass::checkAuthorisation() {
    switch (provider_.authorisation()) {
        case PushAuthorisation::Authorised:
            host_.addInfoReclama("q2 ");
            registerDevice();
            break;
        case PushAuthorisation::NotDetermined:
            host_.addInfoReclama("q4 ");
            listening_ = true;
            awaitingAuthorisation_ = true;
            // Only the first change counts: the check runs again once, then stops listening.
            provider_.setAuthorisationListener([this](PushAuthorisation) {
                // The flag drops before the check runs, because the check may find the state still
                // undetermined and raise it again; clearing it afterwards would undo that.
                if (!awaitingAuthorisation_) return;
                awaitingAuthorisation_ = false;
                checkAuthorisation();
            });
            // The listener is in place before the request, so an answer given during the call is
            // not missed. After a refusal it stays, and a later change still triggers the check.
            if (!provider_.requestAuthorisation()) platform::log::debug("push", "authorisation request refused");
            break;
        case PushAuthorisation::Denied:
            host_.addInfoReclama("q3 ");
            if (provider_.canOpenSettings()) provider_.openSettings();
            break;
        case PushAuthorisation::Provisional:
            break;
    }
}

void PushClass::registerDevice() {
    listening_ = true;
    provider_.setNotificationListener([this](const platform::PushNotification&, bool) { onNotification(); });
    if (!provider_.registerDevice()) platform::log::debug("push", "device registration refused");
}

void PushClass::onNotification() {
    if (host_.mainMenuShown()) host_.reloadStartupData();
}

void PushClass::setAlias(const std::string& user, double credits, const std::string& limba) {
    // The flag says only that initIt was entered: after a failed set-up the tags still go to the
    // provider, and a refusal is logged.
    if (!amInititalizatDeja) return;  // tags before the set-up are dropped
    platform::Value tags = platform::Value::object({{"userAlias", user}, {"credits", credits}, {"limba", limba}});
    if (!provider_.setTags(tags)) platform::log::debug("push", "tags refused");
}

}  // namespace services
