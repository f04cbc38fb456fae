/*
 * Converts between amounts and knob positions in both directions: a value set from outside places
 * the knob, while a drag places the knob first and derives the amount from it.
 */
#include "table/view/BetBar.h"

#include <algorithm>
#include <cmath>

namespace table::view {

double BetBar::knobFor(double value) const {
    if (!(highest_ > lowest_)) return kTravel;  // one possible amount: the knob rests at the end
    return std::clamp(std::floor(kTravel * (value - lowest_) / (highest_ - lowest_)), 0.0, kTravel);
}

void BetBar::initWindow(double value, double highest, double lowest, double bigBlind, double ownChips) {
    if (value < bigBlind) value = bigBlind;
    if (value > ownChips) value = ownChips;
    if (value > highest) value = lowest = highest;
    highest_ = highest;
    lowest_ = lowest;
    value_ = value;
    knobX_ = knobFor(value);
}

bool BetBar::dragKnob(double x) {
    knobX_ = std::clamp(x, 0.0, kTravel);
    double candidate = std::floor(lowest_ + knobX_ * (highest_ - lowest_) / kTravel);
    // With bounds 1000 and 100000 and the value at 1000, x = 1 gives 1309 and is refused, while x
    // = 4 gives 2237 and is taken. The knob moves either way.
    bool take = std::fabs(candidate - value_) >= lowest_ || candidate == lowest_ || candidate == highest_;
    if (!take || candidate == value_) return false;
    value_ = candidate;
    return true;
}

void BetBar::pressTrack(bool leftOfKnob, double bigBlind, double ownChips) {
    // The upper bound is never below the lower one, as std::clamp requires.
    double next = std::clamp(value_ + (leftOfKnob ? -lowest_ : lowest_), lowest_, std::max(lowest_, highest_));
    initWindow(next, highest_, lowest_, bigBlind, ownChips);
}

}  // namespace table::view
