// The base of the scene's windows: a sprite that can be called by name, lays itself out in
// reArrangeItems, and carries the two fields the drop-in animation writes (`etapa`, `speed`).
// Also the root's screen offsets that every window stretches its background by once screen
// fitting has ended.
#pragma once

#include <string_view>

#include "app/RootState.h"
#include "app/ScreenFit.h"
#include "platform/NamedMethods.h"
#include "platform/display/DisplayObjectContainer.h"

namespace app {

// Once fitting has ended: moves a background laid out over the design area up and left by
// the offsets and makes it two offsets wider and taller, so it covers the screen margins.
// Before that it does nothing. `width` and `height` are the background's laid-out size.
void stretchBackground(platform::DisplayObject& background, const ScreenOffsets& fit, double x, double y,
                       double width, double height);

class WindowBase : public platform::Sprite, public platform::NamedMethods {
public:
    // Drop-in state (stage 1 to 4, pixels a step).
    double etapa = 0;
    double speed = 0;

    virtual void reArrangeItems(const ScreenOffsets&) {}
    // The window's own close ("kill"); by default it just leaves its parent.
    virtual void kill() { removeFromParent(); }

    bool invoke(std::string_view name, const platform::Value& args) override;

protected:
    // Subclasses try their own table first, then call this.
    bool invokeBase(std::string_view name, const platform::Value& args);
};

}  // namespace app
