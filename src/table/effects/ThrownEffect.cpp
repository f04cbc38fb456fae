/*
 * Ties an effect's frame() to the enter-frame event while frames_ holds a listener id; 0 means
 * that it does not run.
 */
#include "table/effects/ThrownEffect.h"

#include "platform/display/Event.h"

namespace table::effects {

void ThrownEffect::startFrames() {
    if (frames_ != 0) return;
    frames_ = addEventListener(platform::events::kEnterFrame, [this](platform::Event&) { frame(); });
}

void ThrownEffect::finish() {
    if (frames_ != 0) removeEventListener(frames_);
    frames_ = 0;
    // Comes last, since the layer may hold the last reference.
    removeFromParent();
}

seats::SeatPanelPtr panelHandle(seats::SeatPanel& panel) {
    return std::static_pointer_cast<seats::SeatPanel>(panel.self());
}

}  // namespace table::effects
