#include "app/BackNavigation.h"

#include <gtest/gtest.h>

namespace {

using app::BackRow;
using app::BackState;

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
    for (const auto& c : cases) EXPECT_EQ(app::pickBackRow(c.state), c.row) << c.what;
}

TEST(BackNavigation, TutorialWithoutTheMenuGoesOnFromRowFive) {
    BackState s{.tutorialShown = true};
    EXPECT_EQ(app::pickBackRow(s), BackRow::CloseTutorial);
    EXPECT_EQ(app::pickBackRow(s, BackRow::CloseTournamentDetails), BackRow::GoExit);
    s.blockedListShown = true;
    EXPECT_EQ(app::pickBackRow(s, BackRow::CloseTournamentDetails), BackRow::CloseBlockedList);
}

}  // namespace
