#include "lobby/profile/Profile.h"

#include "app/NamedCall.h"

namespace lobby {

Profile::Profile(app::WindowKit& kit)
    : profil(kit.windows(), kProfileRules),
      infoWin(kit.windows(), kBlockedRules),
      closeBlocked_(kit.windows(), {9, "close the blocked-players list", [this] { return infoWin.shown(); },
                                    [this] {
                                        infoWin.remove();
                                        if (profil) profil->setVisible(true);
                                        return app::BackStep::Done;
                                    }}) {}

void Profile::loadProfilPage() { app::reportNotBuilt("loadProfilPage"); }
void Profile::refreshProfilePage() { app::reportNotBuilt("refreshProfilePage"); }

}  // namespace lobby
