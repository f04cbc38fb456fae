/*
 * Opens the tutorial as the one window left on the scene and handles the back press that closes
 * it, both through the slot `demowin`.
 */
#include "lobby/tutorial/Tutorial.h"

#include "app/Scene.h"
#include "app/windows/LoadingOverlay.h"

namespace lobby {

// The row's two callbacks hold `this`, so the object must stay at its address while the row is in
// use.
Tutorial::Tutorial(app::WindowKit& kit)
    : demowin(kit.windows(), DemoWindow::kRules),
      kit_(kit),
      close_(kit.windows(), {4, "close the tutorial", [this] { return demowin.shown(); },
                             [this] { return closeTutorial(); }}) {}

void Tutorial::addDemo() {
    kit_.scene().loading().removeNow();
    // Must come before the opening, or it would close the new tutorial too.
    kit_.windows().cleanWindows();
    kit_.open(demowin, DemoWindow::create(kit_), false);
    kit_.state().navigation.NEXT_STEP = "lademo";
    kit_.raiseExitButton();
}

app::BackStep Tutorial::closeTutorial() {
    demowin.remove();
    auto* menu = kit_.windows().slot(app::WindowRole::MainMenu);
    // The checks run in this order so that `window()` is asked only of a filled slot.
    if (!menu || !*menu || !kit_.scene().contains(menu->window())) return app::BackStep::GoOn;
    menu->window()->setVisible(true);
    kit_.setStatusLine("");
    return app::BackStep::Done;
}

}  // namespace lobby
