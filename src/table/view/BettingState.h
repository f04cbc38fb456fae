// The betting values of the running hand, as the scene keeps them (one copy, changed in place
// by the turn, round and result flows), and what a reported turn writes into them.
#pragma once

#include <string>
#include <string_view>

#include "table/protocol/TableRecords.h"

namespace table::view {

inline constexpr int kRaisesPerRound = 3;
inline constexpr double kMoveTimeMargin = 3;  // a turn's time bar runs this much shorter than the server's

struct BettingState {
    double uid = 0;           // the own table id
    bool suntInJoc = false;   // the player holds cards in this hand
    double bigBLIND = 0;
    double credits2 = 0;      // own chips at the table: every amount is capped by it
    double turnId = -1;       // the player to act; -1 or less: nobody
    double lastTurnId = -1;   // the player who acted just before
    std::string act = "BET";  // what that player did
    double lastPlayerPot = 0; // that player's total bet in this round
    double bsum = 0;          // the amount to call reported with the turn
    double minimbet = 0;      // the own minimum this turn: the amount to call, else the big blind
    double actualbet = 0;     // the call and bet buttons' amount and the bet bar's lowest value
    double lastActualBet = 0; // `actualbet` when the buttons were last laid out
    double myPot = 0;         // the own bet chips in this round
    int raises = kRaisesPerRound;  // own raises still allowed in this round
    int potRaises = 1;             // chip level of this round's bet chips
    double originalTimeLimit = 30;        // seconds of the own turn
    double originalTimeLimitOthers = 35;  // seconds of another player's turn

    bool ownTurn() const { return turnId == uid; }
};

// A `moveTime` above 0 sets both turn times to moveTime - 3; anything else leaves them.
void applyMoveTime(BettingState& state, double moveTime);
// A reported turn: the mover's pot, whose turn it is, the amount to call and the action; on
// the own turn the minimum is the amount to call (or the big blind) and so is `actualbet`.
void applyTurnRecord(BettingState& state, const protocol::TurnRecord& turn);

// The action label of a seat: the action and its amount, or the action alone for FOLD, CHECK
// and a pot of 0.
std::string actionLabel(std::string_view act, double pot);
// BET, CALL and RAISE put chips in front of the mover.
bool actionPutsChips(std::string_view act);
// BET and RAISE raise the chip level and refresh the others' call amount.
bool actionRaises(std::string_view act);

}  // namespace table::view
