// The back action `uExitFrame` and `goExit`, over what they need of the scene (BackHost):
// always first the advert moment, the tournament notice and the social-login view; then the
// one row of the priority table (BackNavigation.h) that the press closes; with none open,
// `goExit` leaves for the main menu. The back button queues the action for the next queue
// run (`uexitFunc`); the Back key runs it at once.
#pragma once

#include "app/BackNavigation.h"

namespace app {

class BackHost {
public:
    virtual ~BackHost() = default;
    virtual BackState backState() const = 0;

    // Always first.
    virtual void adTimeAllowed() = 0;
    virtual bool tournamentNoticeShown() const = 0;
    virtual void removeTournamentNotice() = 0;  // and clear `notice2`
    virtual void closeSocialLoginView() = 0;    // `disposed` of the advert object

    // The rows.
    virtual void hideSettingsOver() = 0;
    virtual void hideMenuNotice() = 0;
    virtual void hideWheel() = 0;
    virtual void removeTutorial() = 0;  // and clear `demowin`
    virtual bool mainMenuAttached() const = 0;
    virtual void showMainMenu() = 0;
    virtual void setStatusLine(const char* text) = 0;
    virtual void closeTournamentDetails() = 0;
    virtual void closePlayerCard() = 0;
    virtual void tableBackToPeople() = 0;
    virtual void openLeaveConfirmation() = 0;
    virtual void closeBlockedList() = 0;

    // goExit.
    virtual void removeTableScreen() = 0;  // if shown; clears `tableWin`
    virtual void removeHandView() = 0;     // if shown
    virtual void closeTableAndTournamentConnections() = 0;  // no leave call on this route
    virtual void mobilInit() = 0;
};

// One press; returns the row it carried out (the last one when row 4 went on).
BackRow uExitFrame(BackHost& host);
void goExit(BackHost& host);

}  // namespace app
