/*
 * Fits window backgrounds to the screen margins and ends the chain of calls by name, where only
 * "kill" is known and other names are reported.
 */
#include "app/WindowBase.h"

namespace app {

void stretchBackground(platform::DisplayObject& background, const ScreenOffsets& fit, double x, double y,
                       double width, double height) {
    if (!fit.nuMaiFacResize) return;
    // A width of 1000 at x 0 with offSetX 40 becomes 1080 at x -40, so the right edge lands at
    // 1040.
    background.setPosition(x - fit.offSetX, y - fit.offSetY);
    background.setWidth(width + 2 * fit.offSetX);
    background.setHeight(height + 2 * fit.offSetY);
}

bool WindowBase::invoke(std::string_view name, const platform::Value& args) { return invokeBase(name, args); }

bool WindowBase::invokeBase(std::string_view name, const platform::Value&) {
    if (name == "kill") {
        kill();
        return true;
    }
    platform::reportUnknownMethod("WindowBase", name);
    return false;
}

}  // namespace app
