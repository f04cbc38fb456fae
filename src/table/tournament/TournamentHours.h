// The hour window of a tournament: whether the hour the tournament server announces lies
// inside the tournament's opening and closing hours (whole hours 0 to 23). A window whose
// closing hour comes before its opening hour runs past midnight, and the early hours of the
// next day, up to the closing hour, belong to it; a window that opens and closes at the same
// hour holds no hour.
#pragma once

namespace table {

bool insideTournamentHours(int hour, int oradestart, int oradeinchidere);

}  // namespace table
