// Recording stand-ins for the ports of the start-up flow, and a fixture that runs the flow on
// a ManualClock with a FakeHttpClient, a FakeLocalStore and a FakeCredentialStore.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/net/FormCodec.h"
#include "platform/net/Gateway.h"
#include "platform/net/HttpClient.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/LocalStore.h"
#include "services/startup/StartupFlow.h"

namespace services::testing {

class FakeScene : public StartupScene {
public:
    void startActionSoon(int periodMs) override { startActionMs = periodMs; }
    void stopStartAction() override { startActionMs = 0; }
    void stopResize() override { ++stopResizeCalls; }
    void addthread(const std::string& method, const platform::Value& args) override;
    void showLoading() override { loading = true; }
    // As in the scene: the overlay goes on the next run of the deferred queue.
    void hideLoading() override { addthread(kHideStep, platform::Value()); }
    bool loadingShown() const override { return loading; }
    std::string statusText() const override { return status; }
    void setStatus(const std::string& html) override { status = html; }
    void showExitButton() override { ++exitShown; }
    void addInformationWin(const app::informationMessage& m) override { info.push_back(m); infoOpen = true; }
    void closeInformationWin() override { infoOpen = false; }
    void cleanVars() override { ++cleanVarsCalls; }
    void cleanWindows() override { ++cleanWindowsCalls; infoOpen = false; }
    void closeLobbyAndTable() override { ++closeConnections; }
    bool gameViewShown() const override { return gameView; }
    bool tableOrRoomsShown() const override { return tableOrRooms; }
    void showPrizeNotice(double amount, const std::string& text) override { prizes.push_back({amount, text}); }
    void raiseTopLayers() override {}
    void raiseOverlayAndExit() override {}

    // Runs the pending deferred calls once, as one frame pass would.
    void frame();

    static constexpr const char* kHideStep = "(hide loading)";
    StartupFlow* flow = nullptr;
    int startActionMs = 0;  // 0: stopped
    int stopResizeCalls = 0, exitShown = 0, cleanVarsCalls = 0, cleanWindowsCalls = 0, closeConnections = 0;
    bool loading = false, infoOpen = false, gameView = false, tableOrRooms = false;
    std::string status;
    std::vector<app::informationMessage> info;
    std::vector<std::pair<double, std::string>> prizes;
    std::vector<std::pair<std::string, platform::Value>> pending;  // one per method, in queue order
};

class FakeMenu : public MainMenuPort {
public:
    bool shown() const override { return present; }
    bool visibleNow() const override { return present && visible; }
    bool onScene() const override { return present; }
    void remove() override { present = false; ++removed; }
    void hide() override { visible = false; }
    void show() override { visible = true; }
    void showRewardUnavailable() override {}
    explicit FakeMenu(const app::SceneState* state = nullptr) : state_(state) {}
    void build(const platform::Value&) override {
        present = true;
        visible = true;
        ++builds;
        bar1 = state_->identity.username;
        credits = state_->balances.credits;
    }
    void refresh(const platform::Value&) override { ++refreshes; }
    bool noticeHidden() const override { return notice_hidden; }
    void pressBonus() override { ++bonusPresses; }

    bool present = false, visible = false, notice_hidden = true;
    int builds = 0, refreshes = 0, removed = 0, bonusPresses = 0;
    std::string bar1;
    double credits = 0;

private:
    const app::SceneState* state_;
};

// The profile page and the account windows.
class FakeWindows : public ProfilePort, public AccountPort {
public:
    void loadProfilPage() override { ++profilePages; }
    bool profileShown() const override { return false; }
    void refreshProfilePage() override {}
    void addLoginWin(const std::string& firstLine) override { loginLines.push_back(firstLine); }
    void addEmailWin() override { ++emailWins; }
    int profilePages = 0, emailWins = 0;
    std::vector<std::string> loginLines;
};

class FakeOnline : public OnlinePort {
public:
    void pushInit() override { ++pushInits; }
    void initInfoReclama() override { ++infoReclamaInits; }
    void reloadInventory() override { ++inventoryReloads; }
    void setAlias(const std::string& u, double c, const std::string& l) override { alias = {u, c, l}; ++aliases; }
    void StoreKitExample() override { ++billingStarts; }
    void showBanner() override { ++interstitials; }
    struct Alias {
        std::string username;
        double credits = 0;
        std::string limba;
    } alias;
    int pushInits = 0, infoReclamaInits = 0, aliases = 0, billingStarts = 0, interstitials = 0, inventoryReloads = 0;
};

// A start-up reply: a good one by default, with `texts` texts "t<i>".
platform::FormPairs goodReply(int texts = 300);
// `pairs` with the value of `name` replaced or added; an empty value in `drop` removes it.
platform::FormPairs with(platform::FormPairs pairs, const std::string& name, const std::string& value);
platform::FormPairs without(platform::FormPairs pairs, const std::string& name);
std::string encodeReply(const platform::FormPairs& pairs);

class StartupTest : public ::testing::Test {
protected:
    StartupTest();

    // A new flow over the same stores, as a new run of the client would make it.
    void newRun();
    // The fields of the last request (decoded from its body).
    std::map<std::string, std::string> lastRequest() const;
    std::map<std::string, std::string> requestFields(std::size_t index) const;
    // Answers the oldest open request with the reply and runs the next frame.
    void answer(const platform::FormPairs& reply);
    // Brings a first launch to the handled first reply (sign-in, request, reply).
    void launchAndAnswer(const platform::FormPairs& reply);
    // Fires the start action as its timer would.
    void fire() { flow->startActionF(); }

    platform::ManualClock clock{0, 1.7e12};
    platform::FakeHttpClient http;
    platform::Gateway gateway{http, std::string("services.test")};
    platform::FakeLocalStore store;
    platform::FakeCredentialStore credentials;
    // A guest is "play1a2b3c4d" with the password "1a2b3c4d": the name the good reply gives.
    RandomBytes random = [drawn = std::make_shared<std::size_t>(0)](std::uint8_t* out, std::size_t count) {
        static const std::uint8_t pairs[] = {1, 0, 2, 1, 3, 2, 4, 3};
        for (std::size_t i = 0; i < count; ++i) out[i] = pairs[(*drawn)++ % sizeof pairs];
        return true;
    };
    std::shared_ptr<platform::StoredObject> shO;
    FakeScene scene;
    FakeMenu menu;
    FakeWindows windows;
    FakeOnline online;
    app::AppConfig config;
    // The scene's session state and the root's start-action fields, new for every run.
    std::unique_ptr<app::SceneState> state;
    std::unique_ptr<app::StartActionState> start;
    std::unique_ptr<StartupFlow> flow;
};

}  // namespace services::testing
