// The profile `profil` and its blocked-players list `infoWin`: their rules, the back row that
// closes the list, and the page the start-up opens or refreshes (services::ProfilePort). The
// windows are built here; until then the openers do nothing and say so once.
#pragma once

#include "app/windows/WindowKit.h"
#include "app/windows/WindowTable.h"
#include "services/startup/StartupPorts.h"

namespace lobby {

class Profile : public services::ProfilePort {
public:
    static constexpr app::WindowRules kProfileRules{.field = "profil", .closeOrder = 18};
    static constexpr app::WindowRules kBlockedRules{.field = "infoWin", .closeOrder = 20};

    explicit Profile(app::WindowKit& kit);

    void loadProfilPage() override;
    bool profileShown() const override { return profil && profil->onStage(); }
    void refreshProfilePage() override;

    app::WindowSlot<app::Window> profil;
    app::WindowSlot<app::Window> infoWin;

private:
    // Back row 9: close the blocked-players list, the profile shown again.
    app::BackRowEntry closeBlocked_;
};

}  // namespace lobby
