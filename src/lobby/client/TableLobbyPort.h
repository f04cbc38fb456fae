// The lobby's side of what the table asks of it (table::LobbyPort), answered by the lobby's
// owners of those windows: the rooms lobby, the people window and its player card, the
// tournaments, the profile, the shop and the main menu.
#pragma once

#include <string>

#include "table/session/LobbyPort.h"

namespace services {
class Shop;
}

namespace lobby {

class MainMenu;
class People;
class Profile;
class RoomsLobby;
class Tournaments;

struct LobbyScreens {
    RoomsLobby& rooms;
    People& people;
    Tournaments& tournaments;
    Profile& profile;
    services::Shop& shop;
    MainMenu& menu;
};

class TableLobbyPort final : public table::LobbyPort {
public:
    explicit TableLobbyPort(LobbyScreens screens) : s_(screens) {}

    bool roomsWindowShown() const override;
    void showRoomsInfo(const std::string& text) override;
    void removeRoomsWindow() override;
    void closePlayerCard() override;
    void hidePeopleWindow() override;
    void removeScreensForTable() override;
    void closeTournamentWindows() override;

private:
    LobbyScreens s_;
};

}  // namespace lobby
