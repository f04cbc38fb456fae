#include "app/SceneServices.h"

#include <gtest/gtest.h>

#include "app/LoadingWindow.h"
#include "app/support/AppFixture.h"
#include "app/ui/Button.h"
#include "app/ui/Label.h"
#include "app/ui/Panel.h"
#include "platform/render/TextLayout.h"

namespace app {
namespace {

// The players outlive the client that plays on them (a base is destroyed after the fixture).
struct Players {
    platform::FakeSpritePlayer sprite;
    platform::FakeSoundPlayer files;
};

struct ServicesFixture : Players, apptest::AppFixture {
    void SetUp() override {
        settings.set("mediaHost", "media.test");
        services = SceneServices::install(hooks, {.sprite = &sprite, .files = &files, .assetDir = ""});
        hooks.scene.methods["uExitFrame"] = [this](Scene&, const platform::Value&) { ++backs; };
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
    std::shared_ptr<SceneServices> services;
    int backs = 0;
};

TEST_F(ServicesFixture, TweensTakeTwoStepsAFrameInTheForegroundAndOneInTheBackground) {
    auto chip = attached();
    services->tweens().newFrameTarget(chip, 0, 600, 0, false);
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
    services->animateWindow(w);
    frames(3);
    double y = w->y();
    EXPECT_LT(y, -300);
    runtime.stage().deactivate();
    frames(5);
    EXPECT_EQ(w->y(), y);
    runtime.stage().activate();
    int n = 0;
    while (services->windows().droppingIn() && n < 40) {
        frames(1);
        ++n;
    }
    EXPECT_LE(n, 22);
    EXPECT_EQ(w->y(), 50);
    EXPECT_EQ(w->x(), 100);
}

TEST_F(ServicesFixture, StartUpShowsTheOverlayAndTheFirstHideStoresFirstEverRun) {
    auto loading = std::dynamic_pointer_cast<LoadingWindow>(scene().windows.loading);
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->parentRaw(), &scene());
    EXPECT_EQ(scene().getChildIndex(scene().uexit), scene().numChildren() - 1);
    scene().hideLoading();
    scene().hideLoading();
    EXPECT_EQ(loading->parentRaw(), &scene());
    frames(1);
    EXPECT_EQ(loading->parentRaw(), nullptr);
    EXPECT_EQ(scene().windows.loading, nullptr);
    EXPECT_FALSE(scene().flags.firstEverRun);
    EXPECT_EQ(store.flushed("tolvarinec2")["firstEverRun"], platform::Value(false));
}

TEST_F(ServicesFixture, ShowAfterAQueuedHideLeavesNoOverlayAfterTheNextPass) {
    scene().hideLoading();
    scene().showLoading();
    frames(1);
    EXPECT_EQ(scene().windows.loading, nullptr);
    for (const auto& child : scene().children()) EXPECT_FALSE(std::dynamic_pointer_cast<LoadingWindow>(child));
}

TEST_F(ServicesFixture, BackKeyRunsTheBackNavigationAwayFromTheMainMenu) {
    runtime.stage().keyDown(platform::keys::kEscape);
    EXPECT_EQ(backs, 1);
    scene().windows.firstwin = attached();
    runtime.stage().keyDown(platform::keys::kEscape);
    EXPECT_EQ(backs, 1);
}

TEST_F(ServicesFixture, FiveMinutesInTheBackgroundAskTheDeviceToExit) {
    frames(40);
    runtime.stage().deactivate();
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
    auto table = connection("mnc"), lobby = connection("nc"), tournament = connection("tournc");
    table->retryIn(5000);  // the table's reconnect timer
    table->up();
    scene().connections.mnc = table;
    scene().connections.nc = lobby;
    scene().connections.tournc = tournament;
    device.setKeepAwake(true);
    scene().flags.thisisTournament = true;
    scene().flags.suntInJoc = true;
    scene().table.originalTimeLimit = 12;
    scene().windows.wn = attached();
    scene().invoke("cleanVars", platform::Value());
    EXPECT_FALSE(device.keepAwake());
    EXPECT_FALSE(scene().flags.thisisTournament);
    EXPECT_FALSE(scene().flags.suntInJoc);
    EXPECT_TRUE(scene().flags.okfornext);
    EXPECT_EQ(scene().table.originalTimeLimit, 30);
    EXPECT_FALSE(scene().windows.wn->visible());
    EXPECT_EQ(scene().windows.wn->parentRaw(), &scene());
    EXPECT_EQ(table->state(), app::RtmpConnection::State::Closed);
    EXPECT_FALSE(table->retryArmed());
    EXPECT_EQ(lobby->state(), app::RtmpConnection::State::Closed);
    EXPECT_TRUE(tournament->connected()) << "the tournament connection stays open";
}

TEST_F(ServicesFixture, CleanWindowsClosesTheScenesFields) {
    scene().windows.firstwin = attached();
    scene().windows.camereWin = attached();
    auto first = scene().windows.firstwin;
    scene().invoke("cleanWindows", platform::Value());
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(scene().windows.firstwin, nullptr);
    EXPECT_EQ(scene().windows.camereWin, nullptr);
    EXPECT_NE(scene().windows.loading, nullptr);  // the overlay is left alone
}

// A small window in the house style, dropped in to its home.
std::shared_ptr<WindowBase> testWindow() {
    auto w = std::make_shared<WindowBase>();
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
    w->setPosition(334, 190);
    return w;
}

TEST_F(ServicesFixture, ScreenshotsOfTheOverlayAndOfADroppedInWindow) {
    frames(10);
    auto loading = std::dynamic_pointer_cast<LoadingWindow>(scene().windows.loading);
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->txt()->layout().unknownGlyphs(), 0);
    std::string error;
    platform::Image withOverlay = runtime.renderToImage();
    ASSERT_TRUE(runtime.saveScreenshot(POKER_BINARY_DIR "/app-loading-overlay.png", &error)) << error;

    scene().hideLoading();
    frames(1);
    platform::Image bare = runtime.renderToImage();
    // The overlay dims the scene: a scene pixel away from the card is darker under it.
    auto luma = [](std::uint32_t p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF); };
    EXPECT_LT(luma(withOverlay.at(100, 500)), luma(bare.at(100, 500)));

    platform::DisplayObjectPtr field;
    auto w = testWindow();
    services->openWindow(field, w, true);
    EXPECT_EQ(w->y(), WindowAnimator::kDropInStartY);
    frames(30);
    EXPECT_EQ(w->x(), 334);
    EXPECT_EQ(w->y(), 190);
    EXPECT_EQ(scene().getChildIndex(scene().uexit), scene().numChildren() - 1);
    runtime.renderToImage();
    ASSERT_TRUE(runtime.saveScreenshot(POKER_BINARY_DIR "/app-window-dropped-in.png", &error)) << error;
}

}  // namespace
}  // namespace app
