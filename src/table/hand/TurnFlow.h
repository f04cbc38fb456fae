// The turns of a hand on the client: each reported move (`changeTurn`) draws the mover's chips
// and action label and the turn's time bar, and on the own turn plays a pre-selected fold or
// check/call (or the check of a player all in) or shows the action buttons; each new betting
// round (`changeEtapa`) sends the round's chips to the pot, deals the board and lays out the
// buttons again; the player's own action (`faction`, from the buttons) is clamped and sent
// with the table call `changeTurn`, or off his turn toggles a pre-selection; the server's
// removal of the player's hand (`trownOut`) darkens his cards.
#pragma once

#include <optional>
#include <string>

#include "table/connection/TimerSlot.h"
#include "table/hand/HandTable.h"
#include "table/protocol/TableRecords.h"
#include "table/view/TurnRules.h"

namespace table {

class TurnFlow {
public:
    explicit TurnFlow(HandTable& table);

    void changeTurn(const protocol::TurnRecord& turn);
    void changeEtapa(const protocol::BettingRoundRecord& round);
    void trownOut();
    // An action button pressed: its word and the bet bar's value.
    void faction(const std::string& act, double amount);

private:
    void changeTurnFrame();
    // The seat that acted: its bet chips (at `level`, flying straight to the pot when the move
    // closed a round) and its action label.
    void markMover(double id, std::optional<double> chips, int level, const std::string& label, bool toPot);
    void giveTimeBar(double id, double seconds);
    void send(const view::PlayerAction& action);

    HandTable& t_;
    TimerSlot changeTurnFrame2_;
};

}  // namespace table
