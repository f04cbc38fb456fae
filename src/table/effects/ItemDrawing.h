// The drawn look of the thrown items: the bomb's body, its burning fuse and flame, a spark, the
// bow with its string and the arrow, and for the burst the mask and the blood overlay of each
// of the eight pieces. Each function clears the drawing it is given and draws one picture state;
// the timelines that pick the states are the effects'. Units are those of the table design.
#pragma once

#include "platform/display/Geometry.h"
#include "platform/display/Graphics.h"

namespace table::effects {

// The bomb: a round body centred on its origin, its cap up and to the right, where the fuse starts.
inline constexpr double kBombRadius = 26;
inline constexpr platform::Point kFuseStart{22.6, -22.6};
void drawBombBody(platform::Graphics& g);

// The fuse, from its start (the origin) to where it burns, after `burnt` (0 to 1) of it is gone;
// and that burning point.
platform::Point fuseTip(double burnt);
void drawFuse(platform::Graphics& g, double burnt);
// The fire at the burning point (its origin), flickering with the frame.
void drawFire(platform::Graphics& g, int frame);

// A spark of a timeline of `kSparkFrames`, flying out along its own x axis and fading.
inline constexpr int kSparkFrames = 24;
void drawSpark(platform::Graphics& g, int frame);

// The bow as drawn points up (-y), its grip at the origin, its string pulled back by `pull`
// units; with `nocked` the arrow lies on the string.
inline constexpr double kBowFullPull = 22;
void drawBow(platform::Graphics& g, double pull, bool nocked);

// The arrow points up with its tip on the origin. `sunk` units of it are in the target (0 while
// it flies).
inline constexpr double kArrowLength = 58;
void drawArrow(platform::Graphics& g, double sunk);

// Piece N's mask (the cell of the cut, filled) and its blood along the broken edges, both in the
// 450 x 450 square of the masks.
void drawPieceMask(platform::Graphics& g, int piece);
void drawBlood(platform::Graphics& g, int piece);

}  // namespace table::effects
