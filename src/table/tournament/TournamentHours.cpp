#include "table/tournament/TournamentHours.h"

namespace table {

bool insideTournamentHours(int hour, int oradestart, int oradeinchidere) {
    const bool pastMidnight = oradeinchidere < oradestart;
    // The early hours of a window that runs past midnight count as hours of the day before.
    const int counted = pastMidnight && hour < oradeinchidere ? hour + 24 : hour;
    const int closing = pastMidnight ? oradeinchidere + 24 : oradeinchidere;
    return counted >= oradestart && counted < closing;
}

}  // namespace table
