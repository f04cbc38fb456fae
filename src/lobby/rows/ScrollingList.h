// The kinetic scrolling of the lobby's lists (tables, tournaments, people): a press, a drag
// that follows the finger one frame at a time, and on release either a tap on the row first
// pressed or a glide that slows by a twentieth a frame and snaps onto the list's ends. Pure
// state: the window feeds it the pointer and reads the list's position back.
#pragma once

#include <array>

namespace lobby::rows {

// The numbers of one kind of list.
struct ScrollRules {
    double drag = 20;          // the glide loses speed / drag every frame
    double height = 262;       // bottom edge of the visible area, in the parent's coordinates
    double top = 103;          // the largest position: the list at its start
    double moveThreshold = 5;  // a frame's movement above this turns the press into a drag
    double stopSpeed = 0.5;    // a glide slower than this stops where it stands
    int fewestRowsToScroll = 4;
};

// The table and tournament lists.
inline constexpr ScrollRules kLobbyListRules{};
// The people lists: any movement, however small, makes the press a drag.
inline constexpr ScrollRules kPeopleListRules{.moveThreshold = 0};

class ScrollingList {
public:
    static constexpr int kSpeedSamples = 10;

    enum class Phase { Idle, Pressed, Gliding };
    enum class Release { None, Tap, Glide };

    explicit ScrollingList(ScrollRules rules = kLobbyListRules) : rules_(rules) {}

    // After every rebuild: the number of rows and the height the list is drawn at. The
    // position and a running glide are kept.
    void setContent(int rows, double drawnHeight);
    void setY(double y) { y_ = y; }
    double y() const { return y_; }

    // A press on row `row`, the pointer at `pointerY` in the parent's coordinates. Stops a glide.
    void press(int row, double pointerY);
    // One frame while pressed: the list follows the pointer, held between its two ends.
    void dragStep(double pointerY);
    // The pointer went up, on or off the list: a tap on the pressed row, or a glide.
    Release release();
    // One frame of the glide (while the list is on screen).
    void glideStep();

    Phase phase() const { return phase_; }
    int pressedRow() const { return pressedRow_; }
    bool moved() const { return miscat_; }  // the press moved more than the threshold in a frame
    double speed() const { return speed_; }
    const std::array<double, kSpeedSamples>& speedArray() const { return speedArray_; }
    // The smallest position (the list scrolled to its end) and the largest (at its start).
    double lowest() const;
    double highest() const { return rules_.top; }
    bool canScroll() const { return rows_ >= rules_.fewestRowsToScroll; }

private:
    ScrollRules rules_;
    int rows_ = 0;
    double drawnHeight_ = 0;
    double y_ = 0;
    Phase phase_ = Phase::Idle;
    int pressedRow_ = -1;
    bool miscat_ = false;
    double speed_ = 0;
    double prevY_ = 0;  // the pointer in the list's own coordinates at the previous frame
    std::array<double, kSpeedSamples> speedArray_{};
};

}  // namespace lobby::rows
