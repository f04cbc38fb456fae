// The start-up against the test peer, with the whole client headless in this process: a first
// launch reaches the main menu with the name and balance of the reply, a second launch
// replays the stored reply at once and then refreshes, and with the gateway down the status
// line tells so until the peer is back and the restart reaches the main menu.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/AppRoot.h"
#include "app/Scene.h"
#include "app/SceneServices.h"
#include "app/NavigationHooks.h"
#include "app/notices/RateWindow.h"
#include "e2e/support/PeerFixture.h"
#include "lobby/startup/ClientStartup.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "platform/device/DesktopDeviceServices.h"
#include "platform/display/TextField.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/standins/Vibrator.h"
#include "services/FormatNumar.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

class StartupE2ETest : public PeerFixture {
protected:
    // One run of the client over the stores of this test (a new run forgets what was open).
    void launch() {
        root.reset();
        startup.reset();
        store.restart();
        std::string error;
        auto loaded = platform::Settings::loadFile(clientSettingsFile(), &error);
        ASSERT_TRUE(loaded) << error;
        settings = std::make_unique<platform::Settings>(std::move(*loaded));
        platform::Runtime::Options options;
        options.headless = true;
        runtime = std::make_unique<platform::Runtime>(options, clock);
        device = std::make_unique<platform::DesktopDeviceServices>(platform::ScreenSize{1088, 640}, *settings, clock);
        auto http = std::make_shared<platform::CurlHttpClient>(platform::CurlHttpClient::optionsFrom(*settings));
        runtime->addPoller([http] { http->poll(); });
        startup = lobby::ClientStartup::create(http);
        app::AppEnvironment env{runtime->timers(), clock, *settings, *device, vibrator, store, credentials, {}};
        app::AppHooks hooks;
        app::installNavigationHooks(hooks);
        auto services = app::SceneServices::install(hooks, {});
        app::useSceneServices(hooks, *services);
        startup->install(hooks, env);
        root = app::AppRoot::create(env, std::move(hooks));
        runtime->stage().addChild(root);
        root->start();
        startup->attach(root, services);
    }

    bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
        auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            runtime->runFrame();
            if (condition()) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    bool menuShown() const { return startup->menu() && startup->menu()->shown(); }
    std::string status() const {
        auto& s = *root->scena();
        return s.statInfo ? s.statInfo->text() : "";
    }
    void screenshot(const std::string& name) {
        std::filesystem::create_directories(std::string(POKER_BINARY_DIR) + "/screenshots");
        std::string path = std::string(POKER_BINARY_DIR) + "/screenshots/" + name;
        std::string error;
        EXPECT_TRUE(runtime->saveScreenshot(path, &error)) << error;
    }

    platform::SystemClock clock;
    platform::FakeLocalStore store;
    platform::FakeCredentialStore credentials;
    platform::DesktopVibrator vibrator;
    std::unique_ptr<platform::Settings> settings;
    std::unique_ptr<platform::Runtime> runtime;
    std::unique_ptr<platform::DesktopDeviceServices> device;
    std::shared_ptr<lobby::ClientStartup> startup;
    std::shared_ptr<app::AppRoot> root;
};

TEST_F(StartupE2ETest, AFirstLaunchShowsTheMainMenuWithTheNameAndBalanceOfTheReply) {
    launch();
    auto request = [&] {
        std::optional<platform::Value> r;
        runUntil([&] { return (r = waitForRequest("/gatewaypoker.php", 1ms)).has_value(); }, 15s);
        return r;
    }();
    ASSERT_TRUE(request) << peerOutput();
    EXPECT_EQ(request->text("userNou"), "1");
    EXPECT_EQ(request->text("uniqueid"), "nu");
    ASSERT_TRUE(runUntil([&] { return menuShown(); }, 10s)) << status();
    auto& menu = *startup->menu()->firstwin();
    EXPECT_EQ(menu.label("bar1"), request->text("cod"));
    EXPECT_EQ(root->scena()->identity.username, request->text("cod"));
    const double credits = root->scena()->balances.credits;
    EXPECT_GT(credits, 0.1) << "the balance of the reply";
    EXPECT_EQ(menu.label("bar2").rfind(root->scena()->lists.langs[234] + ": ", 0), 0u);
    // The counter runs to the balance of the reply.
    ASSERT_TRUE(runUntil([&] { return root->scena()->balances.creditsBefore == credits; }, 20s));
    runtime->runFrame();
    EXPECT_EQ(menu.label("bar2"), root->scena()->lists.langs[234] + ": " +
                                      services::formatNumar(platform::numberToText(credits)));
    EXPECT_EQ(status(), "");
    screenshot("main-menu-en.png");
}

TEST_F(StartupE2ETest, ASecondLaunchReplaysTheStoredReplyAtOnceThenRefreshes) {
    launch();
    ASSERT_TRUE(runUntil([&] { return menuShown(); }, 20s)) << status() << peerOutput();
    auto first = waitForRequest("/gatewaypoker.php", 1s);
    ASSERT_TRUE(first);
    const std::string name = first->text("cod");

    launch();
    // The menu is built from the stored reply before any reply to this run's request.
    ASSERT_TRUE(runUntil([&] { return menuShown(); }, 10s));
    EXPECT_EQ(startup->menu()->firstwin()->label("bar1"), name);
    std::optional<platform::Value> refresh;
    ASSERT_TRUE(runUntil([&] { return (refresh = waitForRequest("/gatewaypoker.php", 1ms)).has_value(); }, 5s));
    EXPECT_EQ(refresh->text("cod"), name);
    EXPECT_EQ(refresh->text("userNou"), "0");
    EXPECT_EQ(refresh->text("infoReclama").rfind("#init@", 0), 0u) << "a new run sends the log kept by the last";
    auto menuBefore = startup->menu()->firstwin();
    // The refresh is handled in refresh mode: the menu stays the same window.
    ASSERT_TRUE(runUntil([&] { return root->scena()->navigation.NEXT_STEP.empty() && root->scena()->flags.GOTDATA; }, 5s));
    runUntil([] { return false; }, 1s);
    EXPECT_EQ(startup->menu()->firstwin(), menuBefore);
}

TEST_F(StartupE2ETest, InRomanianTheMenuShowsTheTextsOfThatLanguage) {
    store.preset("tolvarinec2", platform::Value::object({{"limba2", "ro"}}));
    launch();
    ASSERT_TRUE(runUntil([&] { return menuShown(); }, 20s)) << status();
    auto request = waitForRequest("/gatewaypoker.php", 1s);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->text("lang"), "ro");
    EXPECT_EQ(startup->menu()->firstwin()->logoFace(), 1);
    runUntil([] { return false; }, 3s);
    screenshot("main-menu-ro.png");
}

TEST_F(StartupE2ETest, WithTheGatewayDownTheStatusLineThenTheInformationWindowAndOkRestartsIntoTheMenu) {
    ASSERT_TRUE(control().loadScenario(R"({"listeners": {"gateway": "refuse"}})")) << control().lastError();
    launch();
    ASSERT_TRUE(runUntil([&] { return status() == app::kNoServersText; }, 15s)) << status();
    EXPECT_FALSE(menuShown());
    EXPECT_TRUE(root->scena()->uexit->visible());
    // The retries go on every 5 s; from the fourth request the information window offers "OK".
    auto& windows = root->scena()->windows;
    ASSERT_TRUE(runUntil([&] { return windows.informationWin && windows.informationWin->onStage(); }, 30s));
    auto info = std::dynamic_pointer_cast<app::RateWindow>(windows.informationWin);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->txt->text(), app::kNoServersText);
    EXPECT_FALSE(info->b1->visible());
    ASSERT_TRUE(info->b2->visible());
    EXPECT_FALSE(menuShown());
    screenshot("no-servers.png");
    // The peer comes back; "OK" restarts through mobilInit into the main menu.
    ASSERT_TRUE(control().clearScenario());
    info->b2->press();
    ASSERT_TRUE(runUntil([&] { return menuShown(); }, 15s)) << status();
    EXPECT_FALSE(windows.informationWin && windows.informationWin->onStage());
    EXPECT_EQ(status(), "");
}

}  // namespace
}  // namespace e2e
