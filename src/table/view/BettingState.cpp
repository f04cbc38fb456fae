/*
 * Copies a turn report into the shared betting values and answers questions about action words,
 * which are compared exactly and in capitals.
 */
#include "table/view/BettingState.h"

#include "platform/Value.h"

namespace table::view {

void applyMoveTime(BettingState& s, double moveTime) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(moveTime > 0)) return;
    s.originalTimeLimit = moveTime - kMoveTimeMargin;
    s.originalTimeLimitOthers = moveTime - kMoveTimeMargin;
}

void applyTurnRecord(BettingState& s, const protocol::TurnRecord& turn) {
    s.lastPlayerPot = turn.lastPlayerPot;
    // The old id has to be saved before the next line overwrites it.
    s.lastTurnId = s.turnId;
    s.turnId = turn.turnId;
    s.bsum = turn.toCallValue;
    applyMoveTime(s, turn.moveTime);
    s.act = turn.act;
    if (s.ownTurn()) {
        s.minimbet = turn.toCallValue > 0 ? turn.toCallValue : s.bigBLIND;
        s.actualbet = s.minimbet;
    }
}

std::string actionLabel(std::string_view act, double pot) {
    if (pot > 0 && act != "FOLD" && act != "CHECK") return std::string(act) + " " + platform::numberToText(pot);
    return std::string(act);
}

bool actionPutsChips(std::string_view act) { return act == "BET" || act == "CALL" || act == "RAISE"; }

bool actionRaises(std::string_view act) { return act == "BET" || act == "RAISE"; }

}  // namespace table::view
