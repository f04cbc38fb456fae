// Where the hand view puts the bet chips and the dealer button, and how a chip stack changes:
// the nine bet spots (0 to 7 beside the other seat panels, 8 for the own seat) with their
// dealer places, the stack's text and picture level, and the path a new stack flies.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/display/Geometry.h"

namespace table::view {

inline constexpr int kSpotCount = 9;
inline constexpr int kOwnSpot = 8;

// The chips' resting place of each spot, in the 1088 x 640 design.
const std::array<platform::Point, kSpotCount>& betSpots();
// Where the dealer button rests for each spot.
const std::array<platform::Point, kSpotCount>& dealerPlaces();
// The dealer button flies in from here.
inline constexpr platform::Point kDealerStart{540, 10};
// A new stack leaves its seat panel from this far into it.
inline constexpr platform::Point kFromSeatOffset{30, 30};

// The short amount text of bets and pots ("$999", "$1k", "$1.5k"), handed in by the window.
using ShortAmountFormat = std::function<std::string(double)>;

// A stack already shown at a spot, updated: its text, and the picture level it takes, only
// when the amount is above the big blind (else it keeps its picture).
struct StackUpdate {
    std::string text;
    std::optional<int> level;
};
StackUpdate updateStack(double amount, int level, double bigBlind, const ShortAmountFormat& shortAmount);

// A new stack's flight: to the main pot and gone (the last bet of a finished round), from the
// main pot to the spot (a payout), or from the seat panel to the spot (a bet).
struct StackFlight {
    platform::Point from, to;
    bool removeOnArrival = false;
};
StackFlight newStackFlight(int spot, bool toPot, bool fromPot, platform::Point seatPanel, platform::Point mainPot);

}  // namespace table::view
