#include "lobby/wheel/BonusWheel.h"

#include "app/NamedCall.h"

namespace lobby {

BonusWheel::BonusWheel(app::WindowKit& kit)
    : roataWin(kit.windows(), BonusWheelWindow::kRules),
      sendAway_(kit.windows(), {3, "send the bonus wheel away", [this] { return roataWin.shown() && roataWin->visible(); },
                                [this] {
                                    roataWin->hidethis();
                                    return app::BackStep::Done;
                                }}) {}

void BonusWheel::addRoata() { app::reportNotBuilt("addRoata"); }

}  // namespace lobby
