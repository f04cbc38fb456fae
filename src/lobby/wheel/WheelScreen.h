// The bonus wheel's owner: the slot `roataWin` of its window (WheelWindow.h) with the back
// row that sends it away, its opener `addRoata`, which the main menu's bonus button and a
// rewarded advert's reward use (services::BonusWheelPort), and the stop `consumaBonus`: the
// prize is credited at once, the prize notice shows it and the claim goes into the persistent
// call queue. A started spin is held here until it stops, so that sending the wheel away or
// closing all windows never loses its prize.
#pragma once

#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "app/windows/WindowKit.h"
#include "app/windows/WindowTable.h"
#include "lobby/wheel/WheelWindow.h"
#include "services/MainMenuPort.h"

namespace services {
class CallQueue;
}

namespace lobby {

class WheelScreen : public services::BonusWheelPort {
public:
    // A random whole number from 0 to `highest`.
    using Draw = std::function<int(int highest)>;

    explicit WheelScreen(app::WindowKit& kit);
    ~WheelScreen() override;

    // The queue the prize claims go into.
    void useQueue(services::CallQueue& queue) { queue_ = &queue; }
    // The random numbers of the spins (a seeded engine unless a test gives its own).
    void setDraw(Draw draw);

    bool shown() const override { return roataWin.shown() && roataWin->visible(); }
    // Opens the wheel, dropped in, when none is shown and no spin turns unseen.
    void addRoata() override;
    // The stop on `sector` (1 to 12): credit, prize notice, claim.
    void consumaBonus(double sector);

    // The spins running now (seen or not).
    std::size_t spinsRunning() const { return spinning_.size(); }

    app::WindowSlot<WheelWindow> roataWin;

private:
    void spinStopped(WheelWindow& window, double sector);

    app::WindowKit& kit_;
    services::CallQueue* queue_ = nullptr;
    std::mt19937 engine_;
    std::shared_ptr<WheelWindow::Hooks> hooks_;
    std::vector<std::shared_ptr<WheelWindow>> spinning_;
    // Back row 3: send the wheel away (again, while it still slides out).
    app::BackRowEntry sendAway_;
};

}  // namespace lobby
