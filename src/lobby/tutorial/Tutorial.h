// The how-to-play tutorial's owner: the slot `demowin` of its window (DemoWindow.h), its
// opener `addDemo`, which the main menu's tutorial button calls, and its back row.
#pragma once

#include "app/windows/WindowKit.h"
#include "app/windows/WindowTable.h"
#include "lobby/tutorial/DemoWindow.h"

namespace lobby {

class Tutorial {
public:
    explicit Tutorial(app::WindowKit& kit);
    virtual ~Tutorial() = default;

    // Takes the loading overlay away at once, closes every window (the main menu too), puts
    // the tutorial on the scene on its first step with the back button above it.
    virtual void addDemo();

    app::WindowSlot<DemoWindow> demowin;

private:
    // Back row 4: close the tutorial; the main menu shows again if it is still on the scene,
    // else the press goes on with the rows after it (and, opened from the menu, which its
    // opener closed, ends in the way back to the main menu).
    app::BackStep closeTutorial();

    app::WindowKit& kit_;
    app::BackRowEntry close_;
};

}  // namespace lobby
