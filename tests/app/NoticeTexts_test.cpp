/*
 * Checks the helpers behind the notices: the stake line with its join decision, the tournament
 * hours and the filter for server links. Each is called directly with plain values, without a
 * window or a stage.
 */
#include "app/NoticeTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(StakeLine, MultiplierAndMinimum) {
    // The minimum is inclusive: 20 passes with exactly 10000 credits and fails with 9999. The
    // multiplier is m/10, so 15 gives x1.5, and the range runs from 15*m to 100*m.
    struct Case {
        double m, credits;
        const char* text;
        bool canJoin;
    } cases[] = {
        {20, 10000, " x2 blinds [ 300p - 2000p ]", true},
        {20, 9999, " x2 blinds [ 300p - 2000p ]. too few points!", false},
        {40, 30000, " x4 blinds [ 600p - 4000p ]. too few points!", false},
        {30, 0, " x3 blinds [ 450p - 3000p ]", true},  // no minimum for 30
        {15, 0, " x1.5 blinds [ 225p - 1500p ]", true},
        {200, 999999, " x20 blinds [ 3000p - 20000p ]. too few points!", false},
    };
    for (const auto& c : cases) {
        auto line = app::stakeLine(c.m, c.credits, "too few points", "blinds");
        EXPECT_EQ(line.text, c.text) << c.m;
        EXPECT_EQ(line.canJoin, c.canJoin) << c.m;
    }
}

TEST(TournamentLines, HoursAreWholeNumbersOnly) {
    using platform::Value;
    EXPECT_EQ(app::tournamentLines(Value(18), Value("22"), "Open", "Come back"),
              "<br><br>Open: 18:00 - 22:00<br>Come back");
    // Markup in an hour never reaches the text.
    EXPECT_EQ(app::tournamentLines(Value("<a href='x'>1</a>"), Value(21.7), "Open", "Later"),
              "<br><br>Open: 0:00 - 21:00<br>Later");
    // Negative and null hours fall back to 0, whereas a fraction such as 21.7 above is cut to 21.
    EXPECT_EQ(app::wholeHour(Value(-3)), 0);
    EXPECT_EQ(app::wholeHour(Value::null()), 0);
}

TEST(ServerLinks, HttpsAndHttpOnly) {
    EXPECT_TRUE(app::serverLinkAllowed("https://example.org/a"));
    EXPECT_TRUE(app::serverLinkAllowed("http://example.org/a"));
    // Store and script schemes are refused too, and so is an empty link.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "market://details?id=x", "ftp://h/", ""})
        EXPECT_FALSE(app::serverLinkAllowed(bad)) << bad;
}

}  // namespace
