// The bonus wheel's window on the scene: a tap spins it once toward the scene's sector, the
// hour counts from the spin, and the stop credits the prize at once, shows the prize notice and
// queues one claim, also when the wheel was sent away or every window closed while it turned.
// A headless picture of the wheel mid-spin is written under the build folder (screenshots/).
#include "lobby/wheel/WheelScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/back/BackNavigation.h"
#include "app/notices/WinNotice.h"
#include "app/support/AppFixture.h"
#include "services/remoting/CallQueue.h"
#include "services/support/FakeRemoting.h"

namespace lobby {
namespace {

using platform::Value;

struct WheelWindowTest : apptest::AppFixture {
    void SetUp() override {
        start();
        dropLoadingOverlay();
        for (std::size_t i = 0; i < scene().lists.langs.size(); ++i) scene().lists.langs[i] = "L" + std::to_string(i);
        scene().identity.useru = "77";
        remoting = std::make_unique<services::testing::FakeRemoting>(scene());
        queue = std::make_unique<services::CallQueue>(kit());
        wheel = std::make_unique<WheelScreen>(kit());
        wheel->useQueue(*queue);
        // Every draw asks for its highest value: range 24, drive 99.
        wheel->setDraw([this](int highest) {
            draws.push_back(highest);
            return highest;
        });
    }
    void TearDown() override { wheel.reset(); }

    // Opens the wheel and taps its button; the window stays held by the test.
    std::shared_ptr<WheelWindow> openAndSpin(double allowStopOn) {
        scene().switches.allowStopOn = allowStopOn;
        wheel->addRoata();
        auto w = wheel->roataWin.get();
        frames(30);  // dropped in
        tap(*w->but);
        return w;
    }
    void tap(const platform::DisplayObject& o) {
        auto b = o.getBounds(&runtime.stage());
        runtime.stage().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        runtime.stage().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    }
    // Frames until no spin runs (at most as many as the longest spin takes).
    int framesToStop() {
        for (int n = 1; n <= 600; ++n) {
            frames();
            if (wheel->spinsRunning() == 0) return n;
        }
        return -1;
    }
    std::size_t claimsSent() {
        std::size_t n = 0;
        for (const auto& c : remoting->sent()) n += c.target == "UsersService.consumaBonus";
        return n;
    }

    std::vector<int> draws;
    std::unique_ptr<services::testing::FakeRemoting> remoting;
    std::unique_ptr<services::CallQueue> queue;
    std::unique_ptr<WheelScreen> wheel;
};

TEST_F(WheelWindowTest, ASpinRestsInItsSectorCreditsThePrizeShowsTheNoticeAndQueuesTheClaim) {
    scene().balances.credits = 1000;
    scene().balances.creditsazi = 10;
    scene().balances.bonusTime = 5;
    const double minute = std::floor(clock.epochMs() / 60000);
    auto w = openAndSpin(7);
    EXPECT_EQ(w->sc->text(), "L302");
    ASSERT_TRUE(w->spinning());
    EXPECT_EQ(draws, (std::vector<int>{24, 49})) << "range, then the drive";
    EXPECT_TRUE(w->but->spinning());
    // The hour counts from the spin, before any stop.
    EXPECT_EQ(scene().balances.bonusTime, minute);
    EXPECT_EQ(store.flushed(app::Scene::kStoreName)["bonusTime"], Value(minute));
    EXPECT_EQ(scene().getChildIndex(scene().uexit), scene().numChildren() - 1) << "the back button stays on top";

    tap(*w->but);
    EXPECT_EQ(draws.size(), 2u) << "a second tap spins nothing";
    frames(3);
    EXPECT_GT(w->wheel->rotation(), 0) << "the disc turns";

    ASSERT_GT(framesToStop(), 0);
    EXPECT_GE(w->spin()->angle(), 150);
    EXPECT_LE(w->spin()->angle(), 179);
    EXPECT_EQ(w->wheel->rotation(), w->spin()->angle());
    EXPECT_FALSE(wheel->roataWin) << "the stop takes the wheel away";
    EXPECT_EQ(scene().balances.credits, 101000);
    EXPECT_EQ(scene().balances.creditsazi, 100010);
    auto& notice = scene().windows.wn;
    ASSERT_TRUE(notice.shown());
    EXPECT_EQ(notice->numberu2, 100000);
    EXPECT_EQ(notice->txt->text(), "L254 100000 L13 L255");
    EXPECT_EQ(scene().switches.allowStopOn, 1) << "until the claim's reply";

    ASSERT_EQ(claimsSent(), 1u);
    EXPECT_EQ(remoting->sent().back().record.number("tip"), 7);
    EXPECT_EQ(scene().lists.callsToPHP.size(), 1u) << "queued until the server answers";
}

TEST_F(WheelWindowTest, ASpinSentAwayOrClosedGoesOnUnseenAndClaimsOnce) {
    struct Case {
        const char* what;
        bool closeAll;
    };
    for (const Case c : {Case{"the back key", false}, Case{"all windows closed", true}}) {
        SCOPED_TRACE(c.what);
        const double before = scene().balances.credits;
        const std::size_t claims = claimsSent();
        openAndSpin(11);
        frames(10);
        if (c.closeAll) {
            scene().windows.table.cleanWindows();
        } else {
            app::uExitFrame(scene());
            frames(40);  // slid out
        }
        EXPECT_FALSE(wheel->shown());
        EXPECT_EQ(wheel->spinsRunning(), 1u);
        ASSERT_GT(framesToStop(), 0);
        EXPECT_EQ(scene().balances.credits, before + 2000);
        EXPECT_EQ(claimsSent(), claims + 1);
        frames(20);
        EXPECT_EQ(claimsSent(), claims + 1) << "one claim a spin";
        scene().windows.wn.remove();
    }
}

// The sector stays named until the claim's reply: a wheel opened again (a rewarded advert opens
// it directly) while a sent-away spin still turns must not pay the same spin a second time.
TEST_F(WheelWindowTest, AWheelOpenedAgainWhileASpinTurnsUnseenPaysNoSecondPrize) {
    const double before = scene().balances.credits;
    openAndSpin(7);
    frames(10);
    app::uExitFrame(scene());
    frames(40);  // slid out, still turning
    ASSERT_EQ(wheel->spinsRunning(), 1u);
    wheel->addRoata();
    if (auto again = wheel->roataWin.get(); again && wheel->roataWin.shown()) {
        frames(30);
        tap(*again->but);
    }
    for (int n = 0; n < 1200 && wheel->spinsRunning() > 0; ++n) frames();
    EXPECT_EQ(wheel->spinsRunning(), 0u);
    EXPECT_EQ(scene().balances.credits, before + 100000);
    EXPECT_EQ(claimsSent(), 1u);
}

TEST_F(WheelWindowTest, AStateThatNamesNoSectorSpinsNothing) {
    for (double state : {0.0, 13.0, -1.0}) {
        SCOPED_TRACE(state);
        auto w = openAndSpin(state);
        EXPECT_FALSE(w->spinning());
        EXPECT_TRUE(draws.empty());
        EXPECT_EQ(wheel->spinsRunning(), 0u);
        frames(40);
        EXPECT_FALSE(wheel->shown()) << "the wheel goes";
        EXPECT_EQ(claimsSent(), 0u);
        wheel->roataWin.remove();
    }
}

TEST_F(WheelWindowTest, ScreenshotMidSpin) {
    auto w = openAndSpin(4);
    frames(40);
    ASSERT_TRUE(w->spinning());
    std::filesystem::create_directories(POKER_BINARY_DIR "/screenshots");
    std::string error;
    runtime.renderToImage();
    ASSERT_TRUE(runtime.saveScreenshot(POKER_BINARY_DIR "/screenshots/bonus-wheel-spinning.png", &error)) << error;
    EXPECT_EQ(apptest::unknownGlyphs(*w), 0);
}

}  // namespace
}  // namespace lobby
