/*
 * Moves windows in and out one step at a time. animateWindow and animateWindowGone each record a
 * single window with its goal; onFrame queues the step's name while that motion runs, and the step
 * then moves the window. The targets are held weakly, so a window that is freed or leaves the
 * stage ends its motion at the next step.
 */
#include "app/windows/WindowAnimator.h"

#include "app/windows/Window.h"
#include "platform/display/DisplayObjectContainer.h"

namespace app {

using platform::DisplayObjectPtr;

namespace {
bool attached(const DisplayObjectPtr& w) { return w && w->parent() && w->onStage(); }
}  // namespace

void WindowAnimator::writeStage(platform::DisplayObject& window) const {
    // Windows keep the drop-in stage in their own fields as well.
    if (auto* w = dynamic_cast<Window*>(&window)) {
        w->etapa = dropIn_.etapa;
        w->speed = dropIn_.speed;
    }
}

void WindowAnimator::animateWindow(const DisplayObjectPtr& window) {
    // Only the newest window animates: an earlier one stands at its home at once.
    if (DisplayObjectPtr earlier = dropIn_.target.lock()) earlier->setPosition(dropIn_.homeX, dropIn_.homeY);
    dropIn_ = DropIn{};
    if (!window) return;
    dropIn_.target = window;
    // Read after the earlier window was put home, so a window dropped in again halfway through
    // still records its real home.
    dropIn_.homeX = window->x();
    dropIn_.homeY = window->y();
    window->setY(kDropInStartY);
    dropIn_.direction = 1;
    dropIn_.etapa = 1;
    dropIn_.speed = 40;
    writeStage(*window);
}

void WindowAnimator::animateWindowGone(const DisplayObjectPtr& window) {
    // Only one slide is tracked, so the earlier window is removed now; no further step would do
    // it.
    if (DisplayObjectPtr earlier = slideOut_.target.lock()) earlier->removeFromParent();
    slideOut_ = SlideOut{};
    if (!window) return;
    slideOut_.target = window;
    slideOut_.endX = window->x() + kSlideOutDistance;
    slideOut_.direction = 1;
}

void WindowAnimator::onFrame() {
    if (!queue_) return;
    if (droppingIn()) queue_(kDropInStep);
    if (slidingOut()) queue_(kSlideOutStep);
}

void WindowAnimator::animateWindowFrame() {
    DisplayObjectPtr w = dropIn_.target.lock();
    if (!attached(w)) {
        dropIn_.target.reset();
        return;
    }
    DropIn& d = dropIn_;
    // With home 100 and a start at 20, y goes 60, 100, 140 and turns; at speed 20 it goes 120,
    // 100, 80 and turns; at speed 10 it goes 90, 100, 110, 120 and turns; then 110, 100, and the
    // next step, 90, is below home and is set to 100.
    double y = w->y() + d.speed * d.direction;
    // Each test sees what the test before it may just have set.
    if (d.etapa == 1 && y > d.homeY + d.speed / 3) {
        d.etapa = 2;
        d.speed = 20;
        d.direction = -1;
    }
    if (d.etapa == 2 && y < d.homeY - d.speed / 2) {
        d.etapa = 3;
        d.speed = 10;
        d.direction = 1;
    }
    bool ended = false;
    if (d.etapa == 3 && y > d.homeY + d.speed) {
        d.etapa = 4;
        d.direction = -1;
    } else if (d.etapa == 4 && d.direction == -1 && y < d.homeY) {
        y = d.homeY;
        ended = true;
    }
    w->setY(y);
    writeStage(*w);
    if (ended) d.target.reset();
}

void WindowAnimator::animateWindowGoneFrame() {
    DisplayObjectPtr w = slideOut_.target.lock();
    if (!attached(w)) {
        slideOut_.target.reset();
        return;
    }
    w->setX(w->x() + kSlideOutSpeed * slideOut_.direction);
    if (w->x() > slideOut_.endX + kSlideOutSpeed) {
        // Cleared before the removal, so a slide started during the removal would not be wiped; w
        // keeps the window alive meanwhile.
        slideOut_.target.reset();
        w->removeFromParent();
    }
}

}  // namespace app
