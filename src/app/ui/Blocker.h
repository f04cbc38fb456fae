// A dimmed full-screen blocker: a sprite that covers an area, takes every tap on it and
// stops it there, so nothing beneath can be used while it is shown.
#pragma once

#include "platform/display/DisplayObjectContainer.h"

namespace app::ui {

// `alpha` 0 blocks without dimming.
platform::SpritePtr makeBlocker(double width, double height, double alpha);

}  // namespace app::ui
