// What a reported turn writes into the running hand's betting values (kept by the scene, one
// copy, changed in place by the turn, round and result flows), and the action labels.
#pragma once

#include <string>
#include <string_view>

#include "app/SceneState.h"
#include "table/protocol/TableRecords.h"

namespace table::view {

using app::kRaisesPerRound;
inline constexpr double kMoveTimeMargin = 3;  // a turn's time bar runs this much shorter than the server's

// The scene keeps the one copy (app::TableState::betting).
using BettingState = app::BettingState;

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
