// The counter's steps, the bonus label, the banner link and the social page link.
#include <gtest/gtest.h>

#include "lobby/main_menu/MainMenuRules.h"

namespace lobby {
namespace {

// The pairs stand on both sides of each threshold. The upper bound belongs to the smaller step: a
// gap of 1500 still moves by 125, and 1501 is the first of these to move by 500.
TEST(MainMenuCounter, StepAtEachThreshold) {
    const std::pair<double, double> cases[] = {
        {151501, 100000}, {151500, 10000}, {51501, 10000}, {51500, 1000}, {11501, 1000}, {11500, 500},
        {1501, 500},      {1500, 125},     {801, 125},     {800, 25},     {401, 25},     {400, 5},
        {101, 5},         {100, 2},        {21, 2},        {20, 1},       {1, 1},
    };
    for (auto [gap, step] : cases) EXPECT_EQ(counterStep(gap), step) << gap;
}

TEST(MainMenuCounter, CountsUpAndDownAndEndsExactlyOnTheBalance) {
    // The step comes from the distance still to go, not from the balance: 5000 to 3000 is a gap of
    // 2000, so the step is 500 and the next value 4500.
    EXPECT_EQ(stepCounter(0, 151500), 10000);
    EXPECT_EQ(stepCounter(1000, 980), 999) << "a loss counts down";
    EXPECT_EQ(stepCounter(5000, 3000), 4500);
    // Fractional ends show that the last step is cut to the gap, since adding whole steps would
    // miss 0.1. The longest way, to 1234567.89, takes about 206 steps.
    for (auto [from, to] : {std::pair{0.0, 0.1}, {0.1, 25000.0}, {25000.0, 0.1}, {3.0, 2.5}, {0.0, 1234567.89}}) {
        double shown = from;
        int frames = 0;
        // The cap ends the loop if the value never lands, so the test fails instead of hanging.
        while (shown != to && frames < 10000) {
            double next = stepCounter(shown, to);
            EXPECT_LE(std::abs(to - next), std::abs(to - shown)) << "never passes the balance";
            shown = next;
            ++frames;
        }
        EXPECT_EQ(shown, to) << from << " -> " << to;
        EXPECT_LT(frames, 400);
    }
}

TEST(MainMenuBonusLabel, CountdownAndMinutes) {
    EXPECT_EQ(bonusCountdown(59, 0), "in 00:00");
    EXPECT_EQ(bonusCountdown(59, 30), "in 00:30");
    EXPECT_EQ(bonusCountdown(0, 0), "in 59:00") << "second 0 shows MM:00 with one minute less";
    EXPECT_EQ(bonusCountdown(0, 1), "in 59:59");
    EXPECT_EQ(bonusCountdown(50, 55), "in 09:05");
    EXPECT_EQ(bonusMinutes(59), "in 1 min");
    EXPECT_EQ(bonusMinutes(0), "in 60 min");
}

// The codes stand for "=", "&", "/" and "?" in that order, so "cc" becomes "/" and "dd" becomes
// "?".
TEST(MainMenuBanner, LinkCodesInOrderAndPictureAddress) {
    std::array<std::string, 4> codes{"aa", "bb", "cc", "dd"};
    EXPECT_EQ(decodeBannerLink("site.testccpromoddidaa5bbxaa1", codes), "https://site.test/promo?id=5&x=1");
    // "=" is replaced first, so a code made from a later one's characters is read as "=".
    EXPECT_EQ(decodeBannerLink("xaaaay", codes), "https://x==y");
    EXPECT_EQ(bannerCodesFromSetting("aa, bb,cc,dd"), codes);
    // Three codes instead of four give four empty strings, not a partly filled set.
    EXPECT_EQ(bannerCodesFromSetting("aa,bb,cc"), (std::array<std::string, 4>{}));
    EXPECT_EQ(bannerPictureUrl("site.test", "spring sale.png", 42), "https://site.test/media/inapp/spring%20sale.png?r=42");
    EXPECT_EQ(bannerPictureUrl("site.test", "../x", 1), "https://site.test/media/inapp/..%2Fx?r=1");
}

TEST(MainMenuFaceLink, BySystem) {
    EXPECT_EQ(faceLink("social://", "123", true), "social://page/123");
    EXPECT_EQ(faceLink("social://", "123", false), "social://page/?id=123");
}

}  // namespace
}  // namespace lobby
