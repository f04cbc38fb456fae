/*
 * Holds the table coordinates for chips and dealer button and derives a stack's update or flight
 * from its arguments alone, keeping no state.
 */
#include "table/view/BetChips.h"

#include <algorithm>

namespace table::view {

const std::array<platform::Point, kSpotCount>& betSpots() {
    static constexpr std::array<platform::Point, kSpotCount> spots{{
        {368, 265}, {286, 265}, {271, 194}, {271, 72}, {790, 63}, {790, 194}, {776, 265}, {688, 265}, {528, 257},
    }};
    return spots;
}

const std::array<platform::Point, kSpotCount>& dealerPlaces() {
    static constexpr std::array<platform::Point, kSpotCount> places{{
        {279, 316}, {235, 304}, {218, 166}, {230, 20}, {831, 20}, {842, 171}, {829, 303}, {661, 316}, {462, 316},
    }};
    return places;
}

StackUpdate updateStack(double amount, int level, double bigBlind, const ShortAmountFormat& shortAmount) {
    StackUpdate u{shortAmount(amount), std::nullopt};
    if (amount > bigBlind) u.level = level;
    return u;
}

StackFlight newStackFlight(int spot, bool toPot, bool fromPot, platform::Point seatPanel, platform::Point mainPot) {
    // A spot outside 0 to 8 takes the nearest valid one, so the lookup stays inside the array.
    const platform::Point at = betSpots()[static_cast<std::size_t>(std::clamp(spot, 0, kOwnSpot))];
    // When both flags are set the payout wins, because this case requires fromPot to be false.
    if (toPot && !fromPot) return {at, mainPot, true};
    if (fromPot) return {mainPot, at, false};
    // A panel at (100, 200) sends its chips from (130, 230).
    return {{seatPanel.x + kFromSeatOffset.x, seatPanel.y + kFromSeatOffset.y}, at, false};
}

}  // namespace table::view
