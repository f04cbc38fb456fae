// The scene with the back navigation, notices and the settings popup installed: what a press
// of the back button, a leave, the settings button and a restart do over the scene's fields.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/NavigationHooks.h"
#include "app/MouseEventClass.h"
#include "app/SetariWindow.h"
#include "app/TextDisplay.h"
#include "app/support/AppFixture.h"

namespace {

using platform::Value;

// Starts a whole scene in which some methods only record their names, so a test can see which step
// the navigation asks for without running it. Hooks have to be complete before start, which is why
// startScene sets them up first.
struct Navigation : apptest::AppFixture {
    std::shared_ptr<apptest::FakeConnection> table;
    std::vector<std::string> sceneCalls;

    void startScene() {
        app::installNavigationHooks(hooks);
        // Set after installNavigationHooks, so these recorders replace any method of the same
        // name. Names outside the list keep their real behaviour.
        for (const char* m : {"mobilInit", "gotoTable", "cleanVars", "initMesaje", "closeTournamentConnection"})
            hooks.scene.methods[m] = [this, m](app::Scene&, const Value&) { sceneCalls.push_back(m); };
        // The table pointer stays null until the scene asks for its connection.
        hooks.scene.makeTableConnection = [this](app::Scene&) {
            table = std::make_shared<apptest::FakeConnection>("mnc", clock, runtime.timers());
            return table;
        };
        start();
        scene().lists.langs[124] = "Leave";
        scene().lists.langs[354] = "Leave the table?";
        scene().lists.langs[355] = "Sound";
        // The start-up's loading overlay would catch the taps.
        if (scene().windows.loading) scene().windows.loading->removeFromParent();
    }
    // Fills the given scene field as well as the child list, because navigation looks at the
    // fields to decide which windows are open.
    platform::SpritePtr window(platform::DisplayObjectPtr& field) {
        auto w = std::make_shared<platform::Sprite>();
        field = w;
        scene().addChild(w);
        return w;
    }
    void releaseOver(const platform::DisplayObjectPtr& node) {
        // Bounds in stage coordinates give the right centre whatever the parents' position or
        // scale.
        auto b = node->getBounds(nullptr);
        double x = b.x + b.width / 2, y = b.y + b.height / 2;
        runtime.stage().pointerDown(x, y);
        runtime.stage().pointerUp(x, y);
    }
};

TEST_F(Navigation, BackButtonActsOnTheNextQueueRun) {
    startScene();
    // Lets the queued steps of the start-up run, so that their calls can be cleared and do not mix
    // with those of the button.
    frames(2);
    sceneCalls.clear();
    releaseOver(scene().uexit);
    // The release only queues the action. Both calls come with the next frame, and the connection
    // is closed before the start step runs.
    EXPECT_TRUE(sceneCalls.empty());
    frames(1);
    EXPECT_EQ(sceneCalls, (std::vector<std::string>{"closeTournamentConnection", "mobilInit"}));
}

TEST_F(Navigation, BackAtATableAsksAndLeavingSendsPlecOnce) {
    startScene();
    // This number is the one argument that the leave message has to carry.
    scene().table.uid = 77;
    auto tableWin = window(scene().windows.tableWin);
    auto joc = window(scene().windows.joc);
    app::uExitFrame(scene());
    auto notice = std::dynamic_pointer_cast<app::Notice2Window>(tableWin->getChildByName("notice2"));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->txt->text(), "Leave the table?");
    EXPECT_FALSE(joc->visible());
    EXPECT_TRUE(sceneCalls.empty());  // the table keeps running

    notice->b1->press();
    // A second press before the queue has run must not send a second message.
    notice->b1->press();
    frames(3);
    ASSERT_EQ(table->sent.size(), 1u);
    EXPECT_EQ(table->sent[0].method, "plec");
    EXPECT_EQ(table->sent[0].args, platform::ValueArray{Value(77)});
    EXPECT_TRUE(scene().windows.loading && scene().windows.loading->visible());
    EXPECT_FALSE(joc->parent());
    // Read from what was flushed, so the ended game is known even if the application stops right
    // after.
    EXPECT_EQ(store.flushed("tolvarinec2")["lastGameEnded"], Value(true));
    EXPECT_EQ(root->startState.startRetrys, 0);
}

TEST_F(Navigation, CornerButtonsArePinnedByTheOffsets) {
    startScene();
    double ux = scene().uexit->x(), sx = scene().but_sound->x(), y = scene().uexit->y();
    // The two buttons sit in opposite corners, so the horizontal offset moves them apart, 24 to
    // each side, while the vertical one lifts both by 10.
    root->fitting.offSetX = 24;
    root->fitting.offSetY = 10;
    scene().reArrangeItems();
    EXPECT_EQ(scene().uexit->x(), ux - 24);
    EXPECT_EQ(scene().uexit->y(), y - 10);
    EXPECT_EQ(scene().but_sound->x(), sx + 24);
    EXPECT_EQ(scene().but_sound->y(), y - 10);
}

TEST_F(Navigation, DebugSwitchesAreOffWithoutDebugAccounts) {
    startScene();
    // With no debug accounts set, an empty name must not match the empty list. Otherwise the same
    // press would also show the frame rate and close the table.
    scene().identity.username = "";
    releaseOver(scene().but_sound);
    EXPECT_TRUE(scene().windows.settings);
    EXPECT_FALSE(scene().fps->parent());
    EXPECT_EQ(table->state(), app::RtmpConnection::State::Idle);
}

TEST_F(Navigation, DebugAccountGetsTheFrameRateAndDropsTheTable) {
    // The space after the comma has to be ignored, or dev2 would not be found.
    settings.set("debugAccounts", "dev1, dev2");
    startScene();
    scene().identity.username = "dev2";
    releaseOver(scene().but_sound);
    EXPECT_TRUE(scene().fps->parent());
    EXPECT_EQ(table->state(), app::RtmpConnection::State::Closed);
    // The counter shows nothing until more than a second has passed, so a few frames would not do.
    frames(40);
    // Tests the beginning of the text, since the rate itself depends on the frame time.
    EXPECT_EQ(scene().fps->text().rfind("FPS: ", 0), 0u);
}

TEST_F(Navigation, SoundOffAndARememberedIdSurviveARestart) {
    startScene();
    releaseOver(scene().but_sound);
    auto popup = std::dynamic_pointer_cast<app::SetariWindow>(scene().windows.settings);
    ASSERT_TRUE(popup);
    releaseOver(popup->b1);
    EXPECT_FALSE(scene().flags.sndAllow);
    EXPECT_EQ(popup->b1->label(), "Sound OFF");

    app::informationMessage m;
    m.text = "News";
    m.id = "321";
    // Action 1 remembers the id and action 0 just closes; a second text of 0 hides that button.
    m.link1 = 1;
    m.link2 = 0;
    m.closePossible = 0;
    m.text1 = "Hide";
    m.text2 = 0;
    auto info = app::addInformationWin(scene(), m);
    ASSERT_TRUE(info);
    info->b1->press();

    // Imitates a new run: the old scene is taken down, the store is reopened from what was written
    // and the hooks are emptied, since startScene installs them again. What passes below can
    // therefore come only from the store.
    root->removeFromParent();
    root.reset();
    store.restart();
    hooks = {};
    startScene();
    EXPECT_FALSE(scene().flags.sndAllow);
    // No window is returned for a remembered id.
    EXPECT_FALSE(app::addInformationWin(scene(), m));
    releaseOver(scene().but_sound);
    auto again = std::dynamic_pointer_cast<app::SetariWindow>(scene().windows.settings);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->b1->label(), "Sound OFF");
    // The reopened popup has to show the stored state at once, with the button dimmed, before it
    // is pressed.
    EXPECT_EQ(again->b1->alpha(), 0.5);
}

TEST_F(Navigation, InformationJoinUsesTheTableCode) {
    startScene();
    app::informationMessage m;
    m.text = "Join us";
    m.id = "5";
    // Action 2 remembers and joins. The code 0300012 is split into room 3 and table 12, and the
    // room ends up in cnr.
    m.link1 = 2;
    m.link2 = 0;
    m.closePossible = 0;
    m.text1 = "Play";
    m.text2 = "Later";
    m.code = "0300012";
    auto info = app::addInformationWin(scene(), m);
    info->b1->press();
    EXPECT_EQ(scene().table.cnr, 3);
    EXPECT_EQ(scene().navigation.NEXT_STEP, "lamasa");
    // No frame has run since the start, so the list holds just this call. Unlike the back button,
    // this one acts within the press.
    EXPECT_EQ(sceneCalls, std::vector<std::string>{"gotoTable"});
    EXPECT_FALSE(info->parent());
}

}  // namespace

namespace {

TEST_F(Navigation, TextMirrorRidesTheQueueEveryFrameAndBackClosesIt) {
    device.setDeviceMaker("Android");
    startScene();
    auto field = std::make_shared<platform::TextField>();
    field->setType(platform::TextFieldType::Input);
    scene().addChild(field);
    runtime.stage().setFocus(field);
    app::createTextDisplay(scene());
    app::createTextDisplay(scene());  // one overlay only
    ASSERT_TRUE(app::textDisplayShown(scene()));
    auto mirror = std::dynamic_pointer_cast<app::TextDisplay>(scene().windows.textd);
    frames(1);
    // The mirror takes the focus, so typed text lands in it and is copied to the field on the next
    // frame.
    EXPECT_EQ(runtime.stage().focus(), mirror->txt);
    mirror->txt->insertText("hi");
    frames(1);
    EXPECT_EQ(field->text(), "hi");
    app::closeTextDisplayNow(scene());
    EXPECT_FALSE(app::textDisplayShown(scene()));
    // The copying step repeats each frame, so closing must end it. An entry may stay in the list
    // for a while if it is marked as removed.
    EXPECT_TRUE(root->queue().threads().empty() ||
                std::none_of(root->queue().threads().begin(), root->queue().threads().end(),
                             [](const auto& r) { return r->functionA == "frame" && !r->removed; }));
}

}  // namespace

namespace {

TEST_F(Navigation, PrizeNoticeCountsOnTheSlotTimersAndHidesAfterThirtySeconds) {
    startScene();
    auto wn = app::showPrizeNotice(scene(), 1000, "Daily bonus");
    // The amount is reached in 20 steps of 100 ms, so one millisecond before 2000 it must not be
    // complete.
    advanceTimers(1999);
    EXPECT_NE(wn->t4->text(), "$1k");
    advanceTimers(1);  // the 20th step
    EXPECT_EQ(wn->t4->text(), "$1k");
    // Interval 3 does the counting and has to stop at the final amount, while interval 2 goes on
    // to time the hiding.
    EXPECT_FALSE(root->timer()->intervalRunning(3));
    // 2000 and 27999 make 29999 ms, the last moment at which the notice is still there.
    advanceTimers(27999);
    EXPECT_TRUE(wn->parent());
    advanceTimers(1);
    EXPECT_FALSE(wn->parent());
    EXPECT_FALSE(root->timer()->intervalRunning(2));
}

}  // namespace

#include "app/SceneServices.h"

namespace {

TEST_F(Navigation, BackKeyClosesTheMirrorThenAsksToLeaveTheTable) {
    device.setDeviceMaker("Android");
    // The services must be in the hooks before the scene starts, since they bring the handling of
    // the back key.
    auto services = app::SceneServices::install(hooks, {});
    app::useSceneServices(hooks, *services);
    startScene();
    auto tableWin = window(scene().windows.tableWin);
    auto field = std::make_shared<platform::TextField>();
    field->setType(platform::TextFieldType::Input);
    scene().addChild(field);
    runtime.stage().setFocus(field);
    app::createTextDisplay(scene());
    frames(1);
    ASSERT_TRUE(app::textDisplayShown(scene()));

    runtime.stage().keyDown(platform::keys::kBack);
    // No frame runs between the key and these checks, so both the closing and the question must
    // happen inside keyDown.
    EXPECT_FALSE(app::textDisplayShown(scene()));
    EXPECT_TRUE(tableWin->getChildByName("notice2"));  // at once, in the same press
}

}  // namespace

namespace {

TEST_F(Navigation, ClosingAllWindowsTakesTheInformationWindowAndLeavesThePopup) {
    auto services = app::SceneServices::install(hooks, {});
    app::useSceneServices(hooks, *services);
    startScene();
    app::informationMessage m;
    m.text = "News";
    m.id = "1";
    m.link1 = 0;
    m.link2 = 0;
    m.closePossible = 1;
    m.text1 = "OK";
    m.text2 = 0;
    // Opened before the information window so that both are present when the cleaning starts.
    releaseOver(scene().but_sound);
    ASSERT_TRUE(scene().windows.settings);
    auto info = app::addInformationWin(scene(), m);
    // This name is not among the recorded ones, so the real method runs. It takes the information
    // window off the scene but must leave the settings popup, which the user opened.
    scene().invoke("cleanWindows", {});
    EXPECT_FALSE(info->parent());
    EXPECT_TRUE(scene().windows.settings->parent());
}

}  // namespace
