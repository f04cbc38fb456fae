/*
 * Shows the wheel and runs one spin on it. build() stacks the parts, and a tap leads to butf(),
 * which fixes the sector, draws the random numbers and starts a frame listener; ef() then steps
 * the spin and copies its angle to the sprite until it stops. The owner hears of the start and the
 * stop through the hooks, and the crediting is left to it.
 */
#include "lobby/wheel/WheelWindow.h"

#include <algorithm>
#include <cmath>

#include "app/ScreenFit.h"
#include "app/ui/Blocker.h"
#include "app/ui/Label.h"
#include "app/ui/Theme.h"
#include "app/windows/WindowKit.h"
#include "platform/Log.h"

namespace lobby {

namespace {

namespace theme = app::ui::theme;

// The 1088 x 640 design: the wheel in the middle, its line above it.
constexpr double kCentreX = app::kDesignWidth / 2, kCentreY = 352;
constexpr double kLineWidth = 720, kLineY = 26;
constexpr double kBackAlpha = 0.72;

// Device pixels per design unit where the wheel is shown.
double pixelsPerUnit(const platform::DisplayObject& node) {
    // The length of the transformed x axis, which stays the same when the wheel is turned. The
    // clamp bounds the picture at 446 x 4 = 1784 pixels a side and keeps the scale above zero.
    const platform::Matrix m = node.globalMatrix();
    return std::clamp(std::sqrt(m.a * m.a + m.b * m.b), 0.25, 4.0);
}

}  // namespace

// The hooks are held weakly, so the window does not keep them alive; each use locks them first and
// does nothing if they are gone.
std::shared_ptr<WheelWindow> WheelWindow::create(app::WindowKit& kit, std::weak_ptr<const Hooks> hooks) {
    return built(new WheelWindow(kit, std::move(hooks)));
}

void WheelWindow::build() {
    setName("roata");
    // Taken once, when the window is built; butf() stores this value, not the minute of the tap.
    bonusTime_ = wheel::minuteStamp(kit().clock().epochMs());
    back_ = app::ui::makeBlocker(app::kDesignWidth, app::kDesignHeight, kBackAlpha);
    back_->setName("back");
    addChild(back_);
    auto frame = wheel::makeFrame();
    frame->setPosition(kCentreX, kCentreY);
    addChild(frame);
    wheel = std::make_shared<platform::Sprite>();
    wheel->setName("wheel");
    wheel->setPosition(kCentreX, kCentreY);
    wheel->setMouseChildren(false);
    addChild(wheel);
    drawPicture();
    // The button belongs to the window, so a strong pointer in its handler would form a cycle and
    // the window would never be freed.
    std::weak_ptr<WheelWindow> weak = std::static_pointer_cast<WheelWindow>(self());
    but = wheel::SpinButton::create([weak] {
        if (auto w = weak.lock()) w->butf();
    });
    // The button is placed by its corner, the other parts by their centre.
    but->setPosition(kCentreX - wheel::kDiscRadius, kCentreY - wheel::kDiscRadius);
    addChild(but);
    auto pointer = wheel::makePointer();
    pointer->setPosition(kCentreX, kCentreY);
    addChild(pointer);
    sc = app::ui::makeLabel("", kLineWidth, {.size = 26, .color = theme::kButtonTop, .bold = true,
                                             .align = platform::TextAlign::Center});
    sc->setName("sc");
    sc->setPosition((app::kDesignWidth - kLineWidth) / 2, kLineY);
    addChild(sc);
}

void WheelWindow::drawPicture() {
    const double scale = pixelsPerUnit(*wheel);
    // Drawing the disc is costly, so it is repeated only when the scale has changed. The new
    // picture goes into the same `wheel` sprite and so takes over the current rotation.
    if (picture_ && scale == pictureScale_) return;
    if (picture_) picture_->removeFromParent();
    picture_ = wheel::makeDiscPicture(scale);
    pictureScale_ = scale;
    wheel->addChild(picture_);
}

void WheelWindow::reArrangeItems(const app::ScreenOffsets& fit) {
    app::stretchBackground(*back_, fit, 0, 0, app::kDesignWidth, app::kDesignHeight);
    drawPicture();
}

void WheelWindow::butf() {
    auto hooks = hooks_.lock();
    // A second tap finds spin_ set and does nothing. Without hooks nobody could draw the numbers
    // or credit the prize, so no spin starts.
    if (spin_ || !hooks) return;
    auto& s = kit().state();
    const wheel::Sector* sector = wheel::sectorFor(s.switches.allowStopOn);
    if (!sector) {
        // No spin is on offer (or the server named no sector of the wheel): nothing turns.
        platform::log::info("wheel", "no spin available; the wheel goes");
        hidethis();
        return;
    }
    // The window comes to the front of its siblings first and the exit button is raised after it;
    // the other order could leave the button covered.
    if (auto p = parent()) p->setChildIndex(self(), p->numChildren() - 1);
    kit().raiseExitButton();
    wheel->setRotation(0);
    // Range first, then drive: a seeded or scripted source repeats a spin only if this order
    // stays.
    const int range = hooks->draw(wheel::kMaxRange);
    const int driveExtra = hooks->draw(wheel::kMaxDriveExtra);
    spin_.emplace(*sector, wheel::WheelSpin::Draws{range, driveExtra});
    std::weak_ptr<WheelWindow> weak = std::static_pointer_cast<WheelWindow>(self());
    frameListener_ = addEventListener(platform::events::kEnterFrame, [weak](platform::Event&) {
        if (auto w = weak.lock()) w->ef();
    });
    but->setSpinning(true);
    // The hour counts from the spin, whether or not the stop is seen.
    s.balances.bonusTime = bonusTime_;
    kit().writeKey("bonusTime", bonusTime_);
    but->setOnClick({});
    // Last, when the spin is fully set up: from here the owner holds the window until the stop,
    // even if it is sent away.
    hooks->started(std::static_pointer_cast<WheelWindow>(self()));
}

void WheelWindow::ef() {
    if (!spinning()) {
        stopListening();
        return;
    }
    const bool stopped = spin_->step();
    // Set on the stopping frame too, because the spin may just have been placed on the sector's
    // edge.
    wheel->setRotation(spin_->angle());
    if (!stopped) return;
    stopListening();
    // The stop hook lets go of the owner's hold on this window, which could otherwise be destroyed
    // while its own method runs.
    auto keep = self();
    if (auto hooks = hooks_.lock()) hooks->stopped(*this, spin_->sector().number);
}

void WheelWindow::stopListening() {
    if (frameListener_) removeEventListener(frameListener_);
    // Zero means no listener, so a second call does nothing.
    frameListener_ = 0;
}

// Leaves spin_ and its frame listener alone, so sending the window away does not cancel a running
// spin.
void WheelWindow::hidethis() { kit().slideOut(self()); }

}  // namespace lobby
