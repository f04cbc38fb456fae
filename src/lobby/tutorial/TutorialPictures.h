// The drawn picture of each step of the tutorial, one hand played through: the player's two
// cards before the flop, the betting controls, the flop, the turn and the river with the
// example's pair marked, the showdown lost to the opponent's pair of aces, and the strongest
// and weakest hands side by side. Each picture is a sprite of kPictureWidth x kPictureHeight
// that takes no taps; the few words it carries follow the language.
#pragma once

#include <string_view>

#include "platform/display/DisplayObjectContainer.h"

namespace lobby {

inline constexpr double kPictureWidth = 778;
inline constexpr double kPictureHeight = 320;

// Steps 1 to 7; any other step gives an empty picture.
platform::SpritePtr makeStepPicture(int step, std::string_view limba);

}  // namespace lobby
