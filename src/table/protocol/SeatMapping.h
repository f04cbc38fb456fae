// Where a seated player shows on the table screen: the other seat panels `u0` to `u7` are
// placed relative to the own seat, so the own player always sits at the bottom.
#pragma once

namespace table::protocol {

// The panel of the player at seat `loc` when the own seat is `loculMeu` (-1 before the own
// slot was seen): loc - loculMeu - 1, plus 9 when that is negative. Panels 0 to 7 are shown;
// any other result (8 for the seat after the own one at the first table, when loculMeu is
// still -1) has no panel.
int panelForSeat(int loc, int loculMeu);

}  // namespace table::protocol
