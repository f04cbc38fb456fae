/*
 * Sets up one reusable notice for the main menu and runs its buttons. The two default actions
 * serve two uses each and tell them apart by the label showMenuNotice put on the button, so
 * changing a label changes what a click does. Putting off or accepting the rating raises the
 * stored threshold that ratePromptDue compares with the hands played.
 */
#include "app/notices/MenuNotice.h"

#include "app/AdvertObject.h"
#include "app/AppRoot.h"
#include "app/windows/WindowKit.h"

namespace app {

std::string storePageAddress(const StoreLinks& l, bool android) {
    if (android) return l.PLAY_STORE_BASE_URI + l.PLAY_APP_ID + l.PLAY_REVIEW;
    return l.APP_STORE_BASE_URI + l.APPLE_APP_ID;
}

namespace {

// `jocuriRateNr` moves on by the step, stored and flushed.
void addToRateThreshold(WindowKit& kit, double step) {
    auto& b = kit.state().balances;
    b.jocuriRateNr += step;
    kit.writeKey("jocuriRateNr", b.jocuriRateNr);
}

void rateOrReturn(RateWindow& w) {
    WindowKit& kit = w.kit();
    w.setVisible(false);
    // Text 124 marks the return-to-table use; any other label means the rating was accepted.
    if (w.b1->label() == kit.lang(124)) {
        kit.links().table().lastGameEndedFunc();
        kit.links().table().returnToLastTable();
        return;
    }
    // A threshold of 50 becomes 1000050, which keeps the prompt away until that many hands are
    // played.
    addToRateThreshold(kit, kRatedForGood);
    StoreLinks links = kit.root() ? kit.root()->storeLinks : StoreLinks{};
    kit.openLink(storePageAddress(links, kit.android()));
}

void laterOrStay(RateWindow& w) {
    WindowKit& kit = w.kit();
    w.setVisible(false);
    kit.links().table().lastGameEndedFunc();
    // Text 125 marks the return-to-table use, which leaves the threshold alone; otherwise it moves
    // on by 50, for example from 100 to 150.
    if (w.b2->label() == kit.lang(125)) return;
    addToRateThreshold(kit, kRatePostpone);
}

// Runs a step on the notice while it lives.
template <class Step>
std::function<void()> onNotice(RateWindow& w, Step step) {
    // The notice holds its buttons and they hold this action, so a shared pointer here would keep
    // the notice alive in a cycle.
    std::weak_ptr<RateWindow> weak = std::static_pointer_cast<RateWindow>(w.self());
    return [weak, step] {
        if (auto me = weak.lock()) step(*me);
    };
}

}  // namespace

RateWindowPtr makeMenuNotice(WindowKit& kit) {
    auto notice = RateWindow::create(kit);
    notice->menuNotice = true;
    notice->b1->setAction(onNotice(*notice, rateOrReturn));
    notice->b2->setAction(onNotice(*notice, laterOrStay));
    notice->xbut->setVisible(false);
    return notice;
}

void showMenuNotice(RateWindow& w, MenuNoticeUse use) {
    if (!w.menuNotice) return;
    WindowKit& kit = w.kit();
    auto hide = onNotice(w, [](RateWindow& me) { me.setVisible(false); });
    switch (use) {
    case MenuNoticeUse::RatePrompt:
        w.txt->setHtmlText(kit.lang(120));
        w.b1->setLabel("OK");
        w.b2->setLabel(kit.lang(19));
        break;
    case MenuNoticeUse::ReturnToTable:
        w.txt->setHtmlText(kit.lang(231));
        w.b1->setLabel(kit.lang(124));
        w.b2->setLabel(kit.lang(125));
        break;
    case MenuNoticeUse::BonusOffer:
        w.txt->setHtmlText(kit.lang(253));
        w.b1->setLabel("OK");
        w.b1->setAction(onNotice(w, [](RateWindow& me) {
            me.setVisible(false);
            if (auto* advert = me.kit().advert()) advert->startReward();
        }));
        w.b2->setLabel(kit.lang(19));
        w.b2->setAction(hide);
        break;
    case MenuNoticeUse::RewardUnavailable:
        // Button 1 stays hidden with whatever action it had.
        w.txt->setHtmlText(kit.lang(256));
        w.b1->setVisible(false);
        w.b2->setLabel("OK");
        w.b2->setAction(hide);
        break;
    }
    // Undoes the hiding by an earlier RewardUnavailable, as the same notice can be shown again for
    // another use.
    if (use != MenuNoticeUse::RewardUnavailable) w.b1->setVisible(true);
    w.b2->setVisible(true);
    w.setVisible(true);
}

// Reaching the threshold is enough, but the points must exceed theirs: 100 hands against 100 with
// 5001 points is due, with 5000 it is not.
bool ratePromptDue(double jocuriJucate, double jocuriRateNr, bool noticeShown, double pointsToday) {
    return jocuriJucate >= jocuriRateNr && !noticeShown && pointsToday > 5000;
}

}  // namespace app
