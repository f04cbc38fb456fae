// The hand flow: the listener of the table server's hand callbacks (`init`, `reStart`,
// `jocStarted`, `prepareStartV2`, `cancelStart`, `startJoc`, `changeTurn`, `changeEtapa`,
// `showWinner`, `trownOut`, `aruncaAfara`), each stored into the scene's table and betting
// values and drawn on the table's windows by the part it belongs to: the table state and the
// hand start, the turns, the result. The action buttons of the hand view come here too. The
// server decides every rule of the game; the client never computes a pot, a winner or a turn.
#pragma once

#include <deque>

#include "app/windows/WindowKit.h"
#include "platform/net/Gateway.h"
#include "table/hand/HandStart.h"
#include "table/hand/HandTable.h"
#include "table/hand/PresenceUpdate.h"
#include "table/hand/Showdown.h"
#include "table/hand/TurnFlow.h"
#include "table/session/TableEvents.h"

namespace table {

class LobbyPort;
class TableConnection;
class TournamentConnection;

class HandFlow final : public TableEvents {
public:
    struct Ports {
        TableScreen& screen;
        TableWindows& windows;
        TableConnection& connection;
        TournamentConnection& tournament;
        LobbyPort& lobby;
        platform::Gateway& gateway;
    };

    // Takes over the hand view's action buttons (`TableWindows::setActionHandler`).
    HandFlow(app::WindowKit& kit, Ports ports);
    ~HandFlow() override;

    void onCallback(const protocol::TableCallback& callback) override;

private:
    // `aruncaAfara`: the server puts the player off the table: back to the main menu.
    void aruncaAfara();
    // A turn, a new round, a result or a removal that comes while a hand start is still being
    // drawn belongs to the new hand: it waits for that hand's view and is played on it, in the
    // order it came, once the start has laid out its buttons. A new table state, restart or
    // hand start drops what still waits.
    void handle(const protocol::TableCallback& callback);
    void playHeld();

    HandTable table_;
    PresenceUpdate presence_;
    HandStart start_;
    TurnFlow turns_;
    Showdown showdown_;
    static constexpr std::size_t kMaxHeld = 32;
    std::deque<protocol::TableCallback> held_;
};

}  // namespace table
