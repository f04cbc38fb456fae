#include "lobby/wheel/WheelScreen.h"

#include <algorithm>

#include "app/notices/WinNotice.h"
#include "platform/Log.h"
#include "services/remoting/CallQueue.h"

namespace lobby {

WheelScreen::WheelScreen(app::WindowKit& kit)
    : roataWin(kit.windows(), WheelWindow::kRules),
      kit_(kit),
      engine_(std::random_device{}()),
      hooks_(std::make_shared<WheelWindow::Hooks>()),
      sendAway_(kit.windows(), {3, "send the bonus wheel away", [this] { return shown(); },
                                [this] {
                                    roataWin->hidethis();
                                    return app::BackStep::Done;
                                }}) {
    setDraw({});
    hooks_->started = [this](const std::shared_ptr<WheelWindow>& w) { spinning_.push_back(w); };
    hooks_->stopped = [this](WheelWindow& w, double sector) { spinStopped(w, sector); };
}

WheelScreen::~WheelScreen() = default;

void WheelScreen::setDraw(Draw draw) {
    if (!draw) {
        draw = [this](int highest) { return std::uniform_int_distribution<int>(0, highest)(engine_); };
    }
    hooks_->draw = std::move(draw);
}

void WheelScreen::addRoata() {
    // A spin sent away still holds the sector the server named: a second wheel would spin and
    // pay the same sector again before the claim's reply names the next one.
    if (roataWin.shown() || !spinning_.empty()) return;
    auto window = kit_.open(roataWin, WheelWindow::create(kit_, hooks_), true);
    window->sc->setText(kit_.lang(302));
}

void WheelScreen::spinStopped(WheelWindow& window, double sector) {
    // Held until the end of this call: the window may be the last holder of itself.
    auto keep = window.self();
    std::erase_if(spinning_, [&](const auto& w) { return w.get() == &window; });
    consumaBonus(sector);
}

void WheelScreen::consumaBonus(double sector) {
    const wheel::Sector* s = wheel::sectorFor(sector);
    if (!s) {
        platform::log::warning("wheel", "a stop outside the wheel's sectors is not credited");
        return;
    }
    auto& state = kit_.state();
    state.balances.credits += s->prize;
    state.balances.creditsazi += s->prize;
    roataWin.remove();
    const std::string prize = platform::numberToText(s->prize);
    app::WinNotice::show(kit_, s->prize, kit_.lang(254) + " " + prize + " " + kit_.lang(13) + " " + kit_.lang(255));
    // Until the claim's reply names the next state.
    state.switches.allowStopOn = 1;
    if (queue_) queue_->consumaBonus(sector);
    else platform::log::error("wheel", "no call queue: the prize claim cannot be sent");
}

}  // namespace lobby
