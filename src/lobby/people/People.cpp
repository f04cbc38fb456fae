#include "lobby/people/People.h"

#include "app/NamedCall.h"
#include "app/Scene.h"
#include "app/SceneServices.h"
#include "table/screen/TableScreen.h"

namespace lobby {

People::People(app::WindowKit& kit, table::TableScreen& table)
    : prieteniWin(kit.windows(), PeopleWindow::kRules),
      playerInfo(kit.windows(), PlayerCard::kRules),
      kit_(kit),
      table_(table),
      closeCard_(kit.windows(), {6, "close the player card", [this] { return playerInfo.shown(); },
                                 [this] { return closePlayerCard(); }}),
      backToPeople_(kit.windows(), {7, "leave the table for the people window",
                                    [this] { return table_.tableWin.shown() && prieteniWin.shown(); },
                                    [this] { return tableBackToPeople(); }}) {}

void People::gogoTop() {
    if (lists_) lists_->gogoTop();
}
void People::ffriends() {
    if (lists_) lists_->ffriends();
}
void People::getMessages() {
    if (lists_) lists_->getMessages();
}

void People::removePeopleWindows() {
    if (playerInfo.shown()) playerInfo.remove();
    if (prieteniWin.shown()) prieteniWin.remove();
}

void People::initTop(const platform::Value&) { app::reportNotBuilt("initTop"); }
void People::initPrieteni(const platform::Value&) { app::reportNotBuilt("initPrieteni"); }
void People::initMesaje(const platform::Value&) { app::reportNotBuilt("initMesaje"); }
void People::initCautare(const platform::Value&) { app::reportNotBuilt("initCautare"); }

// The big card goes back to the people window; on the inbox of a people tab the inbox is
// rebuilt from its cache, or asked for when there is none.
app::BackStep People::closePlayerCard() {
    auto& s = kit_.state();
    if (playerInfo->tip == 2 && prieteniWin.shown()) {
        prieteniWin->setVisible(true);
        if (prieteniWin->tip == 2 && s.switches.prieteniWindowTip == "prieteni") {
            if (s.lists.useriMesaje.size() > 0) initMesaje(s.lists.useriMesaje);
            else getMessages();
        }
    }
    playerInfo.remove();
    return app::BackStep::Done;
}

app::BackStep People::tableBackToPeople() {
    prieteniWin->setVisible(true);
    table_.tableWin.remove();
    kit_.state().navigation.NEXT_STEP = "prieteni";
    kit_.scene().services().cleanVars();
    rebuildTab();
    return app::BackStep::Done;
}

void People::rebuildTab() {
    const auto& l = kit_.state().lists;
    switch (prieteniWin->tip) {
    case 1: initPrieteni(l.prieteni); break;
    case 2: initMesaje(l.useriMesaje); break;
    case 3: initCautare(l.cautati); break;
    default: break;
    }
}

}  // namespace lobby
