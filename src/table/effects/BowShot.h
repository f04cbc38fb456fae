// A bow thrown at a seat: the bow appears at the thrower's panel turned towards the target by
// a fixed angle for each pair of panels, shoots an arrow at its 50th frame and goes at its
// 100th; the arrow flies (waiting on its first frame) to the target panel and, once it lands,
// plays its frames 2 to 463 and goes. Panels are 0 to 7 for `u0` to `u7` and 8 for the own `u`.
#pragma once

#include "platform/display/Geometry.h"

namespace table::effects {

inline constexpr int kOwnPanel = 8;
inline constexpr int kPanelCount = 9;
inline constexpr platform::Point kBowOffset{85, 50};          // from the thrower panel's position
inline constexpr platform::Point kArrowTargetOffset{80, 60};  // into the target panel
inline constexpr int kArrowShotFrame = 50;
inline constexpr int kBowLastFrame = 100;
inline constexpr int kArrowLandedFrame = 2;
inline constexpr int kArrowLastFrame = 463;

// The bow's turn in degrees, clockwise on the screen, for a thrower and a target panel; 0 (the
// bow as drawn) for a pair the table does not list.
double bowAngle(int thrower, int target);

class BowShot {
public:
    BowShot(int thrower, int target, platform::Point throwerPanel, platform::Point targetPanel);

    platform::Point bowPosition() const { return bowAt_; }
    double angle() const { return angle_; }
    // The arrow starts at the bow with the bow's angle and moves here, without turning.
    platform::Point arrowTarget() const { return arrowTo_; }

    struct Frame {
        bool shootArrow = false;   // make the arrow and start its flight
        bool removeBow = false;
        bool removeArrow = false;  // the whole shot is over
    };
    // One frame of the bow's and the arrow's timelines.
    Frame frame();
    // The arrow's flight ended: it plays on from its second frame.
    void arrowLanded();

    int bowFrame() const { return bowFrame_; }
    int arrowFrame() const { return arrowFrame_; }  // 0 before it is shot; 1 while it flies
    bool done() const { return bowGone_ && arrowGone_; }

private:
    platform::Point bowAt_, arrowTo_;
    double angle_;
    int bowFrame_ = 1;
    int arrowFrame_ = 0;
    bool arrowLanded_ = false;
    bool bowGone_ = false;
    bool arrowGone_ = false;
};

}  // namespace table::effects
