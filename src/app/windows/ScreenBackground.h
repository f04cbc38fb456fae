// The background of a full-screen lobby window: the felt over the whole design with a bar at
// the top and one at the bottom. The felt stretches over the device's screen as the window is
// fitted; once fitting has ended the bars follow the screen's top and bottom edges.
#pragma once

#include "app/RootState.h"
#include "platform/display/DisplayObjectContainer.h"

namespace app {

class ScreenBackground {
public:
    static constexpr double kTopBarHeight = 70;

    // Adds the felt ("back") and the bars ("graph_up", "graph_down" from `bottomBarY`) to `to`.
    void addTo(platform::DisplayObjectContainer& to, double bottomBarY);
    void fit(const ScreenOffsets& fit) const;

    platform::SpritePtr back, top, bottom;

private:
    double bottomBarY_ = 0;
};

}  // namespace app
