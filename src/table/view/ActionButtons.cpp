/*
 * Turns the betting state into three action buttons and the bet bar. `turnButtonCodes` picks the
 * codes and `showButtons` turns them into words and amounts, caps the bet and sets up the bar,
 * whose value the third button then follows.
 */
#include "table/view/ActionButtons.h"

#include <algorithm>

#include "platform/Value.h"

namespace table::view {

namespace {

std::string amountText(const std::string& word, double amount) { return word + " " + platform::numberToText(amount); }

void setButton(ActionButton& b, std::string word, std::string txt) {
    b.act = std::move(word);
    b.txt = std::move(txt);
}

}  // namespace

ButtonCodes turnButtonCodes(const BettingState& s) {
    if (!(s.bsum > 0)) return {0, 0, 0};
    // With `bsum` 50 and 40 chips no raise is possible, so the third button calls; with 200 chips
    // and raises left it raises.
    if (s.credits2 <= s.bsum || s.raises <= 0) return {0, 1, 2};
    return {0, 1, 1};
}

void ActionButtons::clearMarks() { b1.marked = b2.marked = b3.marked = false; }

void ActionButtons::hideButtons() {
    b1.visible = b2.visible = b3.visible = false;
    barVisible = false;
    clearMarks();
}

void ActionButtons::showButtons(ButtonCodes codes, BettingState& s) {
    if (!s.suntInJoc) return hideButtons();
    // Hidden buttons appear only for a raising action or on the own turn; buttons already visible
    // are refreshed.
    if (!b1.visible && !actionRaises(s.act) && !s.ownTurn()) return;
    if (codes.second > 0 && s.actualbet <= 0) codes.second = 0;

    b1.visible = b2.visible = true;
    const bool own = s.ownTurn();
    b3.visible = barVisible = own;
    b1.markShown = b2.markShown = !own;
    b3.markShown = false;

    // The cap is written back to the state: a bet of 50 with 40 chips becomes 40 in the labels,
    // the bar and `lastActualBet`.
    s.actualbet = std::min(s.actualbet, s.credits2);
    const double n = s.actualbet;
    setButton(b1, "FOLD", "FOLD");
    if (codes.second == 1 && n > 0) {
        std::string call = amountText("CALL", n);
        if (call != b2.txt) b2.marked = false;  // a pre-selected call never carries over to another amount
        setButton(b2, "CALL", call);
    } else {
        setButton(b2, "CHECK", "CHECK");
    }
    switch (codes.third) {
        case 1: setButton(b3, "RAISE", amountText("RAISE", n)); break;
        case 2: setButton(b3, "CALL", amountText("CALL", n)); break;
        default: setButton(b3, "BET", amountText("BET", n)); break;
    }
    bar.initWindow(n, s.credits2, n, s.bigBLIND, s.credits2);
    followBar();
    s.lastActualBet = s.actualbet;
}

void ActionButtons::followBar() {
    // A third button that reads CALL keeps its fixed amount wherever the knob stands.
    if (b3.act == "BET" || b3.act == "RAISE") b3.txt = amountText(b3.act, bar.value());
}

void ActionButtons::dragKnob(double x) {
    if (bar.dragKnob(x)) followBar();
}

void ActionButtons::pressTrack(bool leftOfKnob, const BettingState& s) {
    bar.pressTrack(leftOfKnob, s.bigBLIND, s.credits2);
    followBar();
}

}  // namespace table::view
