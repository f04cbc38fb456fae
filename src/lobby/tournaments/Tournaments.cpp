#include "lobby/tournaments/Tournaments.h"

#include "app/NamedCall.h"
#include "app/Scene.h"

namespace lobby {

Tournaments::Tournaments(app::WindowKit& kit)
    : turnee(kit.windows(), TournamentsWindow::kRules),
      tDetails(kit.windows(), TournamentDetailsWindow::kRules),
      kit_(kit),
      closeDetails_(kit.windows(), {5, "close the tournament details", [this] { return tDetails.shown(); },
                                    [this] { return closeDetails(); }}) {}

void Tournaments::getTournaments() { app::reportNotBuilt("getTournaments"); }
void Tournaments::requestTournaments() { app::reportNotBuilt("requestTournaments"); }

app::BackStep Tournaments::closeDetails() {
    tDetails->stopCheckInt();
    if (turnee.shown()) turnee->setVisible(true);
    tDetails.remove();
    if (turnee && turnee->parentRaw() == &kit_.scene() && turnee->refreshNeeded) {
        requestTournaments();
        kit_.showLoading();
    }
    return app::BackStep::Done;
}

}  // namespace lobby
