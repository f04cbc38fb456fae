// The how-to-play tutorial `demowin`: its rules, its back row and its opener `addDemo`. The
// window is built here; until then the opener does nothing and says so once.
#pragma once

#include "app/windows/WindowKit.h"
#include "app/windows/WindowTable.h"

namespace lobby {

class Tutorial {
public:
    static constexpr app::WindowRules kRules{.field = "demowin", .closeOrder = 13};

    explicit Tutorial(app::WindowKit& kit);
    virtual ~Tutorial() = default;

    virtual void addDemo();

    app::WindowSlot<app::Window> demowin;

private:
    // Back row 4: close the tutorial; the main menu shows again if it is still on the scene,
    // else the press goes on with the rows after it.
    app::BackStep closeTutorial();

    app::WindowKit& kit_;
    app::BackRowEntry close_;
};

}  // namespace lobby
