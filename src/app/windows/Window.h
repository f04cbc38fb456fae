// The base of every window of the client: a sprite handed the scene's window kit (texts,
// screen offsets, link opener, drop-in and slide-out, sounds, the deferred queue and slot
// timers), that lays itself out in reArrangeItems for the screen offsets and carries the two
// fields the drop-in writes (`etapa`, `speed`). Its own close `kill` is what the closing of
// all windows runs for the windows whose rule says so. Named calls reach a window only where
// the client's behaviour is defined by a name: the deferred queue, slot timers, tween ends and
// the mouse-up registry; each window lists the names it answers in its invoke().
//
// Also the stretch of a background by the screen offsets that every window uses.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/RootState.h"
#include "app/ScreenFit.h"
#include "platform/NamedMethods.h"
#include "platform/display/DisplayObjectContainer.h"

namespace app {

class WindowKit;

// Once fitting has ended: moves a background laid out over the design area up and left by
// the offsets and makes it two offsets wider and taller, so it covers the screen margins.
// Before that it does nothing. `width` and `height` are the background's laid-out size.
void stretchBackground(platform::DisplayObject& background, const ScreenOffsets& fit, double x, double y,
                       double width, double height);
// Once fitting has ended: a bar laid out along the top of the design area, `height` tall,
// reaches the screen's side edges and its top edge. Before that it does nothing.
void stretchTopBar(platform::DisplayObject& bar, const ScreenOffsets& fit, double height);

class Window : public platform::Sprite, public platform::NamedMethods {
public:
    explicit Window(WindowKit& kit) : kit_(kit) {}

    // Drop-in state (stage 1 to 4, pixels a step).
    double etapa = 0;
    double speed = 0;

    virtual void reArrangeItems(const ScreenOffsets&) {}
    // The window's own close ("kill"); by default it just leaves its parent.
    virtual void kill() { removeFromParent(); }

    // The names every window answers: "kill". Subclasses answer their own, then call this.
    bool invoke(std::string_view name, const platform::Value& args) override;

    WindowKit& kit() const { return kit_; }

protected:
    // A new window of a subclass, built once a shared pointer holds it (its parts keep weak
    // pointers to it): `return built(new RateWindow(kit));`.
    template <class W>
    static std::shared_ptr<W> built(W* window) {
        std::shared_ptr<W> w(window);
        static_cast<Window&>(*w).build();
        return w;
    }
    // Draws the window's parts and wires its buttons.
    virtual void build() {}
    const std::string& lang(int index) const;

private:
    WindowKit& kit_;
};

}  // namespace app
