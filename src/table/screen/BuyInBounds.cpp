/*
 * Works out the buy-in range in two steps, earlier chips first and seat chips second, and maps a
 * range linearly onto the slider.
 */
#include "table/screen/BuyInBounds.h"

#include <algorithm>
#include <cmath>

#include "platform/Value.h"

namespace table {

BuyInBounds buyInBounds(const BuyInLimits& l) {
    BuyInBounds b{l.minCRED, l.maxCRED, l.aducChips};
    if (l.exCredits > l.maxCRED) {
        b = {l.exCredits, l.exCredits, l.exCredits};
    } else if (l.exCredits > l.minCRED) {
        b.min = b.suggestion = l.exCredits;
    }
    if (l.credits2 > 0) {
        b.min = b.suggestion = l.minCRED;
        b.max = std::max(0.0, b.max - l.credits2);
        // With limits 100 to 1000 and 950 on the seat, the largest falls to 50 and all three
        // become 50.
        if (b.min > b.max) b.min = b.suggestion = b.max;
        if (b.suggestion > b.max) b.suggestion = b.max;
    }
    return b;
}

void BuyInBar::initWindow(double value, double max, double min) {
    if (value > max) value = min = max;
    min_ = min;
    max_ = max;
    amount_ = value;
    // Value 325 between 100 and 1000 gives 340 * 225 / 900 = 85.
    knob_ = max > min ? std::floor(kTrack * (value - min) / (max - min)) : 0;
}

void BuyInBar::dragTo(double x) {
    knob_ = std::clamp(x, 0.0, kTrack);
    double amount = std::floor(min_ + knob_ * (max_ - min_) / kTrack);
    // The bounds are ordered first because std::clamp is undefined when the lower one exceeds the
    // upper.
    amount_ = std::clamp(amount, std::min(min_, max_), std::max(min_, max_));
}

std::string BuyInBar::text() const { return platform::numberToText(amount_); }

}  // namespace table
