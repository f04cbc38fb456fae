// The buy-in's amounts: the bounds and the suggestion the buy-in window offers, from the
// table's limits, the chips left at this table from an earlier visit and the chips already on
// the seat; and its slider `barWINDOW`, a knob on a 340-unit track between those bounds. Pure
// state; the window draws the knob at `knob()` and the amount text.
#pragma once

#include <string>

namespace table {

struct BuyInLimits {
    double minCRED = 0, maxCRED = 0;  // the table's smallest and largest buy-in
    double aducChips = 0;             // the suggested amount
    double exCredits = 0;             // chips left at this table from an earlier visit
    double credits2 = 0;              // chips on the seat now
};

struct BuyInBounds {
    double min = 0, max = 0, suggestion = 0;
    bool operator==(const BuyInBounds&) const = default;
};

// Chips left from before above the largest buy-in fix the amount; above the smallest they
// raise it. Chips on the seat bring the smallest back to the table's and lower the largest by
// them (not below 0), the smallest and the suggestion held at or under the largest.
BuyInBounds buyInBounds(const BuyInLimits& limits);

class BuyInBar {
public:
    static constexpr double kTrack = 340;
    static constexpr double kTouchOffset = 25;  // half the knob: a track press centres it there

    // `initWindow(value, max, min)`: a value above the largest makes the value and the smallest
    // both the largest; the knob goes to the value's place (the left end when there is no room).
    void initWindow(double value, double max, double min);
    // The knob dragged to x (held on the track): the amount under it, kept in the bounds.
    void dragTo(double x);
    // A press on the track at x puts the knob there minus half its width (at most the end).
    void pressTrack(double x) { dragTo(x - kTouchOffset > kTrack ? kTrack : x - kTouchOffset); }

    double amount() const { return amount_; }
    double knob() const { return knob_; }
    double min() const { return min_; }
    double max() const { return max_; }
    // The amount as the bar shows it and the buy-in call sends it: a plain number.
    std::string text() const;

private:
    double amount_ = 0;
    double knob_ = 0;
    double min_ = 100, max_ = 100000;
};

}  // namespace table
