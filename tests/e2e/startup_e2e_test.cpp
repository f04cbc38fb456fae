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
#include "app/notices/WinNotice.h"
#include "e2e/support/ClientFixture.h"
#include "lobby/main_menu/MainMenu.h"
#include "platform/display/TextField.h"
#include "services/FormatNumar.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

class StartupE2ETest : public ClientFixture {
protected:
    // The menu as the player sees it once the first day's bonus notice is dismissed.
    void menuScreenshot(const std::string& name) {
        if (scene().windows.wn.shown()) scene().windows.wn->b1->press();
        runUntil([] { return false; }, 1500ms);
        EXPECT_FALSE(scene().windows.wn.shown());
        screenshot(name);
    }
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
    auto& menu = *client->mainMenu().firstwin.get();
    EXPECT_EQ(menu.label("bar1"), request->text("cod"));
    EXPECT_EQ(scene().identity.username, request->text("cod"));
    const double credits = scene().balances.credits;
    EXPECT_GT(credits, 0.1) << "the balance of the reply";
    EXPECT_EQ(menu.label("bar2").rfind(scene().lists.langs[234] + ": ", 0), 0u);
    // The counter runs to the balance of the reply.
    ASSERT_TRUE(runUntil([&] { return scene().balances.creditsBefore == credits; }, 20s));
    runtime->runFrame();
    EXPECT_EQ(menu.label("bar2"), scene().lists.langs[234] + ": " +
                                      services::formatNumar(platform::numberToText(credits)));
    EXPECT_EQ(status(), "");
    menuScreenshot("main-menu-en.png");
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
    EXPECT_EQ(client->mainMenu().firstwin.get()->label("bar1"), name);
    std::optional<platform::Value> refresh;
    ASSERT_TRUE(runUntil([&] { return (refresh = waitForRequest("/gatewaypoker.php", 1ms)).has_value(); }, 5s));
    EXPECT_EQ(refresh->text("cod"), name);
    EXPECT_EQ(refresh->text("userNou"), "0");
    EXPECT_EQ(refresh->text("infoReclama").rfind("#init@", 0), 0u) << "a new run sends the log kept by the last";
    auto menuBefore = client->mainMenu().firstwin.get();
    // The refresh is handled in refresh mode: the menu stays the same window.
    ASSERT_TRUE(runUntil([&] { return scene().navigation.NEXT_STEP.empty() && scene().flags.GOTDATA; }, 5s));
    runUntil([] { return false; }, 1s);
    EXPECT_EQ(client->mainMenu().firstwin.get(), menuBefore);
}

TEST_F(StartupE2ETest, InRomanianTheMenuShowsTheTextsOfThatLanguage) {
    store.preset("tolvarinec2", platform::Value::object({{"limba2", "ro"}}));
    launch();
    ASSERT_TRUE(runUntil([&] { return menuShown(); }, 20s)) << status();
    auto request = waitForRequest("/gatewaypoker.php", 1s);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->text("lang"), "ro");
    EXPECT_EQ(client->mainMenu().firstwin.get()->logoFace(), 1);
    menuScreenshot("main-menu-ro.png");
}

TEST_F(StartupE2ETest, WithTheGatewayDownTheStatusLineThenTheInformationWindowAndOkRestartsIntoTheMenu) {
    ASSERT_TRUE(control().loadScenario(R"({"listeners": {"gateway": "refuse"}})")) << control().lastError();
    launch();
    ASSERT_TRUE(runUntil([&] { return status() == app::kNoServersText; }, 15s)) << status();
    EXPECT_FALSE(menuShown());
    EXPECT_TRUE(scene().uexit->visible());
    // The retries go on every 5 s; from the fourth request the information window offers "OK".
    auto& windows = scene().windows;
    ASSERT_TRUE(runUntil([&] { return windows.informationWin && windows.informationWin->onStage(); }, 30s));
    auto info = windows.informationWin.get();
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
