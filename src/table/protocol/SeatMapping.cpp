/*
 * Wraps seat distances round a ring of nine: 2 - 5 - 1 is -4, so panel 5.
 */
#include "table/protocol/SeatMapping.h"

namespace table::protocol {

namespace {
constexpr int kSeatRing = 9;
}

int panelForSeat(int loc, int loculMeu) {
    int panel = loc - loculMeu - 1;
    return panel < 0 ? panel + kSeatRing : panel;
}

}  // namespace table::protocol
