/*
 * Looks up the bow's turn and steps the two timelines of a shot as plain counters, with no display
 * object involved. The owner has to call frame() once a frame, act on the flags it answers, and
 * report the end of the flight through arrowLanded(); without that report the arrow stays on frame
 * 1 and done() does not turn true.
 */
#include "table/effects/BowShot.h"

#include <array>

namespace table::effects {

namespace {

// Rows: thrower, columns: target; both in the order u, u0 ... u7. The diagonal is never used.
constexpr std::array<std::array<double, kPanelCount>, kPanelCount> kAngles{{
    {0, -90, -88, -70, -50, 50, 70, 88, 90},
    {90, 0, -80, -30, -20, 50, 70, 88, 90},
    {95, 100, 0, -10, -5, 70, 80, 90, 95},
    {115, 145, 175, 0, 0, 80, 90, 100, 110},
    {130, 150, 175, 180, 0, 90, 100, 125, 135},
    {-130, -120, -115, -95, -90, 0, -180, -175, -160},
    {-120, -110, -110, -90, -70, 0, 0, -170, -135},
    {-95, -95, -90, -70, -60, 4, 5, 0, -98},
    {-90, -90, -88, -60, -50, 20, 45, 88, 0},
}};

// The table's row or column of a panel: the own seat first.
int tableIndex(int panel) { return panel == kOwnPanel ? 0 : panel + 1; }
bool isPanel(int panel) { return panel >= 0 && panel < kPanelCount; }

platform::Point offsetBy(platform::Point p, platform::Point d) { return {p.x + d.x, p.y + d.y}; }

}  // namespace

double bowAngle(int thrower, int target) {
    if (!isPanel(thrower) || !isPanel(target)) return 0;
    // Thrower 2 and target kOwnPanel give row 3, column 0: 115 degrees.
    return kAngles[tableIndex(thrower)][tableIndex(target)];
}

BowShot::BowShot(int thrower, int target, platform::Point throwerPanel, platform::Point targetPanel)
    : bowAt_(offsetBy(throwerPanel, kBowOffset)),
      arrowTo_(offsetBy(targetPanel, kArrowTargetOffset)),
      angle_(bowAngle(thrower, target)) {}

BowShot::Frame BowShot::frame() {
    Frame f;
    if (!bowGone_) {
        // The counter starts at 1, so the arrow leaves on the 49th call and the bow goes on the
        // 99th.
        ++bowFrame_;
        if (bowFrame_ == kArrowShotFrame) {
            f.shootArrow = true;
            arrowFrame_ = 1;
        }
        if (bowFrame_ == kBowLastFrame) f.removeBow = bowGone_ = true;
    }
    if (arrowLanded_ && !arrowGone_ && !f.shootArrow) {
        ++arrowFrame_;
        if (arrowFrame_ == kArrowLastFrame) f.removeArrow = arrowGone_ = true;
    }
    return f;
}

void BowShot::arrowLanded() {
    // A landing reported before the shot or a second time is ignored, so it cannot rewind the
    // arrow.
    if (arrowFrame_ == 0 || arrowLanded_) return;
    arrowLanded_ = true;
    arrowFrame_ = kArrowLandedFrame;
}

}  // namespace table::effects
