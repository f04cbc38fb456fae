// The prize notice: the count-up on slot 3 with the coin sound, the close on OK or after 30 s
// on slot 2, and a second prize that replaces the first.
#include "app/notices/WinNotice.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/support/AppFixture.h"
#include "app/windows/WindowAnimator.h"

namespace {

struct Prize : apptest::AppFixture {
    void SetUp() override {
        start();
        dropLoadingOverlay();
    }
    app::WinNoticePtr open(double amount, bool sound) {
        scene().flags.sndAllow = sound;
        return app::WinNotice::show(kit(), amount, "Daily bonus");
    }
    // Asks the root's timer whether the numbered slot is still running; the tests use it to see
    // that closing or settling leaves no timer behind.
    bool slot(int n) { return root->timer()->intervalRunning(n); }
    int coins() { return static_cast<int>(std::count(sounds.played.begin(), sounds.played.end(), "asset/ccrt2.mp3")); }
};

TEST_F(Prize, CountsUpOnSlotThreeAndSettles) {
    auto w = open(12345, true);
    EXPECT_EQ(scene().windows.wn.get(), w);
    EXPECT_EQ(scene().windowAnimator().dropInTarget(), w);
    EXPECT_TRUE(slot(2));
    EXPECT_TRUE(slot(3));
    double y0 = w->t4->y();
    int steps = 0;
    // The limit of 50 ends the loop if the count never stops its slot, so a fault fails the step
    // check instead of hanging the run.
    while (slot(3) && steps < 50) {
        w->calc();
        ++steps;
    }
    // 21 steps fit a whole step of 617, a twentieth of 12345 rounded down: 20 * 617 = 12340 is
    // still 5 short.
    EXPECT_EQ(steps, 21);
    EXPECT_EQ(w->t4->text(), "$12.3k");
    EXPECT_EQ(w->t4->y(), y0);
    EXPECT_EQ(w->t4->defaultTextFormat().size, 20);
    EXPECT_EQ(coins(), 1);
}

TEST_F(Prize, SoundOffAndOkDuringTheCount) {
    auto w = open(1000, false);
    for (int i = 0; i < 5; ++i) w->calc();
    EXPECT_EQ(coins(), 0);
    // 1000 counts up by 50 a step, so five calls give $250.
    EXPECT_EQ(w->t4->text(), "$250");
    // OK in the middle of the count has to stop both slots, or the timers would go on working on a
    // window that is sliding out.
    w->b1->press();
    EXPECT_FALSE(slot(2));
    EXPECT_FALSE(slot(3));
    EXPECT_EQ(scene().windowAnimator().slideOutTarget(), w);
}

TEST_F(Prize, SecondPrizeReplacesTheFirstWithFreshSlots) {
    auto first = open(500, true);
    first->calc();
    // The first notice is still counting here. The second must take over both slots and start from
    // zero.
    auto second = open(39, true);
    EXPECT_FALSE(first->parent());
    EXPECT_EQ(scene().windows.wn.get(), second);
    EXPECT_EQ(second->numberu, 0);
    EXPECT_EQ(scene().windowAnimator().dropInTarget(), second);
    EXPECT_TRUE(slot(2));
    EXPECT_TRUE(slot(3));
}

TEST_F(Prize, CountsOnTheSlotTimersAndHidesAfterThirtySeconds) {
    auto wn = open(1000, true);
    // The 20 steps come 100 ms apart, so the count is one step short at 1999 ms and complete at
    // 2000.
    advanceTimers(1999);
    EXPECT_NE(wn->t4->text(), "$1k");
    advanceTimers(1);  // the 20th step
    EXPECT_EQ(wn->t4->text(), "$1k");
    EXPECT_FALSE(slot(3));
    // 2000 + 27999 is 29999 ms, the last moment before the automatic close.
    advanceTimers(27999);
    EXPECT_TRUE(wn->parent());
    EXPECT_NE(scene().windowAnimator().slideOutTarget(), wn);
    advanceTimers(1);
    EXPECT_FALSE(slot(2));
    EXPECT_EQ(scene().windowAnimator().slideOutTarget(), wn) << "it slides away";
}

}  // namespace
