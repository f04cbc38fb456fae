// A bomb thrown at a seat: its flight from the thrower's panel to the target's (turning as it
// goes) while its fuse burns for 200 frames, the sparks at the fuse's tip, and the burst that
// cuts a snapshot of the target panel into eight masked pieces, lets them drift apart and slow
// down, holds them, fades them out and then shows the panel again. Geometry and state only:
// the window draws the snapshot, masks and blood overlays, and hands in the random numbers.
#pragma once

#include <array>
#include <functional>

#include "platform/display/Geometry.h"

namespace table::effects {

// Random fractions in [0, 1), drawn in a fixed order so that a test can hand in its own.
using RandomFraction = std::function<double()>;

inline constexpr int kPieceCount = 8;
inline constexpr platform::Point kBombOffset{85, 50};  // from each panel's position
inline constexpr double kBombScale = 0.8;
inline constexpr double kBombStartRotation = -20;     // then 1 degree more every tween step
inline constexpr int kFuseFrames = 200;               // the flame's last frame bursts the bomb
inline constexpr platform::Rect kSnapshot{0, 0, 104, 74};  // drawn from the target panel's origin
inline constexpr double kPieceWidth = 180, kPieceHeight = 135;  // the snapshot as each piece shows it
inline constexpr double kMaskScaleX = 0.4, kMaskScaleY = 0.3;   // masks and blood overlays
inline constexpr double kMaskSize = 450;  // masks are drawn in a 450 x 450 square, so they cover a piece
inline constexpr double kDriftShare = 4;  // a piece moves a quarter of its speed a frame
inline constexpr double kDriftDrag = 30;  // and its speed loses a thirtieth
inline constexpr double kDriftStop = 0.5;
inline constexpr int kHoldCount = 200;    // the hold runs the counter from 200 down to 1
inline constexpr double kFadeStep = 0.008;
inline constexpr double kFadeGone = 0.05;

// The bomb's flight, for the tween engine (its speed rule and step limit), turning 1 degree a step.
struct BombFlight {
    platform::Point from, to;
    double scale = kBombScale;
    double rotation = kBombStartRotation;
};
BombFlight bombFlight(platform::Point throwerPanel, platform::Point targetPanel);

// Where a spark goes whenever its timeline starts over: to the fuse's tip (the flame's position
// plus the fuse's), at a random rotation of 0 to 360 degrees, playing on from a random frame 2 to 21.
struct SparkStart {
    platform::Point at;
    double rotation = 0;
    int frame = 2;
};
SparkStart sparkStart(platform::Point flame, platform::Point fuse, const RandomFraction& random);

// Piece N's mask (N from 1), a four-cornered cell of the 450 x 450 mask square; the eight cells
// tile it, so the pieces put together show the whole snapshot.
const std::array<platform::Point, 4>& pieceMask(int piece);
// The same outline in the piece holder's units (the mask scaled 40 % wide and 30 % high).
std::array<platform::Point, 4> pieceOutline(int piece);

struct BurstPiece {
    platform::Point offset;  // from the target panel's position, where every holder starts
    double dx = 0, dy = 0;   // speeds
    double alpha = 1;
    bool gone = false;       // faded out and removed with its mask and overlay
};

class BombThrow {
public:
    enum class Phase { Flying, Drifting, Holding, Fading, Done };
    enum class Event {
        None,
        Burst,     // snapshot the target panel, put up the pieces, hide the panel, remove the bomb
        PanelBack  // the last piece is gone: show the target panel again
    };

    // The pieces' speeds are drawn now, x then y for pieces 1 to 8.
    explicit BombThrow(const RandomFraction& random);

    // One frame of the fuse, then of the burst.
    Event frame();

    Phase phase() const { return phase_; }
    int fuseFrame() const { return fuseFrame_; }
    const std::array<BurstPiece, kPieceCount>& pieces() const { return pieces_; }

private:
    void drift();
    void fade();

    Phase phase_ = Phase::Flying;
    int fuseFrame_ = 1;
    int hold_ = kHoldCount;
    std::array<BurstPiece, kPieceCount> pieces_{};
};

}  // namespace table::effects
