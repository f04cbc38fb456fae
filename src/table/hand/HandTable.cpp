/*
 * Gives the steps of a hand guarded access to windows that may already be gone. The table screen
 * and the hand view are looked up anew on every call, and the operations built on those lookups do
 * nothing when the window is not on the scene. Amounts and flags come from the shared scene state,
 * so callers store new values there before asking for a redraw.
 */
#include "table/hand/HandTable.h"

#include "app/AdvertObject.h"
#include "app/Scene.h"
#include "app/ShortAmount.h"
#include "app/SoundEffects.h"

namespace table {

// The first run comes on a coming frame, not inside this call. The slot is captured by reference
// and armed again after each false result, so it must stay in place while a run is pending.
void eachFrameUntil(TimerSlot& slot, std::function<bool()> step) {
    slot.once(0, [&slot, step] {
        if (!step()) eachFrameUntil(slot, step);
    });
}

HandTable::HandTable(app::WindowKit& kit, TableScreen& screen, TableWindows& windows, TableConnection& connection)
    : kit(kit),
      state(kit.state()),
      betting(kit.state().table.betting),
      screen(screen),
      windows(windows),
      connection(connection) {}

TableWindow* HandTable::table() const { return screen.tableWin.shown() ? screen.tableWin.get().get() : nullptr; }

view::HandView* HandTable::hand() const { return screen.joc.shown() ? screen.joc.get().get() : nullptr; }

// Also -1 when the table screen is gone, so a result of 0 or more tells the caller that `table()`
// is there. The player's own id has to be handled before the call, as only the other seats are
// searched.
int HandTable::panelOf(double id) const {
    auto* t = table();
    if (!t) return -1;
    for (int i = 0; i < TableWindow::kOtherSeats; ++i)
        if (t->panel(i)->uid == id) return i;
    return -1;
}

void HandTable::stopOwnTimeBar() {
    if (auto* t = table(); t && t->u->timeBar) t->u->timeBar->kill();
}

void HandTable::stopTimeBars() {
    auto* t = table();
    if (!t) return;
    for (int i = 0; i < TableWindow::kOtherSeats; ++i)
        if (const auto& bar = t->panel(i)->timeBar) bar->kill();
}

void HandTable::stopActionLabels() {
    auto* t = table();
    if (!t) return;
    for (int i = 0; i < TableWindow::kOtherSeats; ++i)
        if (const auto& label = t->panel(i)->actionBar) label->kill();
}

void HandTable::playTurnSound() {
    if (state.flags.sndAllow) kit.sounds().playSound2();
}

void HandTable::dimOwnCards() {
    auto* h = hand();
    if (!h) return;
    const app::TintSpec& tint = state.table.cTint;
    for (const auto& card : {h->c1, h->c2}) {
        card->setTint(tint.rgb, tint.amount);
        // A smaller y is higher on the screen; the step is taken from where the card stands now.
        card->setY(card->y() - view::HandView::kLift);
    }
    if (const auto& own = h->pots[view::kOwnSpot]) own->setVisible(false);
}

void HandTable::setTableButtons(bool addChips, bool ready) {
    if (auto* t = table()) {
        t->addChipsBut->setVisible(addChips);
        t->rdy->setVisible(ready);
    }
}

void HandTable::showTableButtons(bool hideAtMaximum) {
    auto* t = table();
    if (!t) return;
    if (tournament()) return setTableButtons(false, false);
    // Chips equal to the maximum count as full: with a maximum of 1000, 999 shows the button,
    // while 1000 hides it or leaves it as it was.
    if (betting.credits2 < state.table.maxCRED) t->addChipsBut->setVisible(true);
    else if (hideAtMaximum) t->addChipsBut->setVisible(false);
    t->rdy->setVisible(true);
}

void HandTable::hideActionButtons() {
    if (auto* h = hand()) {
        h->buttons.hideButtons();
        h->refreshButtons();
    }
}

void HandTable::showActionButtons(view::ButtonCodes codes) {
    if (auto* h = hand()) {
        h->buttons.showButtons(codes, betting);
        h->refreshButtons();
    }
}

// `flop` is the whole board, matched to the slots by index, not just the new cards. With three
// cards on show and four passed, the first three are set again in place and the fourth alone drops
// in. Cards beyond the last slot are ignored.
void HandTable::drawBoard(const std::vector<protocol::CardRecord>& flop) {
    auto* h = hand();
    if (!h) return;
    for (std::size_t i = 0; i < flop.size() && i < h->flop.size(); ++i) {
        const auto& slot = h->flop[i];
        slot->setCard(protocol::cardFaceText(flop[i].nr), flop[i].cl);
        if (slot->visible()) continue;
        slot->setVisible(true);
        kit.dropIn(slot);
    }
}

// Reads the stored `potBet`, so a new pot must be written to the table state first.
void HandTable::showMainPot() {
    if (auto* h = hand()) {
        h->mainPotText->setText(app::shortAmount(state.table.potBet));
        h->mainPot->setVisible(true);
    }
}

// `suntInJoc` must already be right for the new hand, since it decides whether the buttons go; an
// onlooker keeps them.
void HandTable::postJoc() {
    if (betting.suntInJoc) setTableButtons(false, false);
    if (auto* menu = kit.windows().slot(app::WindowRole::MainMenu)) menu->closeByRule();
    windows.newHandView();
    if (auto* advert = kit.advert()) advert->hideBanner();
}

void HandTable::removeJoc() {
    // Killed before the slot is cleared, because afterwards the slot no longer leads to the view.
    if (screen.joc) screen.joc->kill();
    screen.joc.clear();
    windows.showTableScreen(false);
    betting.suntInJoc = false;
    if (!tournament()) showTableButtons(false);
}

void HandTable::closeStartingWin() {
    if (screen.startingWin.shown()) screen.startingWin->kill();
}

}  // namespace table
