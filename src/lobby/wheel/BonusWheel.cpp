/*
 * Turns a server's stop value into a sector and plays the spin toward it, one frame at a time.
 * sectorFor finds the sector, stopWindow works back from its span to the angles where braking has
 * to begin, and WheelSpin runs the speed down until the wheel rests there. The outcome is fixed
 * before the first frame; the random draws change only the course and the resting place within the
 * sector.
 */
#include "lobby/wheel/BonusWheel.h"

#include <algorithm>
#include <cmath>

namespace lobby::wheel {

namespace {

constexpr double kTurn = 360;

// fmod keeps the sign of its input, so negatives need a turn added: -30 becomes 330, 725 becomes 5
// and 360 becomes 0.
double wrapAngle(double a) {
    a = std::fmod(a, kTurn);
    return a < 0 ? a + kTurn : a;
}

// The shorter way round between two angles.
double circularDistance(double a, double b) {
    // For 350 and 10 the plain difference is 340; the other way round is 20, which wins.
    double d = std::fabs(wrapAngle(a) - wrapAngle(b));
    return std::min(d, kTurn - d);
}

// Sector 1 ends at 360, but wrapAngle turns 360 into 0, so 0 has to count as its end.
bool inSpan(double angle, const Sector& s) {
    return (angle >= s.spanStart && angle <= s.spanEnd) || (s.spanEnd == kTurn && angle == 0);
}

}  // namespace

// The order matters: sectorFor uses number - 1 as the index, and the disc drawing takes
// neighbouring entries for neighbouring sectors, with spans falling as numbers rise.
const std::array<Sector, kSectorCount>& sectors() {
    static constexpr std::array<Sector, kSectorCount> table{{
        {1, 332, 360, 500},
        {2, 303, 331, 10000},
        {3, 273, 301, 1000},
        {4, 241, 271, 20000},
        {5, 212, 239, 6000},
        {6, 181, 210, 4000},
        {7, 150, 179, 100000},
        {8, 120, 148, 1500},
        {9, 90, 118, 3000},
        {10, 58, 87, 15000},
        {11, 30, 56, 2000},
        {12, 1, 28, 50000},
    }};
    return table;
}

const Sector* sectorFor(double allowStopOn) {
    // Written as a negated range test so that NaN, which fails both comparisons, is turned away
    // too. This must precede the cast to an index.
    if (!(allowStopOn >= 1 && allowStopOn <= kSectorCount) || allowStopOn != std::floor(allowStopOn)) return nullptr;
    return &sectors()[static_cast<std::size_t>(allowStopOn) - 1];
}

// Sector 12 with range 24 gives -14 to -11, which wraps to 346 to 349. Sector 11 with range 0
// gives -9 to 17; a window across zero cannot be tested as low to high, so it is cut to 0 to 17.
// The narrowest case, sector 11 with range 24, is still 2 degrees wide, so a cruising step of at
// most 2 degrees cannot jump it.
StopWindow stopWindow(const Sector& sector, int range) {
    StopWindow w{sector.spanStart + range - kStoppingSpeed, sector.spanEnd - kStoppingSpeed};
    if (w.high < 0) {
        w.low += kTurn;
        w.high += kTurn;
    } else if (w.low < 0) {
        w.low = 0;
    }
    return w;
}

double minuteStamp(double epochMs) { return std::floor(epochMs / 60000.0); }

// The initialisers build on each other in the order the members are declared: range_ before
// window_, stopAt_ before speedR_. Draws out of range are clamped; an extra of 49 gives drive 99
// and speed 33.
WheelSpin::WheelSpin(const Sector& stopOn, Draws draws)
    : sector_(stopOn),
      range_(std::clamp(draws.range, 0, kMaxRange)),
      window_(stopWindow(stopOn, range_)),
      stopAt_(kBaseDrive + std::clamp(draws.driveExtra, 0, kMaxDriveExtra)),
      speedR_(stopAt_ / 3) {}

// Latches the first hit. The wheel leaves the window while it brakes, and without the latch the
// braking would end there.
bool WheelSpin::hitTest() {
    if (hitted_ || window_.contains(angle_)) hitted_ = true;
    return hitted_;
}

void WheelSpin::settleInSpan() {
    if (inSpan(angle_, sector_)) return;
    bool nearerStart = circularDistance(angle_, sector_.spanStart) <= circularDistance(angle_, sector_.spanEnd);
    angle_ = wrapAngle(nearerStart ? sector_.spanStart : sector_.spanEnd);
}

bool WheelSpin::step() {
    if (stopped_) return false;
    // The speed follows the drive only above 2. The first value at or below 2 stays as the
    // cruising speed, while the drive keeps decaying without effect.
    if (speedR_ > kCruiseSpeed) speedR_ = stopAt_ / 3;
    // Braking comes before the move, so from speed 2 the frames turn 1.95, 1.90 and so on, about
    // 39 degrees in all, which is the lead stopWindow allows.
    if (speedR_ <= kCruiseSpeed && hitTest()) speedR_ -= kBrakeStep;
    if (speedR_ < kRestSpeed && hitTest()) {
        stopAt_ = 0;
        speedR_ = 0;
        stopped_ = true;
        settleInSpan();
        return true;
    }
    angle_ = wrapAngle(angle_ + speedR_);
    stopAt_ -= stopAt_ / kDriveDecay;
    return false;
}

}  // namespace lobby::wheel
