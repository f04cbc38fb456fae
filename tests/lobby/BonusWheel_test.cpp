// The bonus wheel: its sectors and stop windows, when it may open, and spins that always end
// at rest inside the sector the server chose.
#include <gtest/gtest.h>

#include "lobby/wheel/BonusWheel.h"

namespace lobby::wheel {
namespace {

// Runs a spin to its stop; returns the frames it took (or -1 when it ran past any real spin).
int spinToRest(WheelSpin& spin) {
    // The cap turns a spin that never stops into a -1 that the callers can assert on, instead of a
    // hang. step() returns true in the frame that brings the wheel to rest.
    for (int frame = 1; frame <= 2000; ++frame)
        if (spin.step()) return frame;
    return -1;
}

TEST(BonusWheel, SectorsHaveTheirSpansAndPrizes) {
    ASSERT_EQ(sectors().size(), 12u);
    for (int n = 1; n <= 12; ++n) {
        const Sector* s = sectorFor(n);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->number, n);
    }
    EXPECT_EQ(sectorFor(7)->prize, 100000);
    EXPECT_EQ(sectorFor(7)->spanStart, 150);
    EXPECT_EQ(sectorFor(1)->spanEnd, 360);
    // The lookup takes a double, so 2.5 must be refused rather than cut down to sector 2.
    for (double bad : {0.0, -1.0, 13.0, 2.5}) {
        EXPECT_EQ(sectorFor(bad), nullptr) << bad;
        EXPECT_FALSE(spinAvailable(bad)) << "no spin for " << bad;
    }
}

TEST(BonusWheel, StopWindowsLieThirtyNineDegreesBeforeTheirSpans) {
    struct Case {
        int sector, range;
        double low, high;
    };
    // The range raises only the low end: sector 12 goes from 322 to 322 + 24 = 346 while its high
    // end stays at 349. For sector 11, range 24 gives 15, so range 0 would give -9 and is held at
    // 0.
    const Case cases[] = {
        {1, 0, 293, 321}, {2, 5, 269, 292}, {4, 0, 202, 232}, {10, 24, 43, 48},
        {12, 0, 322, 349},  // wrapped below 0
        {12, 24, 346, 349},
        {11, 0, 0, 17},  // a negative low end is held at 0
        {11, 24, 15, 17},
    };
    for (const auto& c : cases) {
        StopWindow w = stopWindow(*sectorFor(c.sector), c.range);
        EXPECT_EQ(w.low, c.low) << c.sector << " / " << c.range;
        EXPECT_EQ(w.high, c.high) << c.sector << " / " << c.range;
    }
}

TEST(BonusWheel, EverySpinRestsInsideItsSectorWithinFiveHundredFrames) {
    for (const Sector& s : sectors())
        for (int range = 0; range <= kMaxRange; ++range)
            for (int extra = 0; extra <= kMaxDriveExtra; ++extra) {
                WheelSpin spin(s, {range, extra});
                int frames = spinToRest(spin);
                ASSERT_GT(frames, 0);
                ASSERT_LE(frames, 500) << s.number << " " << range << " " << extra;
                double a = spin.angle();
                // A full turn wraps to 0, so a rest at exactly 0 counts as the 360 end of the
                // sector that closes the circle.
                bool inside = (a >= s.spanStart && a <= s.spanEnd) || (s.spanEnd == 360 && a == 0);
                ASSERT_TRUE(inside) << "sector " << s.number << " range " << range << " extra " << extra << " at " << a;
                ASSERT_EQ(spin.speed(), 0);
            }
}

TEST(BonusWheel, TheSpinDrivesCruisesAndBrakes) {
    WheelSpin spin(*sectorFor(7), {12, 40});
    EXPECT_DOUBLE_EQ(spin.speed(), 30);  // (50 + 40) / 3
    EXPECT_EQ(spin.angle(), 0);
    // The step moves the wheel by the speed it had before, 30 degrees, while the drive falls by
    // one percent, from 90 to 89.1.
    spin.step();
    EXPECT_DOUBLE_EQ(spin.angle(), 30);
    EXPECT_DOUBLE_EQ(spin.drive(), 89.1);
    while (spin.speed() > kCruiseSpeed) spin.step();
    const double cruise = spin.speed();
    EXPECT_GT(cruise, 1.97);
    EXPECT_FALSE(spin.hitted());
    while (!spin.hitted()) {
        EXPECT_EQ(spin.speed(), cruise) << "the cruise keeps its speed until the window";
        spin.step();
    }
    // Reaching the window only marks the hit. The brake first takes its step off the speed in the
    // frame after, so the speed is read before that frame.
    double before = spin.speed();
    spin.step();
    EXPECT_NEAR(spin.speed(), before - kBrakeStep, 1e-9);
    double at = spin.angle();
    while (!spin.stopped()) {
        // Read before each step, so after the loop it holds the angle from before the stopping
        // frame.
        at = spin.angle();
        spin.step();
    }
    EXPECT_EQ(spin.angle(), at) << "the wheel does not move in the frame it stops";
    EXPECT_GE(spin.angle(), 150);
    EXPECT_LE(spin.angle(), 179);
    EXPECT_FALSE(spin.step()) << "a stopped wheel stays";
}

TEST(BonusWheel, TheWheelOpensSixtyMinutesAfterTheLastSpin) {
    EXPECT_EQ(minuteStamp(0), 0);
    EXPECT_EQ(minuteStamp(59999), 0);
    // The factor is a double because the product, 1.68e12 milliseconds, would overflow a 32-bit
    // int.
    EXPECT_EQ(minuteStamp(60000 * 28000000.0 + 5), 28000000);
    EXPECT_FALSE(wheelDue(1059, 1000));
    EXPECT_TRUE(wheelDue(1060, 1000));
    // 0 - (-60) is exactly 60 minutes, the smallest gap that counts as due.
    EXPECT_TRUE(wheelDue(0, -60)) << "the debug accounts' stamp opens it at every tap";
}

}  // namespace
}  // namespace lobby::wheel
