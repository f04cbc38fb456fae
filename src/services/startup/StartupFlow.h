// The start-up exchange: the start action (startActionF, tryLogin), the restart of the online
// part (mobilInit, getDATA, timeForCall), the start-up request to /gatewaypoker.php
// (mobilInitFrame2) with its completion and transport-failure handlers, the shared
// transport-failure rule onIOError, the debug trace logStatus, and the handling of every
// start-up reply, fresh or replayed from the store (completeHandler1Frame).
//
// The flow keeps no state of its own: it reads and writes the scene's session state and the
// root's start-action fields in place. It owns no window: it reaches the scene and the screens
// through the ports of StartupPorts.h, and its deferred calls come back by name through invoke().
#pragma once

#include <memory>
#include <string>

#include "app/AppConfig.h"
#include "app/ClientLinks.h"
#include "app/RootState.h"
#include "app/SceneState.h"
#include "platform/Clock.h"
#include "platform/NamedMethods.h"
#include "platform/Value.h"
#include "platform/net/Gateway.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/LocalStore.h"
#include "services/startup/GuestCredentials.h"
#include "services/startup/StartupPorts.h"

namespace services {

inline constexpr const char* kVersionText = "Please check AppStore for a newer version.";
inline constexpr const char* kServerErrorText = "Server error. Please try again later.";
inline constexpr const char* kError444Text = "Error 444: Please contact us if you get this error. Thank you!";
inline constexpr const char* kStartupPath = "/gatewaypoker.php";

struct StartupPorts {
    StartupScene& scene;
    MainMenuPort& menu;
    ProfilePort& profile;
    AccountPort& account;
    OnlinePort& online;
};

// What the flow runs on besides the state and the ports.
struct StartupPlatform {
    const platform::Clock& clock;
    platform::Gateway& gateway;
    std::shared_ptr<platform::StoredObject> shO;  // the local store `tolvarinec2`
    platform::CredentialStore& credentials;
    bool android = false;  // the device maker text names Android (adverts); billing follows AppConfig
    RandomBytes random = systemRandomBytes;
};

// The app frame reaches it as its StartupLink (the start action, the restart, the failure rule).
class StartupFlow : public platform::NamedMethods, public app::StartupLink {
public:
    StartupFlow(app::SceneState& state, app::StartActionState& start, const app::AppConfig& config,
                StartupPorts ports, StartupPlatform platform);
    ~StartupFlow() override;
    StartupFlow(const StartupFlow&) = delete;
    StartupFlow& operator=(const StartupFlow&) = delete;

    // Root side.
    void startActionF() override;
    void tryLogin();
    // Scene side.
    void mobilInit() override;
    void getDATA();
    bool timeForCall();
    void mobilInitFrame2();
    void completeHandler1(const platform::FormData& reply);
    void onIOError1();
    void onIOError() override;
    void logStatus(const std::string& text);
    // `record` is a deferredReply {dt, fromCache}.
    void completeHandler1Frame(const platform::Value& record);

    // The deferred calls: "mobilInitFrame2" and "completeHandler1Frame".
    bool invoke(std::string_view name, const platform::Value& args) override;

    // The daily bonus of day `day` (1, 2, ...).
    static double bonusAmount(double day);
    // The status line's HTML for an "errortxt=details" reply.
    static std::string detailsStatus(const platform::Value& reply);
    bool isDebugAccount() const;

private:
    // The request: the identity it signs with and the fields it sends.
    bool takeIdentityFromStore(const platform::Value& data, bool& userNou);
    void takeCountsFromStore(const platform::Value& data);
    std::string diagnosticsToSend(const platform::Value& data);
    // The reply, one concern each, in the order the handler runs them.
    bool takeErrors(const platform::Value& dt, bool refresh);
    bool takeTexts(const platform::Value& dt);
    void takeIdentity(const platform::Value& dt);
    void takeSwitches(const platform::Value& dt);
    void takeRecords(const platform::Value& dt);
    void takeBalances(const platform::Value& dt, bool refresh, bool fresh, bool rateNotDue);
    void showBonus();
    void openPage(const platform::Value& dt, bool refresh);
    void buildMainMenu(const platform::Value& dt);
    void finalPrompt(const platform::Value& dt);
    void keepReply(const platform::Value& record);
    void storeKey(const std::string& key, platform::Value value);
    void flush();

    app::SceneState& s_;
    app::StartActionState& start_;
    const app::AppConfig& config_;
    StartupPorts ports_;
    StartupPlatform platform_;
    std::shared_ptr<bool> alive_;  // completions of requests in flight check it
};

}  // namespace services
