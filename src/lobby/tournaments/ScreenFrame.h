// The felt screen the tournament windows stand on, in the 1088 x 640 design: the background,
// the top bar with the window's title, the bottom bar, and darker wells for lists and texts.
// Its layout for the screen offsets stretches the background and keeps the bars on the
// screen's edges.
#pragma once

#include "app/RootState.h"
#include "app/ScreenFit.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"

namespace lobby::tournaments {

class ScreenFrame {
public:
    static constexpr double kTopBarHeight = 70;
    static constexpr double kBottomBarY = 550;

    // Adds the background, the top bar with the title `txt` and, when asked, the bottom bar
    // to `window`, before its other parts.
    void addTo(platform::Sprite& window, bool withBottomBar);
    void reArrangeItems(const app::ScreenOffsets& fit);

    platform::TextFieldPtr title;
    platform::SpritePtr bottomBar;  // null without one

private:
    platform::SpritePtr back_, topBar_;
};

// A darker well than the felt, with the panel's rim, at `x`, `y`.
platform::SpritePtr makeWell(double x, double y, double width, double height);

}  // namespace lobby::tournaments
