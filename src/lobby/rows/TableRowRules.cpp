#include "lobby/rows/TableRowRules.h"

namespace lobby::rows {

RowFace tableRowFace(const TableRow& row) {
    if (row.players >= kFullTablePlayers) return RowFace::FullOrOver;
    if (row.priv) return RowFace::Private;
    if (row.hasRules()) return RowFace::RulesOrStakes;
    return RowFace::Plain;
}

RowFace tournamentRowFace(double ok) { return ok == 1 ? RowFace::Plain : RowFace::FullOrOver; }

TableTap tableRowTap(const TableRow& row) {
    if (row.jnr() >= kFullTablePlayers + 1) return TableTap::Full;
    if (row.priv) return TableTap::Nothing;
    if (row.hasRules()) return TableTap::RulesNotice;
    return TableTap::Join;
}

}  // namespace lobby::rows
