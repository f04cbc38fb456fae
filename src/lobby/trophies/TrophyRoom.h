// The trophy room `trophyROOM`: its rules, its opener and what the stamp reply asks of it
// (services::TrophyStampPort). The window is built here; until then the opener does nothing
// and says so once.
#pragma once

#include "app/NamedCall.h"
#include "app/windows/WindowKit.h"
#include "app/windows/WindowTable.h"
#include "services/remoting/CallQueue.h"

namespace lobby {

class TrophyRoom : public services::TrophyStampPort {
public:
    // Closed by its own close (it stops its frame animation), second when all windows close.
    static constexpr app::WindowRules kRules{.field = "trophyROOM", .closeOrder = 2, .closeBy = app::CloseBy::OwnClose};

    explicit TrophyRoom(app::WindowKit& kit) : trophyROOM(kit.windows(), kRules) {}

    virtual void addTrophyRoom() { app::reportNotBuilt("addTrophyRoom"); }
    bool shown() const override { return trophyROOM.shown(); }
    double selectedTrophy() const override { return 0; }
    void setDialogText(const std::string&) override { app::reportNotBuilt("trophy room dialog"); }

    app::WindowSlot<app::Window> trophyROOM;
};

}  // namespace lobby
