// How a tournament's prize points are split over its paid places: six share tables chosen by
// the number of registered players, the whole-number amount of every place (with what rounding
// leaves over going to the winner), and the place lines the details window shows.
#pragma once

#include <string>
#include <vector>

#include "lobby/tournaments/TournamentLanguage.h"

namespace lobby::tournaments {

// Shares are kept in thousandths of a percent, so that a half is an exact half when rounding.
struct ShareGroup {
    int from = 0, to = 0;  // places, both included
    int share = 0;         // each place's share, in thousandths of a percent
};
struct ShareTable {
    double playersBelow = 0;  // the table serves fewer registered players than this
    int places = 0;
    std::vector<ShareGroup> groups;  // places 1 to `places`, in order
    int shareOf(int place) const;    // 0 outside the table
};

// The share tables, fewest players first; the last one has no upper limit.
const std::vector<ShareTable>& shareTables();
// The first table that fits the number of registered players.
const ShareTable& shareTableFor(double registered);

// The amount of every paid place (place 1 first): prize x share / 100, rounded to the nearest
// whole number with halves up; when the amounts add up to less than the prize, place 1 gets the
// difference (a larger sum is left as it is).
std::vector<double> placeAmounts(double registered, double prize);

// "Place N: amount<br />" for places 1 to 15, then one line per group of places from 16 on
// ("Places  16-20: amount<br />", the group's first place's amount), as far as the table reaches.
std::string placeLines(double registered, double prize, Language language);

}  // namespace lobby::tournaments
