/*
 * Turns a reported move into changes of the betting state and the buttons, and turns the player's
 * word and amount into an action that the chips allow. onTurn stores the record and then runs
 * changeTurnStep, which fills a TurnStep for the window and either plays at once or shows the
 * buttons. A click and an automatic play both pass through faction, so the same clamping holds for
 * them. The state and the buttons are shared by these steps and altered in place, so the order of
 * the steps matters.
 */
#include "table/view/TurnRules.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace table::view {

namespace {

using protocol::BetAction;

std::optional<BetAction> actionOfWord(std::string_view word) {
    for (BetAction a : {BetAction::Fold, BetAction::Check, BetAction::Call, BetAction::Bet, BetAction::Raise})
        if (protocol::actionWord(a) == word) return a;
    return std::nullopt;
}

bool carriesChips(BetAction a) { return a == BetAction::Call || a == BetAction::Raise || a == BetAction::Bet; }

// A raise is at least the minimum plus a big blind, or all the chips when they fall short of
// that but reach the minimum; below the minimum it is a call.
void clampRaise(BetAction& a, double& amount, const BettingState& s) {
    // With minimbet 100 and bigBLIND 20 the floor is 120: a raise to 105 becomes 120 with 500
    // chips, 110 with 110 chips, and a call with 90.
    const double floor = s.minimbet + s.bigBLIND;
    if (a != BetAction::Raise || amount >= floor) return;
    if (s.credits2 >= floor) amount = floor;
    else if (s.credits2 >= s.minimbet) amount = s.credits2;
    else a = BetAction::Call;
}

PlayerAction clampedAction(BetAction a, double amount, BettingState& s, const ActionButtons& buttons) {
    if (a == BetAction::Raise) {
        s.raises -= 1;  // also when the raise ends as a call
        // The raise comes on top of actualbet: 50 over 100 gives 150, or 120 when there are only
        // 120 chips. With 80 chips the sum falls below actualbet and the raise becomes a call.
        amount = std::min(amount + s.actualbet, s.credits2);
        if (amount < s.actualbet) a = BetAction::Call;
    }
    amount = std::trunc(amount);
    // The negated test also catches NaN. An amount of 0.8 was cut to 0 above, so it ends here as a
    // check or a fold, depending on the word on the second button.
    if (!(amount > 0) && carriesChips(a)) a = buttons.b2.txt == "CHECK" ? BetAction::Check : BetAction::Fold;
    clampRaise(a, amount, s);
    if (a == BetAction::Raise && amount > s.credits2) a = BetAction::Call;
    if (a == BetAction::Bet && amount < s.bigBLIND) amount = std::min(s.bigBLIND, s.credits2);
    amount = std::min(amount, s.credits2);
    if (a == BetAction::Check || a == BetAction::Fold) amount = 0;
    // A call ignores the amount passed in, which only had to be positive: with minimbet 100 and 60
    // chips it is 60.
    if (a == BetAction::Call) amount = std::min(s.minimbet, s.credits2);
    return {a, amount};
}

void togglePreselection(BetAction a, ActionButtons& buttons) {
    ActionButton* pick = a == BetAction::Fold ? &buttons.b1
                         : (a == BetAction::Call || a == BetAction::Check) ? &buttons.b2
                                                                             : nullptr;
    if (!pick) return;  // a bet or a raise cannot be chosen ahead
    // Read before the marks are cleared, so that a second click on a marked button leaves both
    // choices off instead of marking it again.
    bool wasMarked = pick->marked;
    buttons.clearMarks();
    pick->marked = !wasMarked;
}

// The own turn's automatic play, or nothing when the player is to choose.
std::optional<std::pair<std::string_view, double>> autoPlay(const BettingState& s, const ActionButtons& buttons) {
    // Comes before the marks, so a player without chips checks even if a fold was chosen ahead.
    if (s.credits2 <= 0) return std::pair{"CHECK", 0.0};
    if (buttons.b1.marked) return std::pair{"FOLD", 0.0};
    if (!buttons.b2.marked) return std::nullopt;
    if (s.bsum <= 0) return std::pair{"CHECK", 0.0};
    // A pre-selected call holds while the bet has not grown, or when the earlier bet already took
    // all the chips. From 50 to 80 the player must choose with 500 chips, but with 50 the call
    // still stands.
    bool notGrown = !(s.actualbet > s.lastActualBet) || s.lastActualBet >= s.credits2;
    // A pre-selected check facing a bet is no call: the player chooses, and the turn does
    // not run out unseen.
    if (notGrown && buttons.b2.txt != "CHECK") return std::pair{"CALL", s.bsum};
    return std::nullopt;
}

std::optional<TurnStep::Mover> moverMarks(const BettingState& s) {
    // When no turn follows (turnId is -1), only the player's own last move is still marked.
    if (!(s.turnId > -1) && s.lastTurnId != s.uid) return std::nullopt;
    TurnStep::Mover m{s.lastTurnId, std::nullopt, s.potRaises, actionLabel(s.act, s.lastPlayerPot)};
    if (actionPutsChips(s.act)) m.chips = s.lastPlayerPot;
    return m;
}

}  // namespace

std::optional<PlayerAction> faction(std::string_view word, double amount, BettingState& s, ActionButtons& buttons) {
    std::optional<BetAction> a = actionOfWord(word);
    if (!a) return std::nullopt;
    if (!s.ownTurn() || !s.suntInJoc) {
        togglePreselection(*a, buttons);
        return std::nullopt;
    }
    PlayerAction out = clampedAction(*a, amount, s, buttons);
    // Tests the clamped action, not the word, because a call without an amount can end as a fold.
    if (out.action == BetAction::Fold) s.suntInJoc = false;
    buttons.hideButtons();
    return out;
}

TurnStep changeTurnStep(BettingState& s, ActionButtons& buttons) {
    TurnStep step;
    if (!s.suntInJoc) buttons.hideButtons();
    // Counted before moverMarks, which copies potRaises as the chip level of this very move.
    if (actionRaises(s.act)) s.potRaises += 1;
    step.mover = moverMarks(s);
    if (s.turnId > -1 && !s.ownTurn()) step.othersTimeBar = TurnStep::TimeBar{s.turnId, s.originalTimeLimitOthers};

    if (s.ownTurn()) {
        step.ownTimeBarSeconds = s.originalTimeLimit;
        if (auto play = autoPlay(s, buttons)) {
            step.autoAction = faction(play->first, play->second, s, buttons);
        } else {
            step.turnSound = true;
            buttons.showButtons(turnButtonCodes(s), s);
        }
    } else if (s.bsum > 0 && actionRaises(s.act) && s.lastTurnId != s.uid) {
        // Another player's raise changes what a call costs: 300 against the 100 already put in
        // leaves 200. It is set before showButtons, which gets the state.
        s.actualbet = s.lastPlayerPot - s.myPot;
        buttons.showButtons(turnButtonCodes(s), s);
    }
    // Comes last so that it also hides buttons shown by either branch above.
    if (s.credits2 <= 0) buttons.hideButtons();
    return step;
}

TurnStep onTurn(const protocol::TurnRecord& turn, BettingState& state, ActionButtons& buttons) {
    // The step reads the move only from the state, so the record has to be stored first.
    applyTurnRecord(state, turn);
    return changeTurnStep(state, buttons);
}

}  // namespace table::view
