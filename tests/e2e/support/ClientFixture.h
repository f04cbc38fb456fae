// The whole client against the test peer, headless in this process: the peer of PeerFixture,
// the client built by buildClient over the desktop's platform services with the peer's
// settings (the store and the credentials as fakes of this test), and the waits and looks the
// end-to-end tests need.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "e2e/support/PeerFixture.h"
#include "lobby/client/Client.h"
#include "platform/Clock.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "platform/display/TextField.h"
#include "platform/device/DesktopDeviceServices.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/pictures/Gallery.h"
#include "platform/standins/LocalAdMediation.h"
#include "platform/standins/LocalPushProvider.h"
#include "platform/standins/SandboxBilling.h"
#include "platform/standins/Vibrator.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/LocalStore.h"

namespace app {
class Scene;
}

namespace e2e {

class ClientFixture : public PeerFixture {
protected:
    void TearDown() override;

    // One run of the client over the stores of this test (a new run forgets what was open).
    void launch();
    // Settings of a test beyond the peer's (the store's signing key, for one).
    virtual void configure(platform::Settings&) {}

    // Runs frames until `condition` holds or `timeout` passes.
    bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
    bool menuShown() const;
    // A tap on the middle of `object`, then one frame.
    void click(const platform::DisplayObject& object);
    // A tap on the main menu's element named `element`.
    void clickMenu(const std::string& element);
    std::string status() const;
    app::Scene& scene() const;
    void screenshot(const std::string& name);
    // Typing into a field, focused first.
    void type(const platform::TextFieldPtr& field, const std::string& text);
    // At a table between hands: the back button, and yes on the leave confirmation it asks
    // (false when it asked nothing).
    bool leaveTable();

    platform::SystemClock clock;
    platform::FakeLocalStore store;
    platform::FakeCredentialStore credentials;
    platform::DesktopVibrator vibrator;
    platform::LocalPushProvider push;
    std::unique_ptr<platform::Settings> settings;
    std::unique_ptr<platform::Runtime> runtime;
    std::unique_ptr<platform::DesktopDeviceServices> device;
    std::unique_ptr<platform::CurlHttpClient> http;
    std::unique_ptr<platform::CurlHttpClient> tunnel;
    std::unique_ptr<platform::LocalAdMediation> ads;
    std::unique_ptr<platform::SandboxBilling> billing;
    std::unique_ptr<platform::FolderGallery> gallery;
    std::unique_ptr<lobby::Client> client;

private:
    void shutDown();
};

}  // namespace e2e
