// What the bomb and the bow effects share: each is one object on the table screen's `blows`
// layer that steps its own timelines once a frame, reaches the panels it plays between only
// while they exist, and leaves the layer when it is over (several may run at once).
#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"
#include "table/seats/SeatPanel.h"

namespace app {
class WindowKit;
}

namespace table::effects {

class ThrownEffect : public platform::Sprite {
public:
    // Its timelines still run.
    bool running() const { return frames_ != 0; }

protected:
    explicit ThrownEffect(app::WindowKit& kit) : kit_(kit) {}
    // One frame() every frame from now on.
    void startFrames();
    // The effect is over: no more frames, and it leaves the layer.
    void finish();
    virtual void frame() = 0;

    app::WindowKit& kit_;

private:
    platform::ListenerId frames_ = 0;
};

// The shared handle of a panel the effect was handed by reference.
seats::SeatPanelPtr panelHandle(seats::SeatPanel& panel);

}  // namespace table::effects
