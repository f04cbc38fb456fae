// The hand view's three action buttons (fold, check/call, bet/raise) with their pre-selection
// marks and the bet bar, as state: which show, their texts and action words, and the bar's
// bounds. Laying them out for a turn follows the amount to call, the own chips and the raises
// left; on another player's turn the first two show their marks instead of the third and the bar.
#pragma once

#include <string>

#include "table/view/BetBar.h"
#include "table/view/BettingState.h"

namespace table::view {

struct ActionButton {
    bool visible = false;
    std::string txt;
    std::string act;         // the action word of the text: FOLD, CHECK, CALL, BET or RAISE
    bool markShown = false;  // the pre-selection mark is on screen
    bool marked = false;     // the mark is selected
};

// One code per button: first 0 "FOLD"; second 0 "CHECK", 1 "CALL n"; third 0 "BET n",
// 1 "RAISE n", 2 "CALL n".
struct ButtonCodes {
    int first = 0, second = 0, third = 0;
    bool operator==(const ButtonCodes&) const = default;
};
// The layout for the amount to call: nothing to call (0, 0, 0); a call that takes all the
// chips, or no raise left, (0, 1, 2); else (0, 1, 1).
ButtonCodes turnButtonCodes(const BettingState& state);

struct ActionButtons {
    ActionButton b1, b2, b3;
    BetBar bar;
    bool barVisible = false;

    // Lays out the buttons by the codes; caps `actualbet` at the own chips, sets the bar to it
    // and records it in `lastActualBet`. A new call amount clears a pre-selected call.
    void showButtons(ButtonCodes codes, BettingState& state);
    // Hides the three buttons and the bar and clears the marks.
    void hideButtons();
    void clearMarks();

    // The bar's knob dragged or released, or its track pressed: the bet/raise text follows.
    void dragKnob(double x);
    void releaseKnob() { followBar(); }
    void pressTrack(bool leftOfKnob, const BettingState& state);

    // The amount every button click hands to the player's action: the bar's value.
    double clickAmount() const { return bar.value(); }

private:
    void followBar();
};

}  // namespace table::view
