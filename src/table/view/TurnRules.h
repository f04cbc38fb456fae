// The client's side of a turn: what a reported move changes on the buttons and seats, the
// automatic play of an all-in player or of a pre-selected fold or check/call, and how the
// player's own action and amount are clamped (raise floors, bet floor, own chips) before the
// turn call goes to the server. Off the own turn a click only toggles a pre-selection.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "table/protocol/TableCalls.h"
#include "table/protocol/TableRecords.h"
#include "table/view/ActionButtons.h"
#include "table/view/BettingState.h"

namespace table::view {

// The action to send with the turn call (`changeTurnCall`): a whole number from 0 to the own chips.
struct PlayerAction {
    protocol::BetAction action = protocol::BetAction::Fold;
    double amount = 0;
};

// The player's action from a click (the button's word, the bar's value) or an automatic play.
// On the own turn while in the hand: the clamped action to send; the buttons are hidden, and a
// FOLD takes the player out of the hand (the window darkens and lifts the own cards and hides
// the own chips). Otherwise the click toggles the fold or check/call pre-selection and nothing
// is sent.
std::optional<PlayerAction> faction(std::string_view word, double amount, BettingState& state, ActionButtons& buttons);

// What the window does after a reported move, once it has stopped every seat's time bar.
struct TurnStep {
    struct Mover {
        double id = 0;                    // the seat panel with this table id (the own one: bet spot 8)
        std::optional<double> chips;      // its bet chips, at level `chipLevel`
        int chipLevel = 1;
        std::string label;                // its action label
    };
    std::optional<Mover> mover;
    struct TimeBar {
        double id = 0;  // the table id of the seat to give it
        double seconds = 0;
    };
    std::optional<TimeBar> othersTimeBar;      // on another player's turn
    std::optional<double> ownTimeBarSeconds;   // on the own turn
    std::optional<PlayerAction> autoAction;    // sent at once, no buttons shown
    bool turnSound = false;                    // the own turn's sound, when sound is on
};

// The move step, after the turn's values were stored: the chip level, the mover's chips and
// label, the time bars, the automatic play or the buttons of the own turn, and the refreshed
// call amount on another player's turn. All-in players (no chips) never see the buttons.
TurnStep changeTurnStep(BettingState& state, ActionButtons& buttons);

// A reported turn, from its record to the buttons: stores it, then runs the move step.
TurnStep onTurn(const protocol::TurnRecord& turn, BettingState& state, ActionButtons& buttons);

}  // namespace table::view
