/*
 * Turns a snapshot of which windows are open into the one row the back action should carry out.
 * The rows sit in a constant table that pairs a row id with a condition and a text, and the picker
 * walks it from the top to the first match. Nothing is closed here and no state is kept between
 * presses; the caller acts on the returned row.
 */
#include "app/BackNavigation.h"

namespace app {

const std::array<BackRule, 10>& backRules() {
    // Position decides between overlapping conditions: TableBackToPeople needs table and people
    // window together, so it must stand before LeaveConfirmation, which asks for the table alone.
    static const std::array<BackRule, 10> rules{{
        {BackRow::HideSettingsOver, [](const BackState& s) { return s.settingsPageShown && s.settingsOverVisible; },
         "hide the social-login cover of the account settings"},
        {BackRow::HideMenuNotice, [](const BackState& s) { return s.mainMenuShown && s.noticeVisible; },
         "hide the main menu's notice"},
        {BackRow::HideWheel, [](const BackState& s) { return s.wheelShown; }, "send the bonus wheel away"},
        {BackRow::CloseTutorial, [](const BackState& s) { return s.tutorialShown; }, "close the tutorial"},
        {BackRow::CloseTournamentDetails, [](const BackState& s) { return s.tournamentDetailsShown; },
         "close the tournament details"},
        {BackRow::ClosePlayerCard, [](const BackState& s) { return s.playerCardShown; }, "close the player card"},
        {BackRow::TableBackToPeople, [](const BackState& s) { return s.tableShown && s.peopleShown; },
         "leave the table for the people window"},
        {BackRow::LeaveConfirmation, [](const BackState& s) { return s.tableShown; }, "ask to leave the table"},
        {BackRow::CloseBlockedList, [](const BackState& s) { return s.blockedListShown; },
         "close the blocked-players list"},
        {BackRow::GoExit, [](const BackState&) { return true; }, "leave for the main menu"},
    }};
    return rules;
}

BackRow pickBackRow(const BackState& state, BackRow from) {
    // Comparing with `from` relies on the enum values rising in table order; from
    // CloseTournamentDetails on, rows 1 to 4 are passed over even when their conditions hold.
    for (const auto& rule : backRules())
        if (rule.row >= from && rule.holds(state)) return rule.row;
    return BackRow::GoExit;
}

}  // namespace app
