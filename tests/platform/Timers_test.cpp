/*
 * Runs a TimerQueue on a ManualClock, so time moves when a test calls advance and callbacks fire
 * inside runDue. Each test schedules lambdas that write to locals, advances the clock, runs the
 * queue and compares what the lambdas recorded.
 */
#include "platform/Timers.h"

#include <gtest/gtest.h>
#include <vector>

using platform::ManualClock;
using platform::TimerQueue;

TEST(Timers, OneShotAndRepeatingFireOnTime) {
    ManualClock clock;
    TimerQueue q(clock);
    std::vector<std::string> fired;
    q.once(250, [&] { fired.push_back("once"); });
    q.repeat(100, [&] { fired.push_back("tick"); });
    clock.advance(99);
    q.runDue();
    EXPECT_TRUE(fired.empty());
    clock.advance(1);
    q.runDue();
    EXPECT_EQ(fired, (std::vector<std::string>{"tick"}));
    clock.advance(200);  // 300 ms: two more ticks and the one-shot, in order of due time
    q.runDue();
    EXPECT_EQ(fired, (std::vector<std::string>{"tick", "tick", "once", "tick"}));
    EXPECT_EQ(q.size(), 1u);
}

TEST(Timers, CallbacksMayCancelAndAddDuringRun) {
    ManualClock clock;
    TimerQueue q(clock);
    int a = 0, b = 0, c = 0;
    TimerQueue::Id idB = 0;
    TimerQueue::Id idA = q.repeat(10, [&] {
        ++a;
        // Both timers are due at 10 ms and this one goes first, so the cancel reaches the other
        // before its turn and b stays 0.
        q.cancel(idB);
        q.once(0, [&] { ++c; });
    });
    idB = q.once(10, [&] { ++b; });
    clock.advance(10);
    q.runDue();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 0);  // added during the run: waits for the next run
    q.runDue();
    EXPECT_EQ(c, 1);
    q.cancel(idA);
    clock.advance(100);
    q.runDue();
    EXPECT_EQ(a, 1);
}

TEST(Timers, LongSuspendCatchesUpOnlyABoundedNumberOfTicks) {
    ManualClock clock;
    TimerQueue q(clock);
    int ticks = 0;
    q.repeat(100, [&] { ++ticks; });
    // An hour holds 36000 periods of 100 ms. Those beyond the cap are dropped: the next 100 ms add
    // one tick, not another batch.
    clock.advance(3600 * 1000);
    q.runDue();
    EXPECT_EQ(ticks, TimerQueue::kMaxCatchUp);
    clock.advance(100);
    q.runDue();
    EXPECT_EQ(ticks, TimerQueue::kMaxCatchUp + 1);
}
