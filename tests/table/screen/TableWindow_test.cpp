// The table screen as joining a table makes it and as its buttons work: hidden until accepted,
// its labels, the device kept awake, the seven-line log with its time prefix, the ready toggle
// through the paced calls, the chat button, seat taps, the jackpot popup and the starting
// overlay's countdown.
#include "table/screen/TableWindow.h"

#include <gtest/gtest.h>

#include "app/Scene.h"
#include "table/support/TableWindowsFixture.h"

namespace tabletest {
namespace {

struct TableWindowTest : TableFixture {};

// The minute is padded to two digits and the hour is not: 9 and 5 give 9:05, while 0 and 0 give
// 0:00.
TEST(TableLog, TheTimePrefixHasNoLeadingZeroOnTheHour) {
    EXPECT_EQ(table::logTimePrefix(9, 5), "[9:05] ");
    EXPECT_EQ(table::logTimePrefix(16, 9), "[16:09] ");
    EXPECT_EQ(table::logTimePrefix(0, 0), "[0:00] ");
}

TEST_F(TableWindowTest, JoiningMakesAHiddenScreenThatKeepsTheDeviceAwake) {
    startTable();
    windows->hideTableScreen();
    windows->openTableScreen(false);
    // Keeps the first window alive after the second openTableScreen call replaces it. Without it,
    // `t` would dangle at the last check, which asks the old window for its parent.
    auto held = screen->tableWin.get();
    auto& t = *held;
    EXPECT_FALSE(t.visible()) << "shown once the server accepts";
    EXPECT_TRUE(windows->tableScreenShown());
    EXPECT_TRUE(device.keepAwake());
    EXPECT_EQ(t.addChipsBut->label(), "L264");
    EXPECT_EQ(t.rdy->label(), "L37");
    EXPECT_FALSE(t.u->readyface->visible());
    EXPECT_FALSE(t.titlu->visible());
    EXPECT_TRUE(t.entries().empty());
    windows->showTableScreen(true);
    EXPECT_TRUE(t.visible());

    windows->openTableScreen(true);
    EXPECT_FALSE(tableWin().rdy->visible()) << "no ready or add-chips button in a tournament";
    EXPECT_FALSE(tableWin().addChipsBut->visible());
    EXPECT_FALSE(t.parent()) << "the new screen replaced the old one";
}

TEST_F(TableWindowTest, TheLogKeepsItsSevenLatestLines) {
    startTable();
    for (int i = 1; i <= 8; ++i) windows->addLogLine("line " + std::to_string(i));
    const auto& lines = tableWin().entries();
    ASSERT_EQ(lines.size(), 7u);
    // The bracket in the search text is the end of the time prefix, so the check holds whatever
    // time the clock shows.
    EXPECT_NE(lines.front().find("] line 2"), std::string::npos) << "the eighth pushed out the first";
    EXPECT_EQ(lines.front().front(), '[');
    // The text field is checked apart from the entries because the trimming has to reach what is
    // displayed too.
    EXPECT_EQ(tableWin().TXT->numLines(), 7);
}

TEST_F(TableWindowTest, TheReadyToggleAsksForTheOtherStateAndResetsTheTurnTime) {
    startTable();
    mnc->up();
    // Any start value other than 30 would do; it makes the reset to 30 visible.
    scene().table.betting.originalTimeLimit = 10;
    windows->rdyf();
    // The test plays the server here. The press itself leaves the label alone, so the label is
    // changed by hand before the second press; the first press then sends 1 and the second sends
    // 0.
    tableWin().rdy->setLabel("L38");
    windows->rdyf();
    EXPECT_EQ(tableWin().rdy->label(), "L38") << "the label follows the server";
    EXPECT_EQ(scene().table.betting.originalTimeLimit, 30);
    // Calls are paced and not sent at the press: nothing has gone out after 499 ms, and both calls
    // are out, in order, by 1500 ms.
    advance(499);
    EXPECT_TRUE(mnc->calls("gataFunc").empty());
    advance(1001);
    const auto calls = mnc->calls("gataFunc");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (platform::ValueArray{Value(kOwnUid), Value(1)}));
    EXPECT_EQ(calls[1], (platform::ValueArray{Value(kOwnUid), Value(0)}));
}

TEST_F(TableWindowTest, TheChatButtonOpensThenClosesTheChat) {
    startTable();
    tableWin().chat_but->press();
    ASSERT_TRUE(screen->chat.shown());
    EXPECT_EQ(screen->chat->x(), 200) << "it slides in from the right";
    frames(40);
    EXPECT_EQ(screen->chat->x(), 0);
    EXPECT_EQ(screen->chat->trb->label(), "L47");
    tableWin().chat_but->press();
    frames(40);
    EXPECT_FALSE(screen->chat.shown());

    // A second press while the chat still slides in sends it away all the same.
    tableWin().chat_but->press();
    // Two frames leave the chat partway through its slide, which is the state in which the next
    // press has to close it.
    frames(2);
    ASSERT_TRUE(screen->chat.shown());
    tableWin().chat_but->press();
    frames(40);
    EXPECT_FALSE(screen->chat.shown());
}

TEST_F(TableWindowTest, ATapOnAnOccupiedSeatOpensThePlayerCard) {
    startTable();
    // With the own player at seat 4, ana at seat 0 lands on panel 4, while panel 1 stands for seat
    // 6, which nobody holds.
    syncSeats(Value::object({{"a", seat("me", 4, 100, kOwnUid, kOwnAccount)}, {"b", seat("ana", 0, 100, 11, 1)}}));
    windows->seatClicked(*tableWin().panel(4));
    windows->seatClicked(*tableWin().panel(1));
    windows->seatClicked(*tableWin().u);
    EXPECT_EQ(cards.cards, (std::vector<std::string>{"ana", "me"})) << "an empty seat opens nothing";
}

TEST_F(TableWindowTest, TheJackpotPopupShowsOnceAndLeavesAfterNineSeconds) {
    startTable();
    // Known hand names in the text are replaced by language entries and other words stay: "royal
    // flush" becomes L273, "with" is kept, and "kicker" becomes L265.
    windows->onJackpotSync(Value::object({{"puncte", 5000}, {"hand", "royal flush with kicker"}, {"tip", "win"}}));
    windows->showJackPotInfo();
    auto tip = screen->tipWin.get();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->txt->text(), "L242 win L251 L273 with L265 L243 L244");
    windows->showJackPotInfo();
    EXPECT_EQ(screen->tipWin.get(), tip) << "only one popup";
    // The clock stops 1 ms short of the nine seconds. After the last millisecond the popup still
    // needs frames to slide out before it loses its parent.
    advance(8999);
    frames(1);
    EXPECT_TRUE(tip->parent());
    advance(1);
    frames(40);
    EXPECT_FALSE(tip->parent());

    scene().identity.limba = "ro";
    // The outcome word follows the language argument: "lose" becomes "pierzi" for "ro", while
    // "win" above stayed as it is.
    EXPECT_EQ(table::jackpotInfoText({1, "flush", "lose"}, scene().lists.langs, "ro"), "L242 pierzi L251 L270 L243 L244");
    // An empty hand and an unknown outcome leave their places blank, which is why the expected
    // text has double spaces.
    EXPECT_EQ(table::jackpotInfoText({1, "", "?"}, scene().lists.langs, "en"), "L242  L251  L243 L244");
}

TEST_F(TableWindowTest, TheStartingOverlayCountsDownThenSlidesAway) {
    startTable();
    windows->addStartingWin("L54", "5s");
    auto overlay = screen->startingWin.get();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->arrowState(), table::StartingWindow::kTextOnly);
    // Started before the overlay is replaced, so that the check after 1000 ms can tell a stopped
    // countdown, still at 5s, from one that runs on unseen and would show 4s.
    overlay->startCount(5);
    windows->addStartingWin("L65", "");
    EXPECT_FALSE(overlay->parent()) << "a new overlay replaces the shown one";
    EXPECT_EQ(screen->startingWin->txt->text(), "L65");
    advance(1000);
    EXPECT_EQ(overlay->txt2->text(), "5s") << "and its countdown stops";
    overlay = screen->startingWin.get();
    overlay->startCount(5);
    EXPECT_EQ(overlay->arrowState(), table::StartingWindow::kCounting);
    std::vector<std::string> shown;
    // Counting from 5 takes five ticks to reach 0s. The sixth second leaves the text at 0s and
    // starts the slide out.
    for (int i = 0; i < 6; ++i) {
        advance(1000);
        shown.push_back(overlay->txt2->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"4s", "3s", "2s", "1s", "0s", "0s"}));
    frames(40);
    EXPECT_FALSE(overlay->parent()) << "gone one second after 0";

    windows->addStartingWin("a", "b");
    screen->startingWin->startCount(3);
    // Killed in the middle of a countdown. No frame runs before the check, so the overlay has to
    // be gone at once, without a slide.
    screen->startingWin->kill();
    EXPECT_FALSE(screen->startingWin.shown());
}

}  // namespace
}  // namespace tabletest
