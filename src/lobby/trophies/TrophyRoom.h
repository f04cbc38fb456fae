// The trophy room `trophyROOM`: its rules and its opener. The window is built here; until
// then the opener does nothing and says so once.
#pragma once

#include "app/NamedCall.h"
#include "app/windows/WindowKit.h"
#include "app/windows/WindowTable.h"

namespace lobby {

class TrophyRoom {
public:
    // Closed by its own close (it stops its frame animation), second when all windows close.
    static constexpr app::WindowRules kRules{.field = "trophyROOM", .closeOrder = 2, .closeBy = app::CloseBy::OwnClose};

    explicit TrophyRoom(app::WindowKit& kit) : trophyROOM(kit.windows(), kRules) {}
    virtual ~TrophyRoom() = default;

    virtual void addTrophyRoom() { app::reportNotBuilt("addTrophyRoom"); }

    app::WindowSlot<app::Window> trophyROOM;
};

}  // namespace lobby
