/*
 * Carries out a back press: uExitFrame clears what may lie over the scene, then walks the back
 * rows until one reports Done, and falls through to goExit.
 */
#include "app/back/BackNavigation.h"

#include "app/AdvertObject.h"
#include "app/Scene.h"

namespace app {

void goExit(Scene& s) {
    WindowTable& windows = s.windows.table;
    if (auto* table = windows.slot(WindowRole::TableScreen); table && table->shown()) table->remove();
    if (auto* hand = windows.slot(WindowRole::HandView); hand && hand->shown()) hand->window()->removeFromParent();
    // No leave call on this route: the table server learns of it through the closed connection.
    for (auto* c : {s.connections.mnc.get(), s.connections.tournc.get()})
        if (c && c->connected()) c->close();
    s.kit().setStatusLine("");
    s.links().startup().mobilInit();
}

int uExitFrame(Scene& s) {
    s.markAdTime();
    if (s.windows.notice2.shown()) s.windows.notice2.remove();
    if (auto* advert = s.kit().advert()) advert->closeSocialLoginView();
    for (const BackRow* row : s.windows.table.backRows()) {
        if (!row->holds()) continue;
        // A row that holds but returns something other than Done has still had its turn; the loop
        // goes on to later rows, and goExit runs if none finishes.
        if (row->act() == BackStep::Done) return row->rank;
    }
    goExit(s);
    return kGoExitRank;
}

}  // namespace app
