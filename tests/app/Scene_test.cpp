// The scene with its own windows: the corner buttons pinned by the offsets, the settings
// button with the debug switches of the debug accounts, what a restart keeps, and the
// closing of all windows, which leaves the popup alone.
#include <gtest/gtest.h>

#include "app/settings/SetariWindow.h"
#include "app/support/AppFixture.h"

namespace {

struct SceneTest : apptest::AppFixture {
    // The word for entry 355 goes in after the start, because the scene has to exist first, and
    // before any settings window opens, because the window puts it in front of ON or OFF in the
    // button's label.
    void startScene() {
        start();
        scene().lists.langs[355] = "Sound";
        dropLoadingOverlay();
    }
    // Presses and releases at the centre of the node's stage bounds, so the event takes the same
    // route as a real tap. A node at x 100 with width 40 is hit at x 120.
    void releaseOver(const platform::DisplayObjectPtr& node) {
        auto b = node->getBounds(nullptr);
        double x = b.x + b.width / 2, y = b.y + b.height / 2;
        runtime.stage().pointerDown(x, y);
        runtime.stage().pointerUp(x, y);
    }
    app::informationMessage news(const char* id, int link1) {
        app::informationMessage m;
        m.text = "News";
        m.id = id;
        m.link1 = link1;
        m.link2 = 0;
        m.closePossible = 1;
        m.text1 = "Hide";
        m.text2 = 0;
        return m;
    }
};

// The positions are read before the offsets change, so the test holds wherever the layout puts the
// buttons. With offsets 24 and 10 the exit button moves 24 left, the sound button 24 right, and
// both move 10 up.
TEST_F(SceneTest, CornerButtonsArePinnedByTheOffsets) {
    startScene();
    double ux = scene().uexit->x(), sx = scene().but_sound->x(), y = scene().uexit->y();
    root->fitting.offSetX = 24;
    root->fitting.offSetY = 10;
    scene().reArrangeItems();
    EXPECT_EQ(scene().uexit->x(), ux - 24);
    EXPECT_EQ(scene().uexit->y(), y - 10);
    EXPECT_EQ(scene().but_sound->x(), sx + 24);
    EXPECT_EQ(scene().but_sound->y(), y - 10);
}

TEST_F(SceneTest, DebugSwitchesAreOffWithoutDebugAccounts) {
    startScene();
    // The connection is left unconnected, so it would show Closed instead of Idle if the debug
    // switch had touched it.
    auto mnc = std::make_shared<apptest::FakeConnection>("mnc", clock, runtime.timers());
    scene().connections.mnc = mnc;
    releaseOver(scene().but_sound);
    EXPECT_TRUE(scene().windows.settings);
    EXPECT_FALSE(scene().fps->parent());
    EXPECT_EQ(mnc->state(), app::RtmpConnection::State::Idle);
}

TEST_F(SceneTest, DebugAccountGetsTheFrameRateAndDropsTheTable) {
    // The second name is used on purpose: "dev2" has to match although a space follows the comma.
    // The user name is set after the start, so the account check has to see the value of the
    // moment of the tap.
    settings.set("debugAccounts", "dev1, dev2");
    startScene();
    auto mnc = std::make_shared<apptest::FakeConnection>("mnc", clock, runtime.timers());
    scene().connections.mnc = mnc;
    scene().identity.username = "dev2";
    releaseOver(scene().but_sound);
    EXPECT_TRUE(scene().fps->parent());
    EXPECT_EQ(mnc->state(), app::RtmpConnection::State::Closed);
    frames(40);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with "FPS: ", whatever number follows.
    EXPECT_EQ(scene().fps->text().rfind("FPS: ", 0), 0u);
}

TEST_F(SceneTest, SoundOffAndARememberedIdSurviveARestart) {
    startScene();
    releaseOver(scene().but_sound);
    auto popup = scene().windows.settings.get();
    ASSERT_TRUE(popup);
    releaseOver(popup->b1);
    EXPECT_FALSE(scene().flags.sndAllow);
    EXPECT_EQ(popup->b1->label(), "Sound OFF");
    // Pressing b1 on this window is what makes id 321 remembered. After the restart the same news,
    // again with link1 at 1, gives no window.
    auto info = app::RateWindow::addInformationWin(kit(), news("321", 1));
    ASSERT_TRUE(info);
    info->b1->press();

    // The old tree leaves the stage and is released before the store restarts, so whatever the
    // second scene knows has come from the store and not from live objects.
    root->removeFromParent();
    root.reset();
    store.restart();
    startScene();
    EXPECT_FALSE(scene().flags.sndAllow);
    EXPECT_FALSE(app::RateWindow::addInformationWin(kit(), news("321", 1)));
    releaseOver(scene().but_sound);
    auto again = scene().windows.settings.get();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->b1->label(), "Sound OFF");
    EXPECT_EQ(again->b1->alpha(), 0.5);
}

TEST_F(SceneTest, ClosingAllWindowsTakesTheInformationWindowAndLeavesThePopup) {
    startScene();
    releaseOver(scene().but_sound);
    ASSERT_TRUE(scene().windows.settings);
    // The local pointer keeps the window alive after the scene's field is emptied, so its missing
    // parent can still be checked.
    auto info = app::RateWindow::addInformationWin(kit(), news("1", 0));
    scene().windows.table.cleanWindows();
    EXPECT_FALSE(info->parent());
    EXPECT_FALSE(scene().windows.informationWin);
    EXPECT_TRUE(scene().windows.settings->parent());
}

}  // namespace
