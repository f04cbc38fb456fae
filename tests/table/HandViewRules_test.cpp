// The hand view's bet bar, payout queue and bet chips.
#include <gtest/gtest.h>

#include <vector>

#include "app/ShortAmount.h"
#include "table/view/BetBar.h"
#include "table/view/BetChips.h"
#include "table/view/PayoutQueue.h"

namespace table::view {
namespace {

TEST(BetBar, TrackPressesStepByTheLowestValue) {
    BetBar bar;
    // The arguments are value, highest, lowest, big blind and own chips. A value equal to the
    // lowest puts the knob at 0.
    bar.initWindow(40, 1000, 40, 20, 1000);
    EXPECT_EQ(bar.value(), 40);
    EXPECT_EQ(bar.knobX(), 0);
    // False steps up and true steps down. The step is the lowest value, 40, and not the big blind
    // of 20.
    bar.pressTrack(false, 20, 1000);
    EXPECT_EQ(bar.value(), 80);
    bar.pressTrack(false, 20, 1000);
    EXPECT_EQ(bar.value(), 120);
    // 80 is the distance 120 - 40 and 960 the range 1000 - 40; the result 26.67 is cut, not
    // rounded.
    EXPECT_EQ(bar.knobX(), 26) << "floor(320 x 80 / 960)";
    bar.pressTrack(true, 20, 1000);
    bar.pressTrack(true, 20, 1000);
    bar.pressTrack(true, 20, 1000);
    // Three presses from 120 give 80, 40 and 40 again.
    EXPECT_EQ(bar.value(), 40) << "held at the lowest value";
}

TEST(BetBar, InitWindowClampsTheValue) {
    struct Case {
        const char* what;
        double value, highest, lowest, bigBlind, chips;
        double shown, low, knob;
    };
    // The knob is floor(320 x (value - lowest) / (highest - lowest)) for the final value: 320 x 10
    // / 990 gives 3, and 320 x 460 / 960 gives 153. In the last two rows lowest equals highest, so
    // the range is 0 and the knob goes to the end, 320, with no division.
    const Case cases[] = {
        {"raised to the big blind", 10, 1000, 10, 20, 1000, 20, 10, 3},
        {"lowered to the own chips", 900, 1000, 40, 20, 500, 500, 40, 153},
        {"chips below the big blind: all of them, knob at the end", 15, 15, 15, 20, 15, 15, 15, 320},
        {"above the highest: value and lowest become the highest", 800, 600, 40, 20, 1000, 600, 600, 320},
    };
    for (const auto& c : cases) {
        BetBar bar;
        bar.initWindow(c.value, c.highest, c.lowest, c.bigBlind, c.chips);
        EXPECT_EQ(bar.value(), c.shown) << c.what;
        EXPECT_EQ(bar.lowest(), c.low) << c.what;
        EXPECT_EQ(bar.knobX(), c.knob) << c.what;
    }
}

TEST(BetBar, ADragTakesTheCandidateOnlyAtLeastOneStepAwayOrAtAnEnd) {
    BetBar bar;
    bar.initWindow(40, 1000, 40, 20, 1000);
    // The rows share one bar, so their order matters: a row starts from the value the row before
    // it left. The candidate is 40 + 960 x / 320, or 40 + 3x, with x held within 0 to 320, and a
    // step is 40. So 20 gives 100, which is 60 away and taken, while 994 is only 6 from 1000 and
    // leaves it there.
    const std::pair<double, double> drags[] = {
        {5, 40},      // candidate 55: less than a step from 40
        {20, 100},    // 100
        {30, 100},    // 130: less than a step from 100
        {400, 1000},  // held at the track's end: the highest
        {318, 1000},  // 994
        {-5, 40},     // the lowest is always taken
    };
    for (auto [x, shown] : drags) {
        bar.dragKnob(x);
        EXPECT_EQ(bar.value(), shown) << "knob at " << x;
    }
}

TEST(PayoutQueue, OnlyTheFirstEntryCountsDown) {
    PayoutQueue queue;
    double pot = 1000;
    // A delay starts when the entry before it has been paid, so delays of 1, 2 and 3 pay at
    // seconds 1, 3 and 6. The amounts add up to 1200, more than the pot: 1000 falls to 400, then
    // 100, then stops at 0.
    queue.add({.delay = 1, .spot = 3, .amount = 600});
    queue.add({.delay = 2, .spot = 8, .amount = 300});
    queue.add({.delay = 3, .spot = 5, .amount = 300});
    std::vector<int> paidAt;
    // Eight seconds are more than the six needed, which also ends the loop if the queue should
    // fail to empty.
    for (int second = 1; second <= 8; ++second) {
        PayoutQueue::Tick t = queue.tick(pot);
        if (t.paid) paidAt.push_back(second);
        if (second == 1) {
            EXPECT_EQ(pot, 400);
        }
        if (t.empty) break;
    }
    EXPECT_EQ(paidAt, (std::vector<int>{1, 3, 6}));
    EXPECT_EQ(pot, 0) << "the pot never goes below 0";
    EXPECT_TRUE(queue.empty());
}

TEST(PayoutQueue, ThePotShowsTheShortAmountWithoutDollar) {
    EXPECT_EQ(payoutPotText(999, app::shortAmount), "999");
    EXPECT_EQ(payoutPotText(1500, app::shortAmount), "1.5k");
}

TEST(BetChips, AShownStackTakesTheLevelsPictureOnlyAboveTheBigBlind) {
    // The arguments are amount, level, big blind and formatter. An amount equal to the big blind
    // is not above it, so no level is set.
    StackUpdate blind = updateStack(20, 2, 20, app::shortAmount);
    EXPECT_EQ(blind.text, "$20");
    EXPECT_FALSE(blind.level);
    StackUpdate raised = updateStack(60, 2, 20, app::shortAmount);
    EXPECT_EQ(raised.level, 2);
    // Short amounts are cut and not rounded: 1999 shows as 1.9k, not 2k.
    EXPECT_EQ(updateStack(1999, 1, 20, app::shortAmount).text, "$1.9k");
}

TEST(BetChips, NewStacksFlyFromTheSeatToTheSpotOrBetweenSpotAndPot) {
    const platform::Point seat{100, 200}, pot{500, 180};
    struct Case {
        const char* what;
        bool toPot, fromPot;
        platform::Point from, to;
        bool removed;
    };
    // A flight at the seat's end starts 30 right of and 30 below the seat point, so {100, 200}
    // becomes {130, 230}. When both flags are set fromPot wins: the stack flies out of the pot and
    // stays.
    const Case cases[] = {
        {"a bet", false, false, {130, 230}, {528, 257}, false},
        {"a finished round's last bet", true, false, {528, 257}, {500, 180}, true},
        {"a payout that stays", false, true, {500, 180}, {528, 257}, false},
        {"a payout with the removal flag still stays", true, true, {500, 180}, {528, 257}, false},
    };
    for (const auto& c : cases) {
        StackFlight f = newStackFlight(kOwnSpot, c.toPot, c.fromPot, seat, pot);
        EXPECT_EQ(f.from.x, c.from.x) << c.what;
        EXPECT_EQ(f.from.y, c.from.y) << c.what;
        EXPECT_EQ(f.to.x, c.to.x) << c.what;
        EXPECT_EQ(f.to.y, c.to.y) << c.what;
        EXPECT_EQ(f.removeOnArrival, c.removed) << c.what;
    }
    // One coordinate from each layout table, enough to notice a shifted row.
    EXPECT_EQ(betSpots()[3].y, 72);
    EXPECT_EQ(dealerPlaces()[5].x, 842);
}

}  // namespace
}  // namespace table::view
