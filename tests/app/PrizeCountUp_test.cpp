/*
 * Checks the short money text and the prize figure that counts up to an amount. A caller passes
 * the figure's current y to calc on every step and takes the new y, size, text and coin flag from
 * the returned step until it reports finished.
 */
#include "app/PrizeCountUp.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/ShortAmount.h"

namespace {

// Thousands keep one decimal, cut off: 1999 gives 1.9, not 2.0, and a zero decimal is dropped.
TEST(ShortAmount, CutNotRounded) {
    struct Case {
        double amount;
        const char* text;
    } cases[] = {{0, "$0"}, {15, "$15"}, {999, "$999"}, {1000, "$1k"}, {1500, "$1.5k"},
                 {1999, "$1.9k"}, {12345, "$12.3k"}, {1000000, "$1000k"}};
    for (const auto& c : cases) EXPECT_EQ(app::shortAmount(c.amount), c.text) << c.amount;
}

struct CountRun {
    int steps = 0;
    bool coin = false;
    app::PrizeCountUp::Step last;
    std::vector<double> sizes;
};

// Feeds each returned y into the next call. The limit of 100 steps ends a run that would never
// finish.
CountRun countUp(double amount, bool sound, double y = 100) {
    app::PrizeCountUp c(amount, sound);
    CountRun r;
    while (r.steps < 100) {
        auto s = c.calc(y);
        y = s.y;
        ++r.steps;
        r.coin = r.coin || s.playCoin;
        r.sizes.push_back(s.size);
        r.last = s;
        if (s.finished) break;
    }
    return r;
}

// The counts fit a step of amount/20 cut to a whole number: 12345 gives 617, so 20 steps reach
// 12340 and the 21st ends the run. Below 20 that step would be 0, and 15 ends at once without a
// coin.
TEST(PrizeCountUp, StepsAndEndText) {
    struct Case {
        double amount;
        int steps;
        const char* text;
        bool coin;
    } cases[] = {{1000, 20, "$1k", true}, {12345, 21, "$12.3k", true}, {15, 1, "$15", false}, {39, 39, "$39", true}};
    for (const auto& c : cases) {
        CountRun r = countUp(c.amount, true);
        EXPECT_EQ(r.steps, c.steps) << c.amount;
        EXPECT_EQ(r.last.text, c.text) << c.amount;
        EXPECT_EQ(r.coin, c.coin) << c.amount;
        // Settles at size 20 back where it started.
        EXPECT_EQ(r.last.size, 20) << c.amount;
        EXPECT_EQ(r.last.y, 100) << c.amount;
    }
}

TEST(PrizeCountUp, FigureGrowsTo26RisingSevenPixelsThenHolds) {
    app::PrizeCountUp c(1000, false);
    double y = 100;
    for (int i = 1; i <= 16; ++i) {
        auto s = c.calc(y);
        y = s.y;
        EXPECT_EQ(s.size, i <= 14 ? 12 + i : 26) << i;
        EXPECT_FALSE(s.playCoin);
    }
    EXPECT_EQ(y, 93);
}

TEST(PrizeCountUp, NotANumberNeverFinishes) {
    CountRun r = countUp(std::nan(""), true);
    EXPECT_EQ(r.steps, 100);
    EXPECT_FALSE(r.last.finished);
}

}  // namespace
