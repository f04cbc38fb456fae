// The bonus wheel's window `roataWin` with its closing rule, the back row that sends it away,
// and its opener `addRoata`, which the main menu's bonus button and a rewarded advert's
// reward use (services::BonusWheelPort). The window is built here (its slide-out already is);
// the wheel's sectors, stop windows and spin are in BonusWheel.h.
#pragma once

#include "app/windows/WindowKit.h"
#include "app/windows/WindowTable.h"
#include "services/MainMenuPort.h"

namespace lobby {

class BonusWheelWindow : public app::Window {
public:
    static constexpr app::WindowRules kRules{.field = "roataWin", .closeOrder = 9};
    using app::Window::Window;
    // Sends the wheel away: it slides out.
    void hidethis() { kit().slideOut(self()); }
};

class WheelScreen : public services::BonusWheelPort {
public:
    explicit WheelScreen(app::WindowKit& kit);

    bool shown() const override { return roataWin && roataWin->onStage() && roataWin->visible(); }
    void addRoata() override;

    app::WindowSlot<BonusWheelWindow> roataWin;

private:
    // Back row 3: send the wheel away (again, while it still slides out).
    app::BackRowEntry sendAway_;
};

}  // namespace lobby
