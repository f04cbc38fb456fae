// Push notifications through a push provider: authorisation, registration with a device
// token, tags the servers target, the device's notification settings, and notifications
// delivered to a listener. Calls return false when the service refuses them; answers and
// notifications come from poll().
#pragma once

#include <functional>
#include <string>

#include "platform/Value.h"

namespace platform {

enum class PushAuthorisation { NotDetermined, Authorised, Denied, Provisional };
const char* pushAuthorisationName(PushAuthorisation status);

struct PushNotification {
    std::string title;
    std::string body;
    Value payload;  // the servers' data, an object
};

class PushProvider {
public:
    using AuthorisationListener = std::function<void(PushAuthorisation)>;
    using RegistrationListener = std::function<void(const std::string& deviceToken)>;
    // `selected`: the player opened it (rather than it arriving while the application ran).
    using NotificationListener = std::function<void(const PushNotification&, bool selected)>;

    virtual ~PushProvider() = default;
    virtual bool initialise() = 0;
    virtual bool supported() const = 0;
    virtual bool setUpProvider(const std::string& appId, bool showWhileActive) = 0;
    virtual PushAuthorisation authorisation() const = 0;
    // The answer arrives through the authorisation listener.
    virtual bool requestAuthorisation() = 0;
    virtual bool canOpenSettings() const = 0;
    virtual bool openSettings() = 0;
    // The token arrives through the registration listener.
    virtual bool registerDevice() = 0;
    virtual std::string deviceToken() const = 0;
    // Merges the entries of an object into the device's tags.
    virtual bool setTags(const Value& tags) = 0;
    virtual Value tags() const = 0;
    virtual void poll() = 0;

    void setAuthorisationListener(AuthorisationListener l) { onAuthorisation_ = std::move(l); }
    void setRegistrationListener(RegistrationListener l) { onRegistration_ = std::move(l); }
    void setNotificationListener(NotificationListener l) { onNotification_ = std::move(l); }

protected:
    void authorisationChanged(PushAuthorisation s) {
        if (onAuthorisation_) onAuthorisation_(s);
    }
    void registered(const std::string& token) {
        if (onRegistration_) onRegistration_(token);
    }
    void notificationArrived(const PushNotification& n, bool selected) {
        if (onNotification_) onNotification_(n, selected);
    }

private:
    AuthorisationListener onAuthorisation_;
    RegistrationListener onRegistration_;
    NotificationListener onNotification_;
};

}  // namespace platform
