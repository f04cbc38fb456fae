/*
 * Passes the table's requests on to the lobby windows that own them and keeps nothing but the
 * references in s_, so those screens must outlive this object.
 */
#include "lobby/client/TableLobbyPort.h"

#include "lobby/main_menu/MainMenu.h"
#include "lobby/people/People.h"
#include "lobby/profile/Profile.h"
#include "lobby/rooms/RoomsLobby.h"
#include "lobby/tournaments/Tournaments.h"
#include "services/shop/Shop.h"

namespace lobby {

bool TableLobbyPort::roomsWindowShown() const { return s_.rooms.roomsWindowShown(); }
void TableLobbyPort::showRoomsInfo(const std::string& text) { s_.rooms.showRoomsInfo(text); }
void TableLobbyPort::removeRoomsWindow() { s_.rooms.removeRoomsWindow(); }

void TableLobbyPort::closePlayerCard() { s_.people.playerInfo.closeByRule(); }

void TableLobbyPort::hidePeopleWindow() {
    // The window is made invisible rather than closed, and shown() is tested first because the
    // slot is dereferenced right after it.
    if (s_.people.prieteniWin.shown()) s_.people.prieteniWin->setVisible(false);
}

void TableLobbyPort::removeScreensForTable() {
    closeTournamentWindows();
    for (app::WindowSlotBase* slot : std::initializer_list<app::WindowSlotBase*>{
             &s_.profile.profil, &s_.profile.infoWin, &s_.shop.shopWin, &s_.menu.firstwin})
        slot->closeByRule();
}

void TableLobbyPort::closeTournamentWindows() {
    s_.tournaments.tDetails.closeByRule();
    s_.tournaments.turnee.closeByRule();
}

}  // namespace lobby
