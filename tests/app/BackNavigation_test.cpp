/*
 * Checks what one press of the back button does, first as a bare decision and then with its
 * effects. pickBackRow maps a set of window flags to the first matching row, and the table of
 * cases fixes which window wins when several are open. uExitFrame is then run against a fake host
 * that logs its operations and clears its flags, so a second press, or a second look within the
 * same press, finds the changed state.
 */
#include "app/BackNavigation.h"

#include <gtest/gtest.h>

namespace {

using app::BackRow;
using app::BackState;

// Most cases with two or more flags pin the precedence of two neighbouring rows, such as the wheel
// before the tutorial or the player card before the table. A flag can also depend on another: the
// notice counts only while the main menu is shown, and otherwise the press falls through to
// GoExit.
TEST(BackNavigation, OnePressClosesTheFirstOpenRow) {
    struct Case {
        const char* what;
        BackState state;
        BackRow row;
    } cases[] = {
        {"nothing open", {}, BackRow::GoExit},
        {"main menu alone", {.mainMenuShown = true}, BackRow::GoExit},
        {"menu notice", {.mainMenuShown = true, .noticeVisible = true}, BackRow::HideMenuNotice},
        {"hidden notice", {.noticeVisible = true}, BackRow::GoExit},
        {"cover over the settings page and a table",
         {.settingsPageShown = true, .settingsOverVisible = true, .tableShown = true}, BackRow::HideSettingsOver},
        {"settings page without its cover", {.settingsPageShown = true}, BackRow::GoExit},
        {"wheel above the menu notice? the notice first",
         {.mainMenuShown = true, .noticeVisible = true, .wheelShown = true}, BackRow::HideMenuNotice},
        {"wheel and tutorial", {.wheelShown = true, .tutorialShown = true}, BackRow::HideWheel},
        {"tutorial", {.tutorialShown = true, .tableShown = true}, BackRow::CloseTutorial},
        {"details over the list", {.tournamentDetailsShown = true, .playerCardShown = true},
         BackRow::CloseTournamentDetails},
        {"card at the table", {.playerCardShown = true, .tableShown = true}, BackRow::ClosePlayerCard},
        {"table from the people window", {.tableShown = true, .peopleShown = true}, BackRow::TableBackToPeople},
        {"table", {.tableShown = true, .blockedListShown = true}, BackRow::LeaveConfirmation},
        {"blocked players", {.blockedListShown = true}, BackRow::CloseBlockedList},
    };
    // The case's text is printed on failure, as the loop alone would not tell which row went
    // wrong.
    for (const auto& c : cases) EXPECT_EQ(app::pickBackRow(c.state), c.row) << c.what;
}

// The second argument is the row to start from, and the rows before it are not looked at. That is
// why the tutorial flag, still set here, no longer matters: the result is GoExit, or
// CloseBlockedList once that list is shown.
TEST(BackNavigation, TutorialWithoutTheMenuGoesOnFromRowFive) {
    BackState s{.tutorialShown = true};
    EXPECT_EQ(app::pickBackRow(s), BackRow::CloseTutorial);
    EXPECT_EQ(app::pickBackRow(s, BackRow::CloseTournamentDetails), BackRow::GoExit);
    s.blockedListShown = true;
    EXPECT_EQ(app::pickBackRow(s, BackRow::CloseTournamentDetails), BackRow::CloseBlockedList);
}

}  // namespace

#include "app/BackAction.h"

namespace {

// Windows as flags; every operation is logged and changes the flags as the scene would.
struct FakeScene : app::BackHost {
    // A test fills this before the press. The closing operations clear their flag in it, so a
    // later backState call sees the window gone.
    BackState s;
    // Kept apart from the flags above because the host is asked for these two through queries of
    // their own.
    bool notice2 = false, menuAttached = false;
    std::vector<std::string> log;
    BackState backState() const override { return s; }
    void adTimeAllowed() override { log.push_back("ad"); }
    bool tournamentNoticeShown() const override { return notice2; }
    void removeTournamentNotice() override { notice2 = false, log.push_back("notice2"); }
    // The operations with an empty body leave no trace, so the exact log comparisons below say
    // nothing about whether they were called.
    void closeSocialLoginView() override {}
    void hideSettingsOver() override { s.settingsOverVisible = false, log.push_back("over"); }
    void hideMenuNotice() override { s.noticeVisible = false, log.push_back("notice"); }
    void hideWheel() override { log.push_back("wheel"); }
    void removeTutorial() override { s.tutorialShown = false, log.push_back("tutorial"); }
    bool mainMenuAttached() const override { return menuAttached; }
    // Only logs: neither mainMenuShown nor menuAttached changes, so a test that needs the menu
    // sets both itself.
    void showMainMenu() override { log.push_back("menu"); }
    void setStatusLine(const char*) override {}
    void closeTournamentDetails() override { s.tournamentDetailsShown = false, log.push_back("details"); }
    void closePlayerCard() override { s.playerCardShown = false, log.push_back("card"); }
    void tableBackToPeople() override { s.tableShown = false, log.push_back("people"); }
    // The table's flag stays set, since asking whether to leave does not close the table.
    void openLeaveConfirmation() override { log.push_back("confirm"); }
    void closeBlockedList() override { s.blockedListShown = false, log.push_back("blocked"); }
    void removeTableScreen() override {}
    void removeHandView() override {}
    void closeTableAndTournamentConnections() override {}
    void mobilInit() override { log.push_back("mobilInit"); }
};

// The first press is used up by the notice. The second finds only the main menu, which means
// GoExit, and that ends in mobilInit. Each press logs its own "ad" first.
TEST(BackAction, MenuNoticeThenRestart) {
    FakeScene f;
    f.s = {.mainMenuShown = true, .noticeVisible = true};
    app::uExitFrame(f);
    app::uExitFrame(f);
    EXPECT_EQ(f.log, (std::vector<std::string>{"ad", "notice", "ad", "mobilInit"}));
}

// Without an attached menu, closing the tutorial does not end the press: the choice goes on from
// the next row, finds nothing open and restarts. With the menu attached the press shows it and
// stops, so there is no mobilInit in the second log.
TEST(BackAction, TutorialOpenedFromTheMenuRestartsInTheSamePress) {
    FakeScene f;
    f.s = {.tutorialShown = true};
    EXPECT_EQ(app::uExitFrame(f), BackRow::GoExit);
    EXPECT_EQ(f.log, (std::vector<std::string>{"ad", "tutorial", "mobilInit"}));
    FakeScene g;
    g.s = {.mainMenuShown = true, .tutorialShown = true};
    g.menuAttached = true;
    EXPECT_EQ(app::uExitFrame(g), BackRow::CloseTutorial);
    EXPECT_EQ(g.log, (std::vector<std::string>{"ad", "tutorial", "menu"}));
}

// Removing this notice does not use up the press, so the open table still gets its leave
// confirmation. The single "ad" shows that it is one press.
TEST(BackAction, TournamentNoticeGoesAndThePressGoesOn) {
    FakeScene f;
    f.notice2 = true;
    f.s = {.tableShown = true};
    app::uExitFrame(f);
    EXPECT_EQ(f.log, (std::vector<std::string>{"ad", "notice2", "confirm"}));
}

}  // namespace
