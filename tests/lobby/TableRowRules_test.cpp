// The faces of table and tournament rows, and what a tap on a table row leads to.
#include <gtest/gtest.h>

#include "lobby/rows/TableRowRules.h"

namespace lobby::rows {
namespace {

// The checks have an order: nine or more players decide first, then privacy, then rules or stakes.
// A private table with nine players is therefore Full, and a private one with rules answers a tap
// with Nothing, not with the rules notice.
TEST(TableRowRules, FacesAndTapsByPlayersPrivacyAndRules) {
    struct Case {
        const char* what;
        TableRow row;
        RowFace face;
        TableTap tap;
    };
    // Members left out keep their defaults, so each row shows only what matters to its case. The
    // default stakes must count as normal, or the plain rows would get the RulesOrStakes face.
    const Case cases[] = {
        {"plain", {.nr = 7, .players = 4}, RowFace::Plain, TableTap::Join},
        {"eight players can be joined", {.players = 8}, RowFace::Plain, TableTap::Join},
        {"nine players are full", {.players = 9}, RowFace::FullOrOver, TableTap::Full},
        {"a rule", {.players = 2, .min40 = true}, RowFace::RulesOrStakes, TableTap::RulesNotice},
        {"raised stakes", {.players = 2, .multiplu = 20}, RowFace::RulesOrStakes, TableTap::RulesNotice},
        {"normal stakes", {.players = 2, .multiplu = 10}, RowFace::Plain, TableTap::Join},
        {"private", {.players = 3, .priv = true}, RowFace::Private, TableTap::Nothing},
        {"private with rules", {.players = 3, .regula = true, .priv = true}, RowFace::Private, TableTap::Nothing},
        {"private and full", {.players = 9, .priv = true}, RowFace::FullOrOver, TableTap::Full},
        {"full with rules", {.players = 10, .min80 = true}, RowFace::FullOrOver, TableTap::Full},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tableRowFace(c.row), c.face) << c.what;
        EXPECT_EQ(tableRowTap(c.row), c.tap) << c.what;
    }
}

// Only the exact value 1 means the row is still open; 2 is as much over as 0, so a plain test for
// non-zero would be wrong.
TEST(TableRowRules, ATournamentRowIsOverForAnyOkButOne) {
    EXPECT_EQ(tournamentRowFace(1), RowFace::Plain);
    EXPECT_EQ(tournamentRowFace(0), RowFace::FullOrOver);
    EXPECT_EQ(tournamentRowFace(2), RowFace::FullOrOver);
}

}  // namespace
}  // namespace lobby::rows
