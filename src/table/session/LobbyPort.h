// What joining a table, its reconnection and tournament play ask of the lobby's windows: the
// rooms window (shown while a join is under way, its info line for a refused connect, removed
// once a table answers), the player card, the people window and the lobby screens a table
// replaces. The lobby implements it; the composition hands it to the table's connections, so
// the table layer never includes the lobby.
#pragma once

#include <string>

namespace table {

class LobbyPort {
public:
    virtual ~LobbyPort() = default;

    virtual bool roomsWindowShown() const = 0;
    // The rooms window's info line (a refused connect).
    virtual void showRoomsInfo(const std::string& text) = 0;
    virtual void removeRoomsWindow() = 0;
    // An open player card closes.
    virtual void closePlayerCard() = 0;
    // The people window is only hidden: leaving the table shows it again.
    virtual void hidePeopleWindow() = 0;
    // The lobby screens a table replaces, where shown: the tournament details, the tournaments
    // list, the profile with its blocked-players list, the shop and the main menu.
    virtual void removeScreensForTable() = 0;
    // The tournament details and the tournaments list (a tournament connect).
    virtual void closeTournamentWindows() = 0;
};

}  // namespace table
