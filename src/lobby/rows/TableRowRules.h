// What a row of the lobby's lists shows and does: the background face of a table row (plain,
// full, private, rules or raised stakes) and of a tournament row, where rows are placed, and
// what a tap on a table row leads to (nothing, the rules notice, joining, or the full-table
// line), and how a table's slot of the room lobby becomes its row.
#pragma once

#include "platform/Value.h"

namespace lobby::rows {

inline constexpr double kRowSpacing = 88;  // each row this far below the one before
inline constexpr double kTableRowX = 0;
inline constexpr double kTournamentRowX = -141;
inline constexpr int kFullTablePlayers = 9;  // a table with this many players takes nobody
inline constexpr double kNormalStakes = 10;  // `multiplu` of a table at normal stakes
inline constexpr int kTableFullTextIndex = 69;  // the langs text written when a full table is tapped

enum class RowFace { Plain = 1, FullOrOver = 2, Private = 3, RulesOrStakes = 4 };

// One open table as its row keeps it (never its password: a private table has no way in).
struct TableRow {
    double nr = 0;  // the table number
    int players = 0;
    bool regula = false, min40 = false, min80 = false;
    double multiplu = kNormalStakes;  // normal stakes when the slot has none
    bool priv = false;

    int jnr() const { return players + 1; }
    // A table rule is set or the stakes are raised.
    bool hasRules() const { return regula || min40 || min80 || multiplu > kNormalStakes; }
};

// A slot flag counts as set when it is true or a non-zero number; absent or anything else
// counts as not set.
bool slotFlag(const platform::Value& flag);
// The row of one `chatRooms` slot: its number, the count of its `users`, its rules, stakes and
// privacy. The slot's password is left behind.
TableRow tableRowFromSlot(const platform::Value& slot);

// Full beats private, private beats rules: the faces are applied in that order of strength.
RowFace tableRowFace(const TableRow& row);
// A tournament row shows the finished face for any `ok` but 1.
RowFace tournamentRowFace(double ok);

enum class TableTap {
    Nothing,      // a private table
    RulesNotice,  // the rules notice for the table, which can join it
    Join,         // straight to the table, no password
    Full,         // the rooms window's info line shows text 69
};
TableTap tableRowTap(const TableRow& row);

}  // namespace lobby::rows
