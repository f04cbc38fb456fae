/*
 * Turns a player count and a prize total into an amount for each paid place, and those amounts
 * into HTML lines. The count picks a share table, placeAmounts rounds each place's share and
 * settles any shortfall on the winner, and placeLines prints the result. The line groups are kept
 * apart from the tables' own share groups, so the two must agree on where shares change and where
 * the paid places end.
 */
#include "lobby/tournaments/PrizeSplit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "platform/Value.h"

namespace lobby::tournaments {

namespace {

constexpr int kOwnLinePlaces = 15;  // places with a line each; groups from here on
constexpr double kMilliPercent = 100000;

constexpr Bilingual kPlace{"Place ", "Locul "};
constexpr Bilingual kPlaces{"Places ", "Place "};

// The groups of places shown on one line each, after the first fifteen places.
struct LineGroup {
    int from, to;
};
// A line shows the amount of its first place only, so each group must lie within one share of
// every table that reaches it. A table's last place must also end a group, as 30, 50 and 100 do,
// or a line would name unpaid places.
constexpr LineGroup kLineGroups[] = {{16, 20}, {21, 30}, {31, 40}, {41, 50}, {51, 60}, {61, 80}, {81, 100}};

// Single places 1, 2, 3... each with its own share, as the tables list them.
std::vector<ShareGroup> singles(std::initializer_list<int> shares) {
    std::vector<ShareGroup> out;
    int place = 1;
    for (int s : shares) {
        out.push_back({place, place, s});
        ++place;
    }
    return out;
}

std::vector<ShareGroup> withGroups(std::vector<ShareGroup> places, std::initializer_list<ShareGroup> groups) {
    places.insert(places.end(), groups);
    return places;
}

// Infinity and NaN become 0, so the rounding and the sum stay finite; a finite prize passes
// through unrounded.
double wholePrize(double prize) { return std::isfinite(prize) ? prize : 0; }

}  // namespace

int ShareTable::shareOf(int place) const {
    for (const auto& g : groups)
        if (place >= g.from && place <= g.to) return g.share;
    return 0;
}

const std::vector<ShareTable>& shareTables() {
    // Built on the first call and kept for the rest of the program, so the references
    // shareTableFor hands out stay valid. The order matters, as the first table whose limit lies
    // above the count is taken: 19 players get the first, 20 the second.
    static const std::vector<ShareTable> tables{
        {20, 3, singles({50000, 30000, 20000})},
        {50, 7, singles({35000, 22000, 14500, 10750, 7500, 5750, 4500})},
        {100, 10, singles({30000, 20000, 12000, 10000, 8000, 6000, 5000, 4000, 3000, 2000})},
        {300, 30,
         withGroups(singles({21000, 14050, 9000, 7000, 5900, 4900, 4000, 3200, 2400, 2150, 1950, 1800, 1650, 1550,
                             1450}),
                    {{16, 20, 1300}, {21, 30, 1150}})},
        {5000, 50,
         withGroups(singles({20200, 13000, 9000, 6500, 5000, 4000, 3500, 3000, 2500, 2200, 2000, 1800, 1600, 1400,
                             1250}),
                    {{16, 20, 1100}, {21, 30, 800}, {31, 40, 550}, {41, 50, 400}})},
        {std::numeric_limits<double>::infinity(), 100,
         withGroups(singles({25000, 14000, 7500, 5000, 4250, 3500, 2750, 2250, 1750, 1500}),
                    {{11, 20, 1000},
                     {21, 30, 750},
                     {31, 40, 500},
                     {41, 50, 250},
                     {51, 60, 200},
                     {61, 80, 150},
                     {81, 100, 125}})},
    };
    return tables;
}

const ShareTable& shareTableFor(double registered) {
    for (const auto& t : shareTables())
        if (registered < t.playersBelow) return t;
    return shareTables().back();  // a count that is no number
}

std::vector<double> placeAmounts(double registered, double prize) {
    prize = wholePrize(prize);
    const ShareTable& table = shareTableFor(registered);
    std::vector<double> amounts;
    for (int place = 1; place <= table.places; ++place)
        amounts.push_back(std::floor(prize * table.shareOf(place) / kMilliPercent + 0.5));
    // Rounding can miss the prize either way. With three places a prize of 13 gives 7, 4 and 3,
    // one too many, and stays so. The fifty-place shares add up to 99950, so a prize of 100000
    // leaves 50 over and the winner gets 20250 instead of 20200. front() is valid because each
    // table pays at least three places.
    double sum = std::accumulate(amounts.begin(), amounts.end(), 0.0);
    if (sum < prize) amounts.front() += prize - sum;
    return amounts;
}

std::string placeLines(double registered, double prize, Language language) {
    const std::vector<double> amounts = placeAmounts(registered, prize);
    const int places = static_cast<int>(amounts.size());
    std::string out;
    for (int place = 1; place <= std::min(places, kOwnLinePlaces); ++place)
        out += std::string(kPlace.in(language)) + std::to_string(place) + ": " +
               platform::numberToText(amounts[place - 1]) + "<br />";
    for (const auto& g : kLineGroups) {
        // The groups ascend, so the first one that starts past the paid places ends the list; with
        // ten places no group line is written.
        if (g.from > places) break;
        out += std::string(kPlaces.in(language)) + " " + std::to_string(g.from) + "-" + std::to_string(g.to) + ": " +
               platform::numberToText(amounts[g.from - 1]) + "<br />";
    }
    return out;
}

}  // namespace lobby::tournaments
