// The root's start-up and screen fitting: the fitted scene for typical screens, the margins,
// the end of fitting, and the start action moved by resizes.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "app/ScreenFit.h"
#include "app/support/AppFixture.h"

using namespace apptest;

namespace {

// Compares fitScreen with values worked out by hand for a design of 1088 x 640, on screens
// narrower than, wider than and equal to its 1.7 ratio.
TEST(ScreenFit, FitsTheDesignToTheScreen) {
    struct Case {
        double w, h;
        double scale, offSetX, offSetY, sceneX, sceneY;
    };
    // 1280 x 800 has ratio 1.6, so the width sets the scale, 1280 / 1088. The height then holds
    // 800 / scale = 680 design units, 40 more than needed, which gives offSetY 20. 1920 x 1080 has
    // ratio 1.78, so the height sets it: 1080 / 640 = 1.6875, with (1137.78 - 1088) / 2 = 24.89
    // left at each side.
    const Case cases[] = {
        {1280, 800, 1280.0 / 1088, 0, 20, -96, (640 - 640 * 1280.0 / 1088) / 2},
        {1920, 1080, 1.6875, (1920 / 1.6875 - 1088) / 2, 0, (1088 - 1088 * 1.6875) / 2, -220},
        {1088, 640, 1, 0, 0, 0, 0},  // exactly 1.7: the first branch
        {800, 1280, 1280.0 / 1088, 0, 20, -96, (640 - 640 * 1280.0 / 1088) / 2},  // portrait report
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        app::ScreenFitInput in;
        in.RealWidth = c.w;
        in.RealHeight = c.h;
        auto out = app::fitScreen(in);
        EXPECT_NEAR(out.scale, c.scale, 1e-9);
        EXPECT_NEAR(out.offSetX, c.offSetX, 1e-9);
        EXPECT_NEAR(out.offSetY, c.offSetY, 1e-9);
        EXPECT_NEAR(out.sceneX, c.sceneX, 1e-9);
        EXPECT_NEAR(out.sceneY, c.sceneY, 1e-9);
        // The longer side counts as the width, which is why the portrait case expects the same
        // numbers as 1280 x 800.
        EXPECT_EQ(out.resolutionY, std::max(c.w, c.h));
        // Stops the test here when either value is missing, since both optionals are read without
        // a check afterwards.
        ASSERT_TRUE(out.backWidth && out.backHeight);
        EXPECT_EQ(*out.backWidth, std::max(c.w, c.h));
        // Centres the background on the design's width: for 1280 this is -(1280 - 1088) / 2 = -96.
        EXPECT_EQ(*out.backX, -(std::max(c.w, c.h) - 1088) / 2);
    }
    EXPECT_NEAR(app::fitScreen({.RealWidth = 1920, .RealHeight = 1080}).offSetX, 24.89, 0.01);
}

// A short side of 33 leaves backHeight empty while backWidth is still set, so a caller has to test
// each of them separately.
TEST(ScreenFit, SideOf33PixelsLeavesTheBackgroundAxisAlone) {
    auto out = app::fitScreen({.RealWidth = 1280, .RealHeight = 33});
    EXPECT_TRUE(out.backWidth.has_value());
    EXPECT_FALSE(out.backHeight.has_value());
    EXPECT_GT(out.scale, 0);
}

class AppRootTest : public AppFixture {
protected:
    void SetUp() override {
        // SetUp does not call start, so a test can still change the settings or replace this hook
        // beforehand. Each run of the action is logged with its clock time in milliseconds.
        startup.onStartAction = [this] { startActions.push_back(clock.nowMs()); };
    }
    std::vector<std::int64_t> startActions;
};

TEST_F(AppRootTest, StartUpShowsTheLoadingOverlayAndArmsTheStartAction) {
    start({1280, 800});
    ASSERT_TRUE(scene().windows.loading);
    EXPECT_TRUE(scene().windows.loading->onStage());
    // The back button stays above the overlay.
    EXPECT_EQ(scene().getChildIndex(scene().uexit), scene().numChildren() - 1);
    EXPECT_TRUE(root->timer() && root->timer()->onStage());
    EXPECT_EQ(root->startState.playId, "-1");
    EXPECT_FALSE(root->startState.STARTED);
    EXPECT_EQ(root->config().servicesAddress, "https://services.test/amfphp/gateway.php");
    EXPECT_EQ(root->storeLinks.PLAY_APP_ID, "app.test");
    EXPECT_EQ(root->billing.pachet[5], "com.brivonta.poker.points50k");
    EXPECT_FALSE(root->backUI->visible());
    EXPECT_EQ(device.stageGiven(), 1);
    EXPECT_NEAR(root->fitting.offSetY, 20, 1e-9);
    EXPECT_EQ(root->fitting.currentWidth, 1280);

    // Stops one millisecond before the action is due, so the next step pins the limit from both
    // sides.
    advanceTimers(2999);
    EXPECT_TRUE(startActions.empty());
    advanceTimers(1);
    EXPECT_EQ(startActions, (std::vector<std::int64_t>{3000}));
    advanceTimers(3000);
    // Repeating until the start-up takes it over; on a first run ever the first-start check
    // at 5000 ms runs it as well.
    EXPECT_EQ(startActions, (std::vector<std::int64_t>{3000, 5000, 6000}));
}

TEST_F(AppRootTest, SecondFrameScriptRunsOnTheNextFrameAndStopsTheScene) {
    start();
    EXPECT_EQ(scene().currentFrame(), 1);
    // Three frames instead of one show that the scene stays on frame 2 and that the callbacks are
    // not built again.
    frames(3);
    EXPECT_EQ(table.callbackBuilds, 1);
    EXPECT_EQ(scene().currentFrame(), 2);
}

TEST_F(AppRootTest, ThreeResizesDuringStartUpMoveTheStartActionBehindTheLast) {
    start({1280, 800});
    for (int i = 0; i < 3; ++i) {
        // The first resize comes at 0 ms, the others at 300 and 600 ms. The action then runs 800
        // ms after the last one, at 1400 ms, instead of at 3000 ms.
        if (i) advanceTimers(300);
        runtime.stage().resize(1000 + i, 640);
    }
    // The last resize was at 600 ms.
    advanceTimers(799);
    EXPECT_TRUE(startActions.empty());
    advanceTimers(1);
    EXPECT_EQ(startActions, (std::vector<std::int64_t>{1400}));
    // The size read at start-up is used by every fitting.
    EXPECT_NEAR(root->fitting.offSetY, 20, 1e-9);
}

TEST_F(AppRootTest, ResizeAfterTheStartActionRanOnlyRefits) {
    start();
    // Set by hand while the clock is still at 0, so the single entry at 3000 ms shows that the
    // resize did not move the armed action.
    root->startState.STARTED = true;
    runtime.stage().resize(1000, 600);
    advanceTimers(3000);
    EXPECT_EQ(startActions, (std::vector<std::int64_t>{3000}));
}

TEST_F(AppRootTest, FittingEndsForGoodAtStopResize) {
    start({1920, 1080});
    double scale = scene().scaleX();
    // Taken before stopResize, because the checks below measure how far the button moved from
    // here.
    const double uexitX = scene().uexit->x();
    root->stopResize();
    EXPECT_TRUE(root->fitting.nuMaiFacResize);
    EXPECT_FALSE(scene().backUI->onStage());
    EXPECT_TRUE(root->backUI->visible());
    // The scene's layout step ran once: the back button moved into the screen's corner.
    EXPECT_NEAR(scene().uexit->x(), uexitX - root->fitting.offSetX, 1e-9);
    // A repeated call must not shift the button again: it stays 24.89 from its first place, not
    // 49.78.
    root->stopResize();
    EXPECT_NEAR(scene().uexit->x(), uexitX - root->fitting.offSetX, 1e-9);

    device.setScreenSize({1280, 800});
    // The fitting's own fields get the new size as well. A fresh fit of 1280 x 800 would give
    // offSetX 0 and offSetY 20, so the old values below prove that ResizeStage no longer fits.
    root->fitting.RealWidth = 1280;
    root->fitting.RealHeight = 800;
    root->ResizeStage();
    EXPECT_EQ(scene().scaleX(), scale);
    EXPECT_NEAR(root->fitting.offSetX, 24.89, 0.01);
    EXPECT_EQ(root->fitting.offSetY, 0);
}

TEST_F(AppRootTest, FailingStepsStayInsideTheFrameLoop) {
    // Replaces the logging hook of SetUp, so the runs are counted through startup.startActions
    // instead.
    startup.onStartAction = [] { throw std::runtime_error("start action"); };
    start();
    // A tween whose end action throws.
    auto p = probe("p");
    scene().tweens().newFrameTarget(p, 0, 10, 0, false, app::FrameTweens::kKeep, app::FrameTweens::kKeep, false, "boom");
    // A throw must neither leave the frame loop nor stop the timer, so the action is still tried
    // all three times.
    EXPECT_NO_THROW(frames(200));  // more than 6 s: at 3000, 6000 and the first-start check's 5000 ms
    EXPECT_EQ(startup.startActions, 3);
}

TEST_F(AppRootTest, DebuggingBuildKeepsTheDesignSize) {
    // Has to be set before start. Without it this screen would give a scale of 1.6875 and an
    // offSetX of 24.89.
    settings.set("debugBuild", "true");
    start({1920, 1080});
    EXPECT_EQ(scene().scaleX(), 1);
    EXPECT_EQ(root->fitting.offSetX, 0);
    EXPECT_EQ(root->fitting.currentWidth, 960);
}

}  // namespace
