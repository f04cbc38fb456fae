/*
 * Runs the scene's services inside a full app fixture with a clock and frames moved by hand.
 * Tweens, window drop-ins and overlay removal advance with frames, the background exit depends on
 * timers, and cleanVars acts at once. The last test also renders the scene to images to check the
 * overlay and a window that has dropped in.
 */
#include "app/SceneServices.h"

#include <gtest/gtest.h>

#include "app/support/AppFixture.h"
#include "app/windows/LoadingWindow.h"
#include "app/ui/Button.h"
#include "app/ui/Label.h"
#include "app/ui/Panel.h"
#include "platform/render/TextLayout.h"

namespace app {
namespace {

struct ServicesFixture : apptest::AppFixture {
    void SetUp() override {
        // Set before start(), so that the scene is built with this host in place.
        settings.set("mediaHost", "media.test");
        start();
    }
    platform::SpritePtr attached(double x = 0, double y = 0) {
        auto s = std::make_shared<platform::Sprite>();
        s->graphics().beginFill(0xFFFFFF);
        s->graphics().drawRect(0, 0, 10, 10);
        s->setPosition(x, y);
        scene().addChild(s);
        return s;
    }
    SceneServices& services() { return scene().services(); }
};

TEST_F(ServicesFixture, TweensTakeTwoStepsAFrameInTheForegroundAndOneInTheBackground) {
    auto chip = attached();
    // One step moves the chip 30 pixels. A foreground frame takes two, from 0 to 60; the
    // background frame takes one, to 90; the next foreground frame reaches 150.
    services().tweens().newFrameTarget(chip, 0, 600, 0, false);
    frames(1);
    EXPECT_EQ(chip->x(), 60);
    runtime.stage().deactivate();
    frames(1);
    EXPECT_EQ(chip->x(), 90);
    runtime.stage().activate();
    frames(1);
    EXPECT_EQ(chip->x(), 150);
}

TEST_F(ServicesFixture, DropInRunsOneStepAFrameAndWaitsInTheBackground) {
    auto w = attached(100, 50);
    // The position at this moment is the home the window returns to; the drop starts far above it.
    scene().animateWindow(w);
    frames(3);
    double y = w->y();
    EXPECT_LT(y, -300);
    // Unlike the tweens, the drop stands still in the background, so five frames must not change
    // y.
    runtime.stage().deactivate();
    frames(5);
    EXPECT_EQ(w->y(), y);
    runtime.stage().activate();
    int n = 0;
    // The limit of 40 keeps the test from hanging if the drop never ends.
    while (scene().windowAnimator().droppingIn() && n < 40) {
        frames(1);
        ++n;
    }
    EXPECT_LE(n, 22);
    EXPECT_EQ(w->y(), 50);
    EXPECT_EQ(w->x(), 100);
}

TEST_F(ServicesFixture, StartUpShowsTheOverlayAndTheFirstHideStoresFirstEverRun) {
    auto loading = scene().windows.loading.get();
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->parentRaw(), &scene());
    // The exit button must stay the topmost child, or the overlay would cover it.
    EXPECT_EQ(scene().getChildIndex(scene().uexit), scene().numChildren() - 1);
    // Hiding only queues the removal, so a second call in the same frame changes nothing and the
    // overlay stays attached until the next pass.
    scene().hideLoading();
    scene().hideLoading();
    EXPECT_EQ(loading->parentRaw(), &scene());
    frames(1);
    EXPECT_EQ(loading->parentRaw(), nullptr);
    EXPECT_FALSE(scene().windows.loading);
    EXPECT_FALSE(scene().flags.firstEverRun);
    EXPECT_EQ(store.flushed("tolvarinec2")["firstEverRun"], platform::Value(false));
}

// The queued removal wins over the later show: the pass clears whatever overlay it finds.
TEST_F(ServicesFixture, ShowAfterAQueuedHideLeavesNoOverlayAfterTheNextPass) {
    scene().hideLoading();
    scene().showLoading();
    frames(1);
    EXPECT_FALSE(scene().windows.loading);
    // An empty slot alone proves little, since an overlay could still be attached to the scene
    // without it.
    for (const auto& child : scene().children()) EXPECT_FALSE(std::dynamic_pointer_cast<LoadingWindow>(child));
}

TEST_F(ServicesFixture, FiveMinutesInTheBackgroundAskTheDeviceToExit) {
    frames(40);
    runtime.stage().deactivate();
    // The limit lies between 299 and 301 seconds, so the first check must find no exit request and
    // the second must find one.
    clock.advance(299'000);
    runtime.timers().runDue();
    EXPECT_FALSE(device.exitRequested());
    clock.advance(2000);
    runtime.timers().runDue();
    EXPECT_TRUE(device.exitRequested());
}

TEST_F(ServicesFixture, CleanVarsResetsTheVisitAndKeepsTheTournamentConnection) {
    auto connection = [this](const char* name) {
        auto c = std::make_shared<apptest::FakeConnection>(name, clock, runtime.timers());
        c->up();
        return c;
    };
    auto mnc = connection("mnc"), lobby = connection("nc"), tournament = connection("tournc");
    // After cleanVars the table connection must be closed and have no retry armed, or it could
    // reconnect to a table the player has left.
    mnc->retryIn(5000);  // the table's reconnect timer
    mnc->up();
    scene().connections.mnc = mnc;
    scene().connections.nc = lobby;
    scene().connections.tournc = tournament;
    device.setKeepAwake(true);
    scene().flags.thisisTournament = true;
    scene().table.betting.suntInJoc = true;
    // A value other than the default 30, so that the reset can be seen.
    scene().table.betting.originalTimeLimit = 12;
    auto prize = WinNotice::show(kit(), 100, "Daily bonus");
    services().cleanVars();
    EXPECT_FALSE(device.keepAwake());
    EXPECT_FALSE(scene().flags.thisisTournament);
    EXPECT_FALSE(scene().table.betting.suntInJoc);
    EXPECT_TRUE(scene().flags.okfornext);
    EXPECT_EQ(scene().table.betting.originalTimeLimit, 30);
    EXPECT_FALSE(scene().windows.wn->visible());
    // The prize notice is only hidden and keeps its place in the scene.
    EXPECT_EQ(scene().windows.wn->parentRaw(), &scene());
    EXPECT_EQ(mnc->state(), app::RtmpConnection::State::Closed);
    EXPECT_FALSE(mnc->retryArmed());
    EXPECT_EQ(lobby->state(), app::RtmpConnection::State::Closed);
    EXPECT_TRUE(tournament->connected()) << "the tournament connection stays open";
}

// A small window in the house style, dropped in to its home.
std::shared_ptr<Window> testWindow(WindowKit& kit) {
    auto w = std::make_shared<Window>(kit);
    w->setName("testWindow");
    auto panel = ui::makePanel(420, 260);
    w->addChild(panel);
    auto title = ui::makeLabel("Test window", 420, {.size = 24, .bold = true, .align = platform::TextAlign::Center});
    title->setY(20);
    w->addChild(title);
    auto ok = ui::Button::create("OK", 140, 48);
    ok->setPosition(140, 180);
    w->addChild(ok);
    auto close = ui::CloseButton::create();
    close->setPosition(420 - 46, 6);
    w->addChild(close);
    // Centres the 420 by 260 panel on a 1088 by 640 stage: (1088 - 420)/2 = 334 and (640 - 260)/2
    // = 190.
    w->setPosition(334, 190);
    return w;
}

TEST_F(ServicesFixture, ScreenshotsOfTheOverlayAndOfADroppedInWindow) {
    frames(10);
    auto loading = scene().windows.loading.get();
    ASSERT_TRUE(loading);
    // Every character of the loading text must have a glyph in the font.
    EXPECT_EQ(loading->txt()->layout().unknownGlyphs(), 0);
    std::string error;
    // Taken before the hide, because the comparison below needs the same scene with and without
    // the overlay.
    platform::Image withOverlay = runtime.renderToImage();
    ASSERT_TRUE(runtime.saveScreenshot(POKER_BINARY_DIR "/app-loading-overlay.png", &error)) << error;

    scene().hideLoading();
    frames(1);
    platform::Image bare = runtime.renderToImage();
    // The overlay dims the scene: a scene pixel away from the card is darker under it.
    auto luma = [](std::uint32_t p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF); };
    EXPECT_LT(luma(withOverlay.at(100, 500)), luma(bare.at(100, 500)));

    WindowSlot<Window> field{scene().windows.table, {.field = "testWindow"}};
    auto w = kit().open(field, testWindow(kit()), true);
    EXPECT_EQ(w->y(), WindowAnimator::kDropInStartY);
    // More than the 25 frames that the drop-in test above allows, so the window must be home by
    // now.
    frames(30);
    EXPECT_EQ(w->x(), 334);
    EXPECT_EQ(w->y(), 190);
    EXPECT_EQ(scene().getChildIndex(scene().uexit), scene().numChildren() - 1);
    runtime.renderToImage();
    ASSERT_TRUE(runtime.saveScreenshot(POKER_BINARY_DIR "/app-window-dropped-in.png", &error)) << error;
}

}  // namespace
}  // namespace app
