// The hourly bonus wheel's rules: its twelve sectors with their spans and prizes, the stop
// window of each sector, the minute stamps that decide when the wheel may open again, and the
// spin itself as a step run once a frame. The server names the sector beforehand; the spin
// drives fast, cruises until it reaches that sector's window and brakes into the sector. The
// window draws the two random numbers and hands them in, so a spin is fully repeatable.
#pragma once

#include <array>

namespace lobby::wheel {

inline constexpr int kSectorCount = 12;
inline constexpr double kStoppingSpeed = 39;  // degrees turned while braking from 2 to below 0.1
inline constexpr int kMaxRange = 24;          // the random part of the stop window: 0 to 24
inline constexpr int kMaxDriveExtra = 49;     // the random part of the drive: 0 to 49
inline constexpr double kBaseDrive = 50;      // the drive value starts at 50 + the random part
inline constexpr double kDriveAtCreation = 100;
inline constexpr double kCruiseSpeed = 2;     // at or below this the wheel looks for its window
inline constexpr double kBrakeStep = 0.05;    // degrees a frame lost while braking
inline constexpr double kRestSpeed = 0.1;     // below this the wheel stops
inline constexpr double kDriveDecay = 100;    // the drive loses drive / 100 every frame
inline constexpr double kMinutesBetweenSpins = 60;

// A sector shows while the wheel's angle (clockwise, degrees in [0, 360)) lies in its span.
struct Sector {
    int number = 0;
    double spanStart = 0, spanEnd = 0;
    double prize = 0;  // points
};
const std::array<Sector, kSectorCount>& sectors();
// The sector of a server's stop value; nothing for a value that is no whole number 1 to 12.
const Sector* sectorFor(double allowStopOn);
// A spin is offered only for a sector the wheel has: any other value counts as none, so no
// spin can run for ever.
inline bool spinAvailable(double allowStopOn) { return sectorFor(allowStopOn) != nullptr; }

// The angles at which the cruising wheel starts to brake so that it rests in the sector:
// 39 degrees before the span, `range` degrees later at the low end; wrapped into [0, 360).
struct StopWindow {
    double low = 0, high = 0;
    bool contains(double angle) const { return angle >= low && angle <= high; }
};
StopWindow stopWindow(const Sector& sector, int range);

// Minutes since the epoch, cut to a whole number: the stamp of a menu or wheel window.
double minuteStamp(double epochMs);
// The wheel opens from the menu once 60 minutes lie between the menu's stamp and the last spin's.
inline bool wheelDue(double menuMinute, double lastSpinMinute) {
    return menuMinute - lastSpinMinute >= kMinutesBetweenSpins;
}

class WheelSpin {
public:
    struct Draws {
        int range = 0;       // 0 to kMaxRange
        int driveExtra = 0;  // 0 to kMaxDriveExtra
    };

    // The spin starts at angle 0 with the drive at 50 + driveExtra and the speed a third of it.
    WheelSpin(const Sector& stopOn, Draws draws);

    // One frame. True on the frame the wheel stops; it does not move in that frame, and it rests
    // inside the sector's span (placed on the nearer edge should the braking fall short).
    bool step();

    bool stopped() const { return stopped_; }
    double angle() const { return angle_; }
    double speed() const { return speedR_; }
    double drive() const { return stopAt_; }
    bool hitted() const { return hitted_; }
    const Sector& sector() const { return sector_; }
    const StopWindow& window() const { return window_; }
    int range() const { return range_; }

private:
    bool hitTest();
    void settleInSpan();

    Sector sector_;
    int range_;
    StopWindow window_;
    double stopAt_;
    double speedR_;
    double angle_ = 0;
    bool hitted_ = false;
    bool stopped_ = false;
};

}  // namespace lobby::wheel
