// The back action's order of priority (`uExitFrame`): one press closes exactly one layer,
// the first open one in a fixed order, not the top-most in drawing order; with none open it
// leaves for the main menu (`goExit`). The table is data, and the choice is a function of a
// description of which windows are shown, so each row can be tested on its own.
#pragma once

#include <array>
#include <string_view>

namespace app {

// What the back action reads of the windows, as they are at the press.
struct BackState {
    bool settingsPageShown = false;   // setariCont
    bool settingsOverVisible = false; // its social-login cover `over`
    bool mainMenuShown = false;       // firstwin on the stage
    bool noticeVisible = false;       // the main menu's noticeWin
    bool wheelShown = false;          // roataWin, shown and visible
    bool tutorialShown = false;       // demowin
    bool tournamentDetailsShown = false;  // tDetails
    bool playerCardShown = false;     // playerInfo
    bool tableShown = false;          // tableWin
    bool peopleShown = false;         // prieteniWin
    bool blockedListShown = false;    // infoWin
};

enum class BackRow {
    HideSettingsOver = 1,
    HideMenuNotice = 2,
    HideWheel = 3,
    CloseTutorial = 4,
    CloseTournamentDetails = 5,
    ClosePlayerCard = 6,
    TableBackToPeople = 7,
    LeaveConfirmation = 8,
    CloseBlockedList = 9,
    GoExit = 10,
};

struct BackRule {
    BackRow row;
    bool (*holds)(const BackState&);
    std::string_view what;
};

// The rows in their order; the last always holds.
const std::array<BackRule, 10>& backRules();

// The first row from `from` on whose condition holds (row 4 goes on with row 5 when the
// main menu is no longer attached; the caller asks again from there).
BackRow pickBackRow(const BackState& state, BackRow from = BackRow::HideSettingsOver);

}  // namespace app
