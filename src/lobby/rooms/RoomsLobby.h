// The rooms lobby: its window field `camereWin` and its opener `roomsInit`. The window, its
// table rows and scrolling lists and the room-lobby connection (LobbyConnection.h) are built
// here; until then the opener does nothing and says so once.
#pragma once

#include "app/NamedCall.h"
#include "app/windows/WindowKit.h"
#include "app/windows/WindowTable.h"

namespace lobby {

class RoomsLobby {
public:
    // Removed 15th when all windows close; a menu rebuilt while it shows stays hidden.
    static constexpr app::WindowRules kRules{.field = "camereWin", .closeOrder = 15, .role = app::WindowRole::RoomsLobby};

    explicit RoomsLobby(app::WindowKit& kit) : camereWin(kit.windows(), kRules) {}
    virtual ~RoomsLobby() = default;

    virtual void roomsInit() { app::reportNotBuilt("roomsInit"); }

    app::WindowSlot<app::Window> camereWin;
};

}  // namespace lobby
