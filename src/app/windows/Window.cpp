/*
 * Holds the stretching of backgrounds over the screen margins and the window's base answers to
 * text lookups and named calls.
 */
#include "app/windows/Window.h"

#include "app/windows/WindowKit.h"

namespace app {

void stretchBackground(platform::DisplayObject& background, const ScreenOffsets& fit, double x, double y,
                       double width, double height) {
    if (!fit.nuMaiFacResize) return;
    // A background at x 0, 800 wide, with offSetX 50 goes to -50 and becomes 900 wide.
    background.setPosition(x - fit.offSetX, y - fit.offSetY);
    background.setWidth(width + 2 * fit.offSetX);
    background.setHeight(height + 2 * fit.offSetY);
}

void stretchTopBar(platform::DisplayObject& bar, const ScreenOffsets& fit, double height) {
    if (!fit.nuMaiFacResize) return;
    bar.setPosition(-fit.offSetX, -fit.offSetY);
    bar.setWidth(kDesignWidth + 2 * fit.offSetX);
    // Grows by one offset only, so the lower edge stays put: height 70 with offSetY 20 spans -20
    // to 70.
    bar.setHeight(height + fit.offSetY);
}

const std::string& Window::lang(int index) const { return kit_.lang(index); }

bool Window::invoke(std::string_view name, const platform::Value&) {
    if (name == "kill") {
        kill();
        return true;
    }
    platform::reportUnknownMethod(this->name(), name);
    return false;
}

}  // namespace app
