// The pictures of the seven trophies, drawn in the house theme: each a cup on a plinth in its
// own metal with the mark of how it is won (a crown for the royal flush, "100" for a hundred
// hands won, a chip for the big pot, a star for a tournament, "1000" for a thousand hands
// played, four of a kind's "4", a diamond for a million points). A picture is kTrophyWidth x
// kTrophyHeight with its top-left corner at 0, 0.
#pragma once

#include "platform/display/DisplayObjectContainer.h"

namespace lobby {

inline constexpr int kTrophyCount = 7;
inline constexpr double kTrophyWidth = 120;
inline constexpr double kTrophyHeight = 150;

// Trophies 1 to kTrophyCount; any other number gives an empty sprite.
platform::SpritePtr makeTrophy(int number);

}  // namespace lobby
