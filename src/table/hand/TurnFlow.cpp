/*
 * Turns the server's moves and new rounds into betting state first and display second, and sends
 * the player's own actions back. Moves and rounds share the helpers that find a seat by table id
 * and put a label, chips or a time bar on it. Chosen and automatic actions leave through `send`,
 * so a fold dims the cards either way.
 */
#include "table/hand/TurnFlow.h"

#include "app/Scene.h"
#include "table/connection/TableConnection.h"

namespace table {

TurnFlow::TurnFlow(HandTable& table) : t_(table), changeTurnFrame2_(table.kit.scene().env().timers) {}

// --- a move --------------------------------------------------------------------------------

void TurnFlow::changeTurn(const protocol::TurnRecord& turn) {
    if (!t_.hand()) return;  // a turn before the hand view of its hand is dropped
    view::applyTurnRecord(t_.betting, turn);
    changeTurnFrame();
}

void TurnFlow::changeTurnFrame() {
    auto* hand = t_.hand();
    // The old bars stop before the new one is given, or the new one would be stopped with them.
    t_.stopOwnTimeBar();
    t_.stopTimeBars();
    const view::TurnStep step = view::changeTurnStep(t_.betting, hand->buttons);
    if (step.mover) markMover(step.mover->id, step.mover->chips, step.mover->chipLevel, step.mover->label, false);
    if (step.othersTimeBar) giveTimeBar(step.othersTimeBar->id, step.othersTimeBar->seconds);
    if (step.ownTimeBarSeconds) giveTimeBar(t_.betting.uid, *step.ownTimeBarSeconds);
    if (step.autoAction) send(*step.autoAction);
    if (step.turnSound) t_.playTurnSound();
    hand->refreshButtons();
    changeTurnFrame2_.once(0, [this] { t_.windows.seats().syncFrameTable(); });
}

// Without `chips` the seat gets just the label. The hand view is used unchecked, so callers must
// have made sure that it exists.
void TurnFlow::markMover(double id, std::optional<double> chips, int level, const std::string& label, bool toPot) {
    auto* table = t_.table();
    const int spot = id == t_.betting.uid ? view::kOwnSpot : t_.panelOf(id);
    if (!table || spot < 0) return;
    if (chips) t_.hand()->addPot(spot, *chips, level, toPot);
    table->panel(spot)->addAction(label);
}

void TurnFlow::giveTimeBar(double id, double seconds) {
    auto* table = t_.table();
    const int spot = id == t_.betting.uid ? view::kOwnSpot : t_.panelOf(id);
    if (table && spot >= 0) table->panel(spot)->addTime(seconds);
}

// --- the player's action ---------------------------------------------------------------------

void TurnFlow::faction(const std::string& act, double amount) {
    auto* hand = t_.hand();
    if (!hand) return;
    // An empty result means there is nothing to send; the buttons are refreshed in both cases.
    if (auto action = view::faction(act, amount, t_.betting, hand->buttons)) send(*action);
    hand->refreshButtons();
}

void TurnFlow::send(const view::PlayerAction& action) {
    // Dimmed at once, without waiting for the server's answer.
    if (action.action == protocol::BetAction::Fold) t_.dimOwnCards();
    t_.connection.sendChangeTurn(action.action, action.amount);
}

// --- a new betting round ---------------------------------------------------------------------

void TurnFlow::changeEtapa(const protocol::BettingRoundRecord& round) {
    auto* hand = t_.hand();
    if (!hand) return;
    auto& b = t_.betting;
    b.lastActualBet = 0;
    t_.stopOwnTimeBar();
    b.act = "BET";
    // The old bets go before the closing move is drawn below, so its chips are not removed with
    // them.
    hand->removePots();
    b.raises = app::kRaisesPerRound;
    t_.state.table.potBet = round.potBet;
    t_.showMainPot();
    view::applyMoveTime(b, round.moveTime);
    // Saved before it is overwritten: if 12 moved last and 7 opens the round, 12 gets the closing
    // label and 7 the time bar.
    b.lastTurnId = b.turnId;
    b.turnId = round.turnid;
    if (!round.lastAction.empty() && b.lastTurnId >= 0) {
        // The move that closed the round: its chips go straight into the pot.
        t_.stopTimeBars();
        std::optional<double> chips;
        if (view::actionPutsChips(round.lastAction)) chips = round.lastActionPot;
        markMover(b.lastTurnId, chips, b.potRaises, view::actionLabel(round.lastAction, round.lastActionPot), true);
    }
    // Reset after `markMover`, which still needs the old round's chip level.
    b.potRaises = 0;
    b.minimbet = b.bigBLIND;
    b.actualbet = 0;
    t_.drawBoard(round.flop);
    if (b.ownTurn()) {
        // On the player's turn the bet starts at the minimum: with a big blind of 20 it is 20,
        // otherwise it stays 0.
        b.actualbet = b.minimbet;
        t_.playTurnSound();
        giveTimeBar(b.uid, b.originalTimeLimit);
    } else if (b.turnId > -1) {
        giveTimeBar(b.turnId, b.originalTimeLimitOthers);
    }
    if (!b.suntInJoc) return t_.hideActionButtons();
    // A negative turn id means nobody is to act, and these two buttons are then not switched on
    // here.
    if (round.turnid >= 0) hand->buttons.b1.visible = hand->buttons.b2.visible = true;
    t_.showActionButtons({0, 0, 0});
    // A player with no chips left has nothing to decide.
    if (b.credits2 <= 0) t_.hideActionButtons();
}

// --- the server takes the player's hand ------------------------------------------------------

void TurnFlow::trownOut() {
    t_.hideActionButtons();
    // Tested before the flag is cleared, so an onlooker or a repeated call dims nothing.
    if (t_.betting.suntInJoc) t_.dimOwnCards();
    t_.betting.suntInJoc = false;
    t_.showTableButtons(false);
}

}  // namespace table
