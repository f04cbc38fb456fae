// The tournament details' countdown step, its texts and button, and the hours of play.
#include <gtest/gtest.h>

#include "lobby/tournaments/DetailsCountdown.h"

namespace lobby::tournaments {
namespace {

constexpr double kNow = 1'700'000'000;

// Gives a tournament open for registration, with 1000 points in prizes and its details read at
// kNow. A test sets the time that has passed through the second argument of checkHour: kNow means
// none, and kNow + 6 means six seconds.
DetailsState opened(double diff, double reg, double j = 10) {
    DetailsState s;
    s.diff = diff;
    s.timpInSec = kNow;
    s.reg = reg;
    s.oktoreg = 1;
    s.j = j;
    s.premii = 1000;
    return s;
}

TEST(DetailsCountdown, CountdownLinesInBothLanguages) {
    struct Case {
        double diff;
        const char* english;
        const char* romanian;
    };
    // Only the largest units appear: 3725 seconds is 1 hour, 2 minutes and 5 seconds, and the 5 is
    // dropped. Seconds show once less than a minute is left, as with 45. The trailing space
    // belongs to the text.
    const Case cases[] = {
        {3725, "starts in 1 hours and 2 minutes ", "incepe in 1 ore si 2 minute "},
        {125, "starts in 2 minutes ", "incepe in 2 minute "},
        {45, "starts 45 seconds ", "incepe in 45 seconds "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(countdownText(c.diff, Language::English), c.english);
        EXPECT_EQ(countdownText(c.diff, Language::Romanian), c.romanian);
    }
}

// The timer is set one second past the start: 5 seconds left gives 6000 ms. At that step 5 - 6 =
// -1 is raised to 1, the value at which a registered player enters play, so no further text or
// timer is needed.
TEST(DetailsCountdown, FiveSecondsLeftStepsJustAfterTheStartAndEntersPlay) {
    DetailsState s = opened(5, 1);
    CountdownStep first = checkHour(s, kNow, Language::English);
    EXPECT_EQ(first.ora, "starts 5 seconds ");
    EXPECT_EQ(first.nextStepMs, 6000);
    EXPECT_FALSE(first.enterPlay);
    EXPECT_TRUE(first.refreshList);
    EXPECT_EQ(first.info, "Keep this page open or open it again after the tournament has started.");

    CountdownStep second = checkHour(s, kNow + 6, Language::English);
    EXPECT_EQ(s.diff, 1) << "corrected by the time passed, and raised to 1";
    EXPECT_TRUE(second.enterPlay);
    EXPECT_FALSE(second.ora);
    EXPECT_FALSE(second.nextStepMs);
}

TEST(DetailsCountdown, StillStatesArmNoTimer) {
    DetailsState now = opened(1, 1);
    CountdownStep entry = checkHour(now, kNow, Language::English);
    EXPECT_TRUE(entry.enterPlay) << "registered with a second left: immediate entry";
    EXPECT_FALSE(entry.ora);

    // With 500000 seconds left the countdown does not run, so the 100 seconds that have passed are
    // not taken off diff.
    DetailsState far = opened(500000, 0);
    CountdownStep still = checkHour(far, kNow + 100, Language::English);
    EXPECT_FALSE(still.ora);
    EXPECT_FALSE(still.nextStepMs);
    EXPECT_EQ(far.diff, 500000) << "no correction outside the countdown";
    EXPECT_FALSE(still.enterPlay);
    EXPECT_FALSE(still.info) << "the keep-open line is for registered players";

    DetailsState unregistered = opened(1, 0);
    EXPECT_FALSE(checkHour(unregistered, kNow, Language::English).enterPlay);

    DetailsState over = opened(-3600, 1);
    over.oktoreg = 4;
    CountdownStep results = checkHour(over, kNow, Language::English);
    EXPECT_FALSE(results.enterPlay) << "a tournament that is over has no table to take";
    EXPECT_EQ(results.button->label, "Tournament is over.");
}

// checkHour writes to the state it is given, so both calls must share s. The second one corrects
// 3600 to 3590 and leaves the line out, though the player is still registered.
TEST(DetailsCountdown, TheKeepOpenLineShowsOnTheFirstStepOnly) {
    DetailsState s = opened(3600, 1);
    EXPECT_TRUE(checkHour(s, kNow, Language::English).info);
    EXPECT_FALSE(checkHour(s, kNow + 10, Language::English).info);
    EXPECT_EQ(s.diff, 3590);
}

// Two players get the minimum line in place of prizes. From three, the 1000 points split into 500,
// 300 and 200, and with ok at 0 the winners' text replaces that split.
TEST(DetailsCountdown, PlayersAndPrizes) {
    DetailsState two = opened(3600, 0, 2);
    EXPECT_EQ(locuriText(two, Language::English), "Registered players: 2<br />Minimum players required: 2");
    DetailsState three = opened(3600, 0, 3);
    EXPECT_EQ(locuriText(three, Language::English),
              "Registered players: 3<br />Total prizes: 1000 points<br />"
              "Place 1: 500<br />Place 2: 300<br />Place 3: 200<br />");
    three.ok = 0;
    three.winners = "1. Ana";
    EXPECT_EQ(locuriText(three, Language::Romanian), "Jucatori inscrisi: 3<br />Total premii: 1000 puncte<br />1. Ana");
}

// In these cases oktoreg picks the button, and reg matters at 1, where it chooses between
// registering and withdrawing. An oktoreg of 0 gives no button, so the result is tested before it
// is read.
TEST(DetailsCountdown, TheButtonFollowsTheTournamentsState) {
    struct Case {
        double oktoreg, reg;
        const char* label;
        ButtonAction action;
    };
    const Case cases[] = {
        {4, 1, "Tournament is over.", ButtonAction::None}, {3, 0, "Take your seat", ButtonAction::TakeSeat},
        {2, 1, "Registration over", ButtonAction::None},   {1, 0, "Register", ButtonAction::Register},
        {1, 1, "Unregister", ButtonAction::Withdraw},
    };
    for (const auto& c : cases) {
        auto b = detailsButton(c.oktoreg, c.reg, Language::English);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->label, c.label);
        EXPECT_EQ(b->action, c.action);
    }
    EXPECT_EQ(detailsButton(1, 0, Language::Romanian)->label, "Inscrie-te");
    EXPECT_FALSE(detailsButton(0, 0, Language::English));
}

// Play closes two hours after the starting hour. 22 gives 24, which is kept and not turned into 0,
// while 23 gives 25 and wraps to 1. An empty time counts as hour 0.
TEST(DetailsCountdown, HoursOfPlay) {
    EXPECT_EQ(startingHour("18:30"), 18);
    EXPECT_EQ(startingHour("9:30"), 9);
    EXPECT_EQ(startingHour(""), 0);
    EXPECT_EQ(closingHour(18), 20);
    EXPECT_EQ(closingHour(22), 24);
    EXPECT_EQ(closingHour(23), 1);
}

}  // namespace
}  // namespace lobby::tournaments
