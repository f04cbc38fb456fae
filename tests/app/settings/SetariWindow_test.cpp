// The sound settings popup: its switches act at once and survive a restart, it sits in the
// top-right corner, and each popup's close button closes its own popup through the root's
// mouse-up registry.
#include "app/settings/SetariWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/MouseEventClass.h"
#include "app/support/AppFixture.h"
#include "app/windows/WindowAnimator.h"

namespace {

struct Popup : apptest::AppFixture {
    // Not a SetUp, because the restart test calls it a second time to build a new root on the same
    // store.
    void startScene() {
        start();
        dropLoadingOverlay();
        auto& l = scene().lists.langs;
        l[355] = "Sound";
        l[356] = "Vibration";
        root->fitting = {};
        root->fitting.nuMaiFacResize = true;
        // These offsets decide where the popup sits: offSetX 24 gives x 24, and offSetY 10 gives y
        // -10.
        root->fitting.offSetX = 24;
        root->fitting.offSetY = 10;
    }
    int clicks() { return static_cast<int>(std::count(sounds.played.begin(), sounds.played.end(), "asset/click2.mp3")); }
    void releaseOver(const platform::DisplayObjectPtr& button) {
        // The bounds are taken in stage coordinates, and the press and release go through the
        // stage at the button's centre. The event thus takes the way of a real tap and reaches the
        // root's mouse-up registry.
        auto b = button->getBounds(nullptr);
        double cx = b.x + b.width / 2, cy = b.y + b.height / 2;
        runtime.stage().pointerDown(cx, cy);
        runtime.stage().pointerUp(cx, cy);
    }
};

TEST_F(Popup, SoundOffIsKeptAfterARestart) {
    startScene();
    auto w = app::SetariWindow::open(kit());
    EXPECT_EQ(scene().windows.settings.get(), w);
    EXPECT_EQ(w->b1->label(), "Sound ON");
    EXPECT_EQ(w->x(), 24);
    EXPECT_EQ(w->y(), -10);
    releaseOver(w->b1);
    EXPECT_EQ(w->b1->label(), "Sound OFF");
    EXPECT_EQ(w->b1->alpha(), 0.5);
    EXPECT_EQ(clicks(), 2);  // opening and the switch
    EXPECT_FALSE(scene().flags.sndAllow);
    EXPECT_EQ(store.flushed("tolvarinec2")["snd"], platform::Value(false));

    // The old root leaves the stage and is released before the store restarts, so the second start
    // can learn the switch's state only from what was saved.
    root->removeFromParent();
    root.reset();
    store.restart();
    startScene();
    EXPECT_FALSE(scene().flags.sndAllow);
    auto again = app::SetariWindow::open(kit());
    EXPECT_EQ(again->b1->label(), "Sound OFF");
    EXPECT_EQ(again->b2->label(), "Vibration ON");
    EXPECT_EQ(again->ico->currentFrame(), 2);
}

TEST_F(Popup, EachCloseButtonClosesItsOwnPopup) {
    startScene();
    auto first = app::SetariWindow::open(kit());
    auto second = app::SetariWindow::open(kit());
    // With two popups open, the newer one is closed first; a handler shared by both buttons would
    // pick the wrong window in one of the two halves.
    releaseOver(second->bx);
    EXPECT_EQ(scene().windowAnimator().slideOutTarget(), second);
    // Thirty frames let the slide-out finish, after which the popup is detached.
    frames(30);
    EXPECT_FALSE(second->parent());
    EXPECT_TRUE(first->parent());
    releaseOver(first->bx);
    EXPECT_EQ(scene().windowAnimator().slideOutTarget(), first);
    frames(30);
    EXPECT_FALSE(first->parent());
    releaseOver(scene().backUI);  // the next release sweeps the dead entries
    EXPECT_TRUE(root->mouseEvent->registrations().empty());
}

}  // namespace
