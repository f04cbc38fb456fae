#include "app/notices/MenuNotice.h"

namespace app {

std::string storePageAddress(const StoreLinkParts& l, bool android) {
    if (android) return l.PLAY_STORE_BASE_URI + l.PLAY_APP_ID + l.PLAY_REVIEW;
    return l.APP_STORE_BASE_URI + l.APPLE_APP_ID;
}

namespace {
std::string lang(MenuNoticeHost& host, int i) { return host.lang ? host.lang(i) : std::string(); }

void rateOrReturn(RateWindow& w, MenuNoticeHost& host) {
    if (host.storeLinks) w.storeLinks = host.storeLinks();
    w.setVisible(false);
    if (w.b1->label() == lang(host, 124)) {
        if (host.lastGameEndedFunc) host.lastGameEndedFunc();
        if (host.returnToLastTable) host.returnToLastTable();
        return;
    }
    if (host.addToRateThreshold) host.addToRateThreshold(kRatedForGood);
    if (host.openLink) host.openLink(storePageAddress(w.storeLinks, host.android));
}

void laterOrStay(RateWindow& w, MenuNoticeHost& host) {
    w.setVisible(false);
    if (host.lastGameEndedFunc) host.lastGameEndedFunc();
    if (w.b2->label() == lang(host, 125)) return;
    if (host.addToRateThreshold) host.addToRateThreshold(kRatePostpone);
}
}  // namespace

void initMenuNotice(RateWindow& notice, std::shared_ptr<MenuNoticeHost> host) {
    notice.menuHost = std::move(host);
    std::weak_ptr<RateWindow> weak = std::static_pointer_cast<RateWindow>(notice.self());
    notice.b1->setAction([weak] {
        if (auto w = weak.lock(); w && w->menuHost) rateOrReturn(*w, *w->menuHost);
    });
    notice.b2->setAction([weak] {
        if (auto w = weak.lock(); w && w->menuHost) laterOrStay(*w, *w->menuHost);
    });
    notice.xbut->setVisible(false);
}

void showMenuNotice(RateWindow& w, MenuNoticeUse use) {
    if (!w.menuHost) return;
    MenuNoticeHost& host = *w.menuHost;
    std::weak_ptr<RateWindow> weak = std::static_pointer_cast<RateWindow>(w.self());
    auto hide = [weak] {
        if (auto me = weak.lock()) me->setVisible(false);
    };
    switch (use) {
    case MenuNoticeUse::RatePrompt:
        w.txt->setHtmlText(lang(host, 120));
        w.b1->setLabel("OK");
        w.b2->setLabel(lang(host, 19));
        break;
    case MenuNoticeUse::ReturnToTable:
        w.txt->setHtmlText(lang(host, 231));
        w.b1->setLabel(lang(host, 124));
        w.b2->setLabel(lang(host, 125));
        break;
    case MenuNoticeUse::BonusOffer:
        w.txt->setHtmlText(lang(host, 253));
        w.b1->setLabel("OK");
        w.b1->setAction([hide, weak] {
            hide();
            if (auto me = weak.lock(); me && me->menuHost && me->menuHost->startReward) me->menuHost->startReward();
        });
        w.b2->setLabel(lang(host, 19));
        w.b2->setAction(hide);
        break;
    case MenuNoticeUse::RewardUnavailable:
        // Button 1 stays hidden with whatever action it had.
        w.txt->setHtmlText(lang(host, 256));
        w.b1->setVisible(false);
        w.b2->setLabel("OK");
        w.b2->setAction(hide);
        break;
    }
    if (use != MenuNoticeUse::RewardUnavailable) w.b1->setVisible(true);
    w.b2->setVisible(true);
    w.setVisible(true);
}

bool ratePromptDue(double jocuriJucate, double jocuriRateNr, bool noticeShown, double pointsToday) {
    return jocuriJucate >= jocuriRateNr && !noticeShown && pointsToday > 5000;
}

}  // namespace app
