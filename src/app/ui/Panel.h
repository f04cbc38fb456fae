// Rounded panels in the house style: the background of windows, cards and dialogs.
#pragma once

#include <cstdint>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"

namespace app::ui {

// Draws a panel of the given size at 0, 0 into a drawing (which it clears first).
void drawPanel(platform::Graphics& g, double width, double height);
// A sprite that draws a panel; its children go on top.
platform::SpritePtr makePanel(double width, double height);
// A plain area of one colour (a screen background, an edge bar), `width` x `height`.
platform::SpritePtr makeArea(double width, double height, std::uint32_t rgb);
// The dark well with the panel's rim that a list's rows sit in.
platform::SpritePtr makeWell(double width, double height);

}  // namespace app::ui
