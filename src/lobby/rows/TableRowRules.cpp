/*
 * Reads a room slot's loosely typed values into a TableRow, then picks the row's face and the
 * result of a tap by testing that row in a fixed order where the first match wins.
 */
#include "lobby/rows/TableRowRules.h"

#include <cmath>

namespace lobby::rows {

bool slotFlag(const platform::Value& flag) {
    if (flag.isBool()) return flag.boolOr(false);
    if (!flag.isNumber()) return false;
    const double n = flag.toNumber();
    return n != 0 && !std::isnan(n);
}

TableRow tableRowFromSlot(const platform::Value& slot) {
    TableRow row;
    row.nr = slot["roomId"].toNumber();
    const platform::Value& users = slot["users"];
    row.players = static_cast<int>(users.isArray() || users.isObject() ? users.size() : 0);
    row.regula = slotFlag(slot["regula"]);
    row.min40 = slotFlag(slot["min40"]);
    row.min80 = slotFlag(slot["min80"]);
    const platform::Value& m = slot["multiplu"];
    // A missing, non-numeric or infinite value keeps the default of 10, which hasRules does not
    // count as raised.
    if (m.isNumber() && std::isfinite(m.toNumber())) row.multiplu = m.toNumber();
    row.priv = slotFlag(slot["priv"]);
    return row;
}

RowFace tableRowFace(const TableRow& row) {
    if (row.players >= kFullTablePlayers) return RowFace::FullOrOver;
    if (row.priv) return RowFace::Private;
    if (row.hasRules()) return RowFace::RulesOrStakes;
    return RowFace::Plain;
}

RowFace tournamentRowFace(double ok) { return ok == 1 ? RowFace::Plain : RowFace::FullOrOver; }

TableTap tableRowTap(const TableRow& row) {
    // jnr is players + 1, so 9 players give 10 >= 10, the same limit as in tableRowFace.
    if (row.jnr() >= kFullTablePlayers + 1) return TableTap::Full;
    if (row.priv) return TableTap::Nothing;
    if (row.hasRules()) return TableTap::RulesNotice;
    return TableTap::Join;
}

}  // namespace lobby::rows
