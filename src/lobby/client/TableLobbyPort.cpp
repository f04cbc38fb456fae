#include "lobby/client/TableLobbyPort.h"

#include "lobby/main_menu/MainMenu.h"
#include "lobby/people/People.h"
#include "lobby/profile/Profile.h"
#include "lobby/rooms/RoomsLobby.h"
#include "lobby/tournaments/Tournaments.h"
#include "platform/Log.h"
#include "services/shop/Shop.h"

namespace lobby {

// The rooms window's own answers come with the rooms lobby; until then its slot answers.
bool TableLobbyPort::roomsWindowShown() const { return s_.rooms.camereWin.shown(); }
void TableLobbyPort::showRoomsInfo(const std::string&) {
    platform::log::info("lobby", "the table refused the connect; the rooms window has no info line yet");
}
void TableLobbyPort::removeRoomsWindow() { s_.rooms.camereWin.remove(); }

void TableLobbyPort::closePlayerCard() { s_.people.playerInfo.closeByRule(); }

void TableLobbyPort::hidePeopleWindow() {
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
