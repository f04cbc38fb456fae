// The start-up wired into a headless client on the manual clock: the start action reaches the
// request, the reply fills the scene's own fields and builds the menu on the scene, and state
// that other parts of the client set on the scene steers the next start.
#include <gtest/gtest.h>

#include "app/AppRoot.h"
#include "app/Scene.h"
#include "app/SceneServices.h"
#include "app/NavigationHooks.h"
#include "app/notices/RateWindow.h"
#include "lobby/startup/ClientStartup.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "platform/device/FakeDeviceServices.h"
#include "platform/display/TextField.h"
#include "platform/net/FormCodec.h"
#include "platform/standins/Vibrator.h"

namespace lobby {
namespace {

// Builds the app root with the start-up hooked in, and plays the server by answering the requests
// that the fake HTTP client holds open. Members are destroyed in reverse order, so the root goes
// first and the clock, which the runtime is built on, goes last. Keep new members in an order that
// respects this.
class ClientStartupTest : public ::testing::Test {
protected:
    ClientStartupTest() {
        settings = platform::Settings::parse(
            "servicesHost = services.test\nsiteHost = site.test\ndefaultGameHost = game.test\n"
            "hostLetterTable = qwzrtxmpvk\nbannerLinkCodes = aa,bb,cc,dd\n");
        startup = ClientStartup::create(http);
        app::AppEnvironment env{runtime.timers(), clock, settings, device, vibrator, store, credentials, {}};
        // The navigation, the scene services and the start-up each add to the same hooks, which
        // are then moved into the root. Anything installed after that move would not reach the
        // root.
        app::AppHooks hooks;
        app::installNavigationHooks(hooks);
        auto services = app::SceneServices::install(hooks, {});
        app::useSceneServices(hooks, *services);
        startup->install(hooks, env);
        root = app::AppRoot::create(env, std::move(hooks));
        runtime.stage().addChild(root);
        root->start();
        // Attaching needs the finished root, so it cannot be done together with install above.
        startup->attach(root, services);
    }
    app::Scene& scene() { return *root->scena(); }
    void steps(std::int64_t ms) {
        // Runs one frame for each 33 ms begun, so the time is rounded up: steps(100) runs four
        // frames, at 0, 33, 66 and 99.
        for (std::int64_t t = 0; t < ms; t += 33) runtime.step();
    }
    std::string reply(const std::string& credits) {
        platform::FormPairs p{{"errortxt", "ok"}, {"langLength", "300"}};
        // Each text carries its own index, so a label such as "T234: 4.200" shows which entry of
        // the language list it was built from. The count in langLength has to match this loop.
        for (int i = 0; i < 300; ++i) p.emplace_back("langInfo" + std::to_string(i), "T" + std::to_string(i));
        p.insert(p.end(), {{"username", "play1a2b3c4d"}, {"parola", "9z8y7x6w"}, {"credits", credits},
                           {"creditsazi", "10"}, {"bb", "0"}, {"userid", "5"}, {"ndd2", "1"}, {"ndd", "qwmk0k0kq"}});
        return platform::form::encode(p);
    }

    platform::ManualClock clock{0, 1.7e12};
    platform::Runtime runtime{platform::Runtime::Options{}, clock};
    platform::Settings settings;
    platform::FakeDeviceServices device;
    platform::DesktopVibrator vibrator;
    platform::FakeLocalStore store;
    platform::FakeCredentialStore credentials;
    std::shared_ptr<platform::FakeHttpClient> http = std::make_shared<platform::FakeHttpClient>();
    std::shared_ptr<ClientStartup> startup;
    std::shared_ptr<app::AppRoot> root;
};

TEST_F(ClientStartupTest, TheReplyFillsTheScenesFieldsAndPutsTheMenuOnTheScene) {
    // The first wait is long enough to pick up the login but not to send anything. The request
    // goes out only during the second wait.
    steps(3100);
    EXPECT_TRUE(root->startState.gotLogin);
    EXPECT_TRUE(http->sent().empty());
    steps(3100);
    ASSERT_EQ(http->open().size(), 1u);
    EXPECT_EQ(scene().navigation.NEXT_STEP, "mobilinit");
    ASSERT_TRUE(http->respondBody(200, reply("4200")));
    steps(100);
    EXPECT_TRUE(scene().flags.GOTDATA);
    EXPECT_EQ(scene().identity.username, "play1a2b3c4d");
    EXPECT_EQ(scene().identity.pass2, "9z8y7x6w");
    EXPECT_EQ(scene().balances.credits, 4200);
    EXPECT_EQ(scene().lists.langs[14], "T14");
    EXPECT_EQ(scene().navigation.NEXT_STEP, "");
    EXPECT_EQ(root->startState.startRetrys, 0);
    EXPECT_EQ(scene().switches.rtmpHost, "127.0.0.1");
    ASSERT_TRUE(scene().windows.firstwin);
    EXPECT_TRUE(scene().windows.firstwin->onStage());
    EXPECT_EQ(scene().windows.firstwin->parent(), root->scena());
    EXPECT_EQ(scene().statInfo->text(), "");
    // The counter steps the scene's shown balance up to the balance.
    steps(8000);
    // The balance itself is set as soon as the reply is read, while the shown one climbs frame by
    // frame. That is why this check needs the long run of frames and the check of credits above
    // does not.
    EXPECT_EQ(scene().balances.creditsBefore, 4200);
    EXPECT_EQ(startup->menu()->firstwin()->label("bar2"), "T234: 4.200");
    // The menu dropped in to its place.
    EXPECT_EQ(scene().windows.firstwin->y(), 0);
}

TEST_F(ClientStartupTest, StateSetOnTheSceneSteersTheNextStart) {
    steps(6200);
    ASSERT_TRUE(http->respondBody(200, reply("4200")));
    steps(100);
    ASSERT_TRUE(scene().flags.GOTDATA);
    // An account change elsewhere asks for a fresh reply and the profile page.
    scene().navigation.pageIsWating = "profil";
    // Moves the time on by 11 seconds without running a frame, so the state set above is still
    // untouched when the start is called.
    clock.advance(11000);
    // The start is called by its name through the scene, not on the start-up object. With a page
    // waiting it must drop the old data and ask again, which the open request below confirms.
    scene().invoke("mobilInit", platform::Value());
    EXPECT_FALSE(scene().windows.firstwin && scene().windows.firstwin->onStage()) << "no replay for the profile";
    EXPECT_FALSE(scene().flags.GOTDATA);
    steps(100);
    ASSERT_EQ(http->open().size(), 1u);
    ASSERT_TRUE(http->respondBody(200, reply("5000")));
    steps(100);
    EXPECT_EQ(scene().navigation.pageIsWating, "");
    EXPECT_EQ(scene().balances.credits, 5000);
}

TEST_F(ClientStartupTest, TheMenusNoticeIsTheScenesRateWindowWithTheRatePrompt) {
    // Both counters are stored before the first frame runs, so the start finds 50 games played
    // against a threshold of 20.
    scene().shO->data.set("jocuri", 50);
    scene().shO->data.set("jocuriRateNr", 20);
    steps(6200);
    std::string body = reply("4200");
    // 13 is the length of "creditsazi=10", so only this value changes in the encoded body. If the
    // text were not found, replace would throw and the test would fail here.
    body.replace(body.find("creditsazi=10"), 13, "creditsazi=6000");
    ASSERT_TRUE(http->respondBody(200, body));
    steps(100);
    auto menu = startup->menu()->firstwin();
    ASSERT_TRUE(menu);
    auto notice = menu->noticeWindow();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(menu->noticeShown());
    EXPECT_EQ(notice->txt->text(), "T120");
    notice->b2->press();  // later: the threshold moves on by 50
    EXPECT_FALSE(menu->noticeShown());
    // The stored threshold 20 plus 50 gives 70.
    EXPECT_EQ(scene().balances.jocuriRateNr, 70);
}

TEST_F(ClientStartupTest, TheStatusLineOpensOnlyHttpsLinks) {
    // Only the first address may reach the device. The plain http one names the same host, so the
    // scheme alone decides, and the three others are dropped without opening anything.
    for (const char* url : {"https://site.test/news", "http://site.test/x", "file:///etc/passwd", "event:x"}) {
        platform::Event e(platform::events::kLink, true);
        e.text = url;
        scene().statInfo->dispatchEvent(e);
    }
    ASSERT_EQ(device.openedLinks().size(), 1u);
    EXPECT_EQ(device.openedLinks()[0], "https://site.test/news");
}

}  // namespace
}  // namespace lobby
