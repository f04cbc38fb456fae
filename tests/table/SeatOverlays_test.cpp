// A seat panel's picture fitting, turn time bar, chat bubble text and emoticon wobble.
#include <gtest/gtest.h>

#include "table/seats/PictureFit.h"
#include "table/seats/SeatOverlays.h"

namespace table::seats {
namespace {

TEST(PictureFit, PicturesFitTheBoxKeepingTheirProportionsAndCentred) {
    struct Case {
        double w, h;
        FittedPicture drawn;
    };
    // The expected picture is width, height, x, y in a box of 110 x 76. The offsets are half the
    // space left over: 200 x 100 shrinks to 110 x 55, so y is (76 - 55) / 2 = 10.5. 50 x 50 first
    // grows to 110 x 110, which is too high, and is then brought to 76 x 76. A picture of size 0
    // must give 0 and not a division by zero.
    const Case cases[] = {
        {200, 100, {110, 55, 0, 10.5}},    // wider: to the box's width, moved down
        {50, 50, {76, 76, 17, 0}},         // smaller: to the width, then the height
        {80, 200, {30.4, 76, 39.8, 0}},    // taller: to the height
        {110, 50, {110, 50, 0, 13}},       // touching the box's width: kept
        {100, 76, {100, 76, 5, 0}},        // touching its height: kept
        {300, 300, {76, 76, 17, 0}},
        {0, 0, {0, 0, 55, 38}},            // no pixels
    };
    for (const auto& c : cases) {
        FittedPicture f = fitPicture(c.w, c.h);
        EXPECT_DOUBLE_EQ(f.width, c.drawn.width) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(f.height, c.drawn.height) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(f.x, c.drawn.x) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(f.y, c.drawn.y) << c.w << "x" << c.h;
    }
}

TEST(TurnTimeBar, AThirtySecondBarShrinksToItsFloorInOneHundredFiftyTicks) {
    // A tick takes 0.2 seconds off, so 30 seconds last 150 ticks, and the second tick shows 29.8
    // of 30.
    TurnTimeBar bar(30);
    EXPECT_EQ(bar.tick(), 62) << "the first tick is full";
    EXPECT_DOUBLE_EQ(bar.tick(), 62 * 29.8 / 30);
    double last = 0;
    while (!bar.done()) last = bar.tick();
    EXPECT_EQ(bar.ticks(), 150);
    // The last tick has 0.2 seconds left, which would be 62 x 0.2 / 30 = 0.41 pixels, so it is
    // raised to 1.
    EXPECT_EQ(last, 1) << "never below one pixel";

    TurnTimeBar none(0);
    EXPECT_EQ(none.tick(), 62);
    EXPECT_TRUE(none.done()) << "a bar with no time goes after one tick";
}

TEST(ChatBubble, TwentyCharactersThenTwoDots) {
    // Exactly twenty characters stay whole; the twenty-first is dropped and the dots are added
    // after the twenty.
    EXPECT_EQ(bubbleText("abcdefghijklmnopqrst"), "abcdefghijklmnopqrst");
    EXPECT_EQ(bubbleText("abcdefghijklmnopqrstu"), "abcdefghijklmnopqrst..");
    std::string accents;
    // Twenty characters in forty bytes: a limit counted in bytes would cut this text in half.
    for (int i = 0; i < 20; ++i) accents += "\xC3\xA9";  // é, two bytes each
    EXPECT_EQ(bubbleText(accents), accents) << "characters are counted, not bytes";
    EXPECT_EQ(bubbleText(accents + "x"), accents + "..");
    EXPECT_EQ(bubbleText(""), "");
}

TEST(EmoticonWobble, CirclesThenRestsAndSlidesAwayOnTheHundredAndFirstTick) {
    EmoticonWobble wobble;
    // Eight points around the centre, then the first tick of the rest at the centre.
    const std::pair<double, double> start[] = {{1, 0}, {0.5, 0.5}, {0, 1}, {-0.5, 0.5}, {-1, 0}, {-0.5, -0.5},
                                               {0, -1}, {0.5, -0.5}, {0, 0}};
    for (auto [x, y] : start) {
        auto at = wobble.tick();
        ASSERT_TRUE(at);
        EXPECT_EQ(at->x, x);
        EXPECT_EQ(at->y, y);
    }
    // The rest runs from tick 9 to tick 26, so a full cycle is 26 ticks.
    for (int tick = 10; tick <= 26; ++tick) EXPECT_EQ(wobble.tick()->x, 0) << tick;
    EXPECT_EQ(wobble.tick()->x, 1) << "the 27th tick starts the cycle again";
    // An empty result is the signal to slide away, so it must not come before tick 101.
    for (int tick = 28; tick <= 100; ++tick) ASSERT_TRUE(wobble.tick()) << tick;
    EXPECT_FALSE(wobble.tick()) << "the 101st tick slides it away";
    EXPECT_EQ(emoticonFrame(0), 1);
}

}  // namespace
}  // namespace table::seats
