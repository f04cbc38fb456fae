// The bonus wheel's window `roata`: the disc `wheel` with the twelve prize sectors, turned as
// one picture, under a fixed pointer; the spin button `but`, the line `sc` above and the dimmed
// background `back`. The first tap spins it once (`butf`): the sector comes from the scene's
// `allowStopOn`, the two random numbers from the owner; then the frame step `ef` turns the
// wheel until it rests in that sector and hands the stop to the owner, which credits and
// claims the prize. The step keeps running when the window is sent away or closed, as long as
// the owner holds the window.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/windows/Window.h"
#include "app/windows/WindowRules.h"
#include "lobby/wheel/BonusWheel.h"
#include "lobby/wheel/WheelDrawing.h"
#include "platform/display/TextField.h"

namespace lobby {

class WheelWindow : public app::Window {
public:
    // Removed ninth when all windows close.
    static constexpr app::WindowRules kRules{.field = "roataWin", .closeOrder = 9};

    // What a spin asks of the window's owner.
    struct Hooks {
        // A random whole number from 0 to `highest`.
        std::function<int(int highest)> draw;
        // The spin has started: the owner keeps the window until it stops.
        std::function<void(const std::shared_ptr<WheelWindow>&)> started;
        // The wheel rests in `sector`: `consumaBonus`.
        std::function<void(WheelWindow&, double sector)> stopped;
    };

    static std::shared_ptr<WheelWindow> create(app::WindowKit& kit, std::weak_ptr<const Hooks> hooks);

    void reArrangeItems(const app::ScreenOffsets& fit) override;
    // The spin; only the first tap of `but` spins. A state that names no sector spins nothing
    // and sends the wheel away.
    void butf();
    // One frame of the spin.
    void ef();
    // Sends the wheel away: it slides out (the spin goes on unseen).
    void hidethis();

    // Minutes since the epoch when the window was made.
    double bonusTime() const { return bonusTime_; }
    const std::optional<wheel::WheelSpin>& spin() const { return spin_; }
    bool spinning() const { return spin_ && !spin_->stopped(); }

    platform::SpritePtr wheel;
    std::shared_ptr<wheel::SpinButton> but;
    platform::TextFieldPtr sc;

private:
    WheelWindow(app::WindowKit& kit, std::weak_ptr<const Hooks> hooks) : app::Window(kit), hooks_(std::move(hooks)) {}
    void build() override;
    // Draws the disc's picture again when the pixels a unit changed (the first layout too).
    void drawPicture();
    void stopListening();

    std::weak_ptr<const Hooks> hooks_;
    double bonusTime_ = 0;
    std::optional<wheel::WheelSpin> spin_;
    platform::DisplayObjectPtr back_;
    platform::SpritePtr picture_;
    double pictureScale_ = 0;
    platform::ListenerId frameListener_ = 0;
};

}  // namespace lobby
