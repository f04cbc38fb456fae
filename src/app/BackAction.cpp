/*
 * Carries out one back press on a BackHost: the fixed steps come first, then pickBackRow chooses a
 * row from the host's state and the switch runs it.
 */
#include "app/BackAction.h"

namespace app {

void goExit(BackHost& host) {
    host.removeTableScreen();
    host.removeHandView();
    host.closeTableAndTournamentConnections();
    host.setStatusLine("");
    host.mobilInit();
}

BackRow uExitFrame(BackHost& host) {
    host.adTimeAllowed();
    if (host.tournamentNoticeShown()) host.removeTournamentNotice();
    host.closeSocialLoginView();

    // The state is read after the notice and login view are dealt with, so the choice reflects
    // their removal.
    BackRow row = pickBackRow(host.backState());
    if (row == BackRow::CloseTutorial) {
        host.removeTutorial();
        if (host.mainMenuAttached()) {
            host.showMainMenu();
            host.setStatusLine("");
            return row;
        }
        // With no main menu behind the tutorial, the same press goes on. The state is read anew
        // because the tutorial is gone, and the choice resumes at CloseTournamentDetails, so the
        // returned row is no longer CloseTutorial.
        row = pickBackRow(host.backState(), BackRow::CloseTournamentDetails);
    }
    switch (row) {
    case BackRow::HideSettingsOver: host.hideSettingsOver(); break;
    case BackRow::HideMenuNotice: host.hideMenuNotice(); break;
    case BackRow::HideWheel: host.hideWheel(); break;
    case BackRow::CloseTutorial: break;  // handled above
    case BackRow::CloseTournamentDetails: host.closeTournamentDetails(); break;
    case BackRow::ClosePlayerCard: host.closePlayerCard(); break;
    case BackRow::TableBackToPeople: host.tableBackToPeople(); break;
    case BackRow::LeaveConfirmation: host.openLeaveConfirmation(); break;
    case BackRow::CloseBlockedList: host.closeBlockedList(); break;
    case BackRow::GoExit: goExit(host); break;
    }
    return row;
}

}  // namespace app
