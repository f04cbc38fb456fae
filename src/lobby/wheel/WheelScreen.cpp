#include "lobby/wheel/WheelScreen.h"

#include "app/NamedCall.h"

namespace lobby {

WheelScreen::WheelScreen(app::WindowKit& kit)
    : roataWin(kit.windows(), BonusWheelWindow::kRules),
      sendAway_(kit.windows(), {3, "send the bonus wheel away", [this] { return roataWin.shown() && roataWin->visible(); },
                                [this] {
                                    roataWin->hidethis();
                                    return app::BackStep::Done;
                                }}) {}

void WheelScreen::addRoata() { app::reportNotBuilt("addRoata"); }

}  // namespace lobby
