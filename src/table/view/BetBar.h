// The hand view's bet bar: a value between a lowest and a highest amount, chosen by dragging a
// knob along a 320-pixel track or by pressing the track beside it, so that the value moves in
// steps of the lowest amount. Pure state; the window draws the knob at `knobX()` and the value
// text, and repeats a held track press every 150 ms.
#pragma once

namespace table::view {

class BetBar {
public:
    static constexpr double kBarWidth = 360;
    static constexpr double kKnobWidth = 40;
    static constexpr double kTravel = kBarWidth - kKnobWidth;  // the knob's x runs 0 to 320
    static constexpr double kTrackRepeatMs = 150;
    static constexpr double kInitialLowest = 1000;
    static constexpr double kInitialHighest = 100000;

    // Sets the bar: the value is raised to the big blind when below it and lowered to the own
    // chips when above them; when it is then above the highest, the value and the lowest both
    // become the highest. The knob goes to the value's place (the right end when the highest is
    // not above the lowest).
    void initWindow(double value, double highest, double lowest, double bigBlind, double ownChips);

    // The knob dragged (or pressed) to x, held on the track. The shown value takes the candidate
    // under the knob only when it differs from the shown value by at least the lowest value or is
    // one of the two ends. True when the shown value changed.
    bool dragKnob(double x);
    // A press on the track, left of the knob or not: one step of the lowest value down or up,
    // kept between the ends, and the bar set again with it.
    void pressTrack(bool leftOfKnob, double bigBlind, double ownChips);

    double value() const { return value_; }
    double lowest() const { return lowest_; }
    double highest() const { return highest_; }
    double knobX() const { return knobX_; }

private:
    double knobFor(double value) const;

    double value_ = kInitialLowest;
    double lowest_ = kInitialLowest;
    double highest_ = kInitialHighest;
    double knobX_ = 0;
};

}  // namespace table::view
