// The prize split of a tournament: the share table for the number of players, whole-number
// amounts with the remainder to the winner, and the place lines.
#include <gtest/gtest.h>

#include <numeric>

#include "lobby/tournaments/PrizeSplit.h"

namespace lobby::tournaments {
namespace {

// The start value 0.0 keeps the running sum a double; with an int 0 each partial sum would be cut
// to a whole number.
double sum(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0); }

TEST(PrizeSplit, ThePlayerCountPicksTheTable) {
    // Neighbouring entries sit on both sides of a boundary: 19 players still pay 3 places and 20
    // pay 7, so a limit moved by one fails here.
    const std::pair<double, int> cases[] = {{3, 3},    {19, 3},   {20, 7},   {49, 7},    {50, 10},  {99, 10},
                                            {100, 30}, {299, 30}, {300, 50}, {4999, 50}, {5000, 100}};
    for (auto [players, places] : cases) EXPECT_EQ(shareTableFor(players).places, places) << players;
}

TEST(PrizeSplit, SharesAddUpToTheWholeExceptTheFiftyPlaceTable) {
    for (const auto& t : shareTables()) {
        int total = 0;
        for (int place = 1; place <= t.places; ++place) {
            ASSERT_GT(t.shareOf(place), 0) << t.places << " place " << place;
            total += t.shareOf(place);
        }
        // Shares are thousandths of a percent: 100000 is the whole, and 99950 is the 99.95 % of
        // the fifty-place table.
        EXPECT_EQ(total, t.places == 50 ? 99950 : 100000) << t.places;
        EXPECT_EQ(t.shareOf(t.places + 1), 0);
    }
}

TEST(PrizeSplit, RoundingLeftoversGoToTheWinner) {
    std::vector<double> a = placeAmounts(150, 12345);
    ASSERT_EQ(a.size(), 30u);
    EXPECT_EQ(a[0], 2596) << "2592 and the 4 that rounding left over";
    EXPECT_EQ(sum(a), 12345);

    std::vector<double> b = placeAmounts(4000, 100000);
    // 4000 players use the fifty-place table. The 0.05 % it leaves undistributed is 50 of 100000,
    // and the winner gets it on top of 20200.
    EXPECT_EQ(b[0], 20250) << "the table gives out 99.95 %";
    EXPECT_EQ(sum(b), 100000);

    EXPECT_EQ(placeAmounts(150, 3000)[20], 35) << "1.15 % of 3000 is 34.5, a half rounded up";
    EXPECT_EQ(placeAmounts(3, 1000), (std::vector<double>{500, 300, 200}));
}

TEST(PrizeSplit, LinesShowFifteenPlacesThenOneLinePerGroup) {
    EXPECT_EQ(placeLines(10, 1000, Language::English), "Place 1: 500<br />Place 2: 300<br />Place 3: 200<br />");
    std::string lines = placeLines(6000, 100000, Language::English);
    EXPECT_NE(lines.find("Place 11: 1000<br />Place 12: 1000<br />"), std::string::npos);
    EXPECT_NE(lines.find("Place 15: 1000<br />Places  16-20: 1000<br />Places  21-30: 750<br />"), std::string::npos);
    EXPECT_NE(lines.find("Places  61-80: 150<br />Places  81-100: 125<br />"), std::string::npos);
    EXPECT_EQ(lines.find("Place 16:"), std::string::npos);
    std::string fifty = placeLines(400, 10000, Language::Romanian);
    // Position 0 means the text begins with this line. The amount is 2020 plus the 5 that the
    // table leaves out of 10000. Single places use the Romanian word, while the group line below
    // keeps "Place".
    EXPECT_EQ(fifty.find("Locul 1: 2025<br />"), 0u);
    EXPECT_NE(fifty.find("Place  41-50: 40<br />"), std::string::npos);
    EXPECT_EQ(fifty.find("51-60"), std::string::npos) << "groups only as far as the table reaches";
}

}  // namespace
}  // namespace lobby::tournaments
