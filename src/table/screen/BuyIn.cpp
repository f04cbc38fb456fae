/*
 * Passes the choices made in the buy-in window to the table connection and applies the reply.
 * credits2_ refers to the seat's chips and is read anew at each step: above 0 the window closes at
 * once, otherwise the player waits or leaves. continueBuyIn may put up the loading overlay, and
 * answer takes it down.
 */
#include "table/screen/BuyIn.h"

#include "app/Scene.h"
#include "app/back/BackNavigation.h"
#include "table/connection/TableConnection.h"

namespace table {

namespace {
constexpr int kNoPoints = 263, kFailed = 290;
}

BuyIn::BuyIn(app::WindowKit& kit, app::WindowSlot<ChipsWindow>& chipsWin, TableConnection& connection, double& credits2)
    : kit_(kit), chipsWin_(chipsWin), connection_(connection), credits2_(credits2) {}

void BuyIn::addChipsWin() {
    auto& s = kit_.state();
    auto w = kit_.open(chipsWin_, ChipsWindow::create(kit_, *this), false);
    w->initWindow({s.table.minCRED, s.table.maxCRED, s.table.aducChips, s.table.exCredits, credits2_});
    s.flags.showedAddChipsAtTableEntrance = true;
}

void BuyIn::continueBuyIn(const std::string& amount) {
    const bool sent = connection_.connected();
    if (sent) connection_.sendAddChips(amount);
    if (credits2_ > 0) {
        chipsWin_.remove();
    } else if (sent) {
        kit_.showLoading();
    } else {
        // Offline and broke: no answer will come, so nothing waits for one.
        refused(kFailed);
    }
}

void BuyIn::closeBuyIn() {
    if (credits2_ > 0) {
        chipsWin_.remove();
        return;
    }
    kit_.links().table().lastGameEndedFunc();
    app::goExit(kit_.scene());
}

bool BuyIn::answer(const protocol::ChipsReplyRecord& reply) {
    kit_.hideLoading();
    // The balance is taken over even when the chips were refused; an absent or negative total
    // leaves it as it was.
    if (reply.totalpoints && *reply.totalpoints >= 0) kit_.state().balances.credits = *reply.totalpoints;
    if (reply.chips > 0) {
        chipsWin_.remove();
        return true;
    }
    refused(reply.chips == -1 ? kNoPoints : kFailed);
    return false;
}

void BuyIn::refused(int text) {
    // The window may be closed already when a refusal arrives, since continueBuyIn removes it at
    // once for a seat with chips.
    if (chipsWin_.shown()) chipsWin_->txt->setText(kit_.lang(text));
}

}  // namespace table
