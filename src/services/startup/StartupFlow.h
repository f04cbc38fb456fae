// The start-up exchange: the start action (startActionF, tryLogin), the restart of the online
// part (mobilInit, getDATA, timeForCall), the start-up request to /gatewaypoker.php
// (mobilInitFrame2) with its completion and transport-failure handlers, the shared
// transport-failure rule onIOError, the debug trace logStatus, and the handling of every
// start-up reply, fresh or replayed from the store (completeHandler1Frame).
//
// The flow owns no window: it reaches the root, the scene and the screens through the ports
// of StartupPorts.h, and its deferred calls come back by name through invoke().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/NamedMethods.h"
#include "platform/Value.h"
#include "platform/net/Gateway.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/LocalStore.h"
#include "services/startup/GuestCredentials.h"
#include "services/startup/StartupFields.h"
#include "services/startup/StartupPorts.h"

namespace platform {
class Settings;
}

namespace services {

inline constexpr const char* kNoServersText = "Cannot access servers. Please check you internet connection.";
inline constexpr const char* kVersionText = "Please check AppStore for a newer version.";
inline constexpr const char* kServerErrorText = "Server error. Please try again later.";
inline constexpr const char* kError444Text = "Error 444: Please contact us if you get this error. Thank you!";
inline constexpr const char* kStartupPath = "/gatewaypoker.php";
inline constexpr double kNoServersMessageId = 9595959;

struct StartupConfig {
    std::string defaultGameHost;
    std::string hostLetterTable;
    std::vector<std::string> debugAccounts;
    bool android = false;  // the device is an Android device
    bool tracing = false;  // a debug build: logStatus also writes to the status line for every account

    static StartupConfig fromSettings(const platform::Settings& settings);
};

struct StartupPorts {
    StartupScene& scene;
    MainMenuPort& menu;
    LaterWindows& windows;
    OnlineHooks& online;
};

class StartupFlow : public platform::NamedMethods {
public:
    StartupFlow(StartupFields& fields, StartupPorts ports, StartupConfig config, const platform::Clock& clock,
                platform::Gateway& gateway, std::shared_ptr<platform::StoredObject> shO,
                platform::CredentialStore& credentials, RandomBytes random = systemRandomBytes);
    ~StartupFlow() override;
    StartupFlow(const StartupFlow&) = delete;
    StartupFlow& operator=(const StartupFlow&) = delete;

    // Root side.
    void startActionF();
    void tryLogin();
    // Scene side.
    void mobilInit();
    void getDATA();
    bool timeForCall();
    void mobilInitFrame2();
    void completeHandler1(const platform::FormData& reply);
    void onIOError1();
    void onIOError();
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

    StartupFields& fields() { return f_; }

    // Called around every entry from outside (a firing, a deferred call, a completion), once
    // for nested entries: a host whose state lives elsewhere copies it in and back out.
    void setStateSync(std::function<void()> before, std::function<void()> after) {
        syncBefore_ = std::move(before);
        syncAfter_ = std::move(after);
    }

private:
    // RAII guard of one entry; only the outermost one syncs.
    class Entry {
    public:
        explicit Entry(StartupFlow& flow) : flow_(flow) {
            if (flow_.depth_++ == 0 && flow_.syncBefore_) flow_.syncBefore_();
        }
        ~Entry() {
            if (--flow_.depth_ == 0 && flow_.syncAfter_) flow_.syncAfter_();
        }
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

    private:
        StartupFlow& flow_;
    };

    void takeBalances(const platform::Value& dt, bool refresh, bool fresh, bool rateNotDue);
    void buildMainMenu(const platform::Value& dt);
    void finalPrompt(const platform::Value& dt);
    void keepReply(const platform::Value& record);
    void storeKey(const std::string& key, platform::Value value);
    void flush();

    StartupFields& f_;
    StartupPorts ports_;
    StartupConfig config_;
    const platform::Clock& clock_;
    platform::Gateway& gateway_;
    std::shared_ptr<platform::StoredObject> shO_;
    platform::CredentialStore& credentials_;
    RandomBytes random_;
    std::shared_ptr<bool> alive_;  // completions of requests in flight check it
    std::function<void()> syncBefore_, syncAfter_;
    int depth_ = 0;
};

}  // namespace services
