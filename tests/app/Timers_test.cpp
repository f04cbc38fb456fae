// `timers`: numbered interval and frame slots.
#include <gtest/gtest.h>

#include "app/support/AppFixture.h"

using namespace apptest;
using platform::Value;

namespace {

class TimersTest : public AppFixture {
protected:
    // Runs before every test, because the timer table belongs to the root that the start creates.
    void SetUp() override { start(); }
    app::Timers& timers() { return *root->timer(); }
};

// Timers at 100 ms fire twice in 250 ms. Restarting the slot drops the 50 ms already waited, so
// the new target is called at 100, 200 and 300 after the restart, and the old one not at all.
TEST_F(TimersTest, IntervalSlotStartedAgainRunsOnlyTheNewTimer) {
    auto oldTarget = probe("old");
    auto newTarget = probe("new");
    timers().startInterval(3, oldTarget, "m", {}, 100);
    advanceTimers(250);
    timers().startInterval(3, newTarget, "m", Value::array({5}), 100);
    advanceTimers(300);
    EXPECT_EQ(oldTarget->calls.size(), 2u);
    EXPECT_EQ(newTarget->calls.size(), 3u);
    EXPECT_EQ(newTarget->calls[0].args, Value::array({5}));
    timers().stopInterval(3);
    advanceTimers(300);
    EXPECT_EQ(newTarget->calls.size(), 3u);
    timers().stopInterval(9);  // never ran: nothing happens
}

// Three firings pass without a call while the target is off the stage, but the slot keeps running.
// They are not made up later: 100 ms after the return there is one call, not four.
TEST_F(TimersTest, IntervalSlotSkipsFiringsWhileItsTargetIsOffTheStage) {
    auto a = probe("a");
    timers().startInterval(2, a, "m", {}, 100);
    scene().removeChild(a);
    advanceTimers(300);
    EXPECT_TRUE(a->calls.empty());
    scene().addChild(a);
    advanceTimers(100);
    EXPECT_EQ(a->calls.size(), 1u);
    EXPECT_TRUE(timers().intervalRunning(2));
}

// The second start replaces target and arguments before any frame has run. Three frames then give
// one call, since a once slot frees itself after it.
TEST_F(TimersTest, OnceFrameSlotStartedTwiceMakesOneCallWithTheSecondRecord) {
    auto first = probe("first");
    auto second = probe("second");
    timers().startFrame(7, first, "m", {}, true);
    timers().startFrame(7, second, "m", Value::array({2}), true);
    frames(3);
    EXPECT_TRUE(first->calls.empty());
    ASSERT_EQ(second->calls.size(), 1u);
    EXPECT_EQ(second->calls[0].args, Value::array({2}));
    EXPECT_FALSE(timers().frameRunning(7));
}

// The one frame is used up even though no call was made, so bringing the target back does not
// revive the slot.
TEST_F(TimersTest, OnceFrameSlotWhoseTargetLeftTheStageNeitherCallsNorRunsAgain) {
    auto a = probe("a");
    timers().startFrame(8, a, "m", {}, true);
    scene().removeChild(a);
    frames(1);
    scene().addChild(a);
    frames(2);
    EXPECT_TRUE(a->calls.empty());
    EXPECT_FALSE(timers().frameRunning(8));
}

TEST_F(TimersTest, RepeatingFrameSlotRunsEveryFrameAlsoInTheBackgroundUntilStopped) {
    auto a = probe("a");
    timers().startFrame(4, a, "m", {}, false);
    // Frame slots ignore the inactive window: three frames still give three calls.
    scene().flags.activeWindow = false;
    frames(3);
    EXPECT_EQ(a->calls.size(), 3u);
    timers().stopFrame(4);
    frames(1);
    EXPECT_EQ(a->calls.size(), 3u);
    timers().startFrame(5, a, "m", {}, false);  // no frame slot 5
    frames(1);
    EXPECT_EQ(a->calls.size(), 3u);
}

}  // namespace
