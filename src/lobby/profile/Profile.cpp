/*
 * Opens the profile page and the blocked-players list in their window slots and handles the
 * unblock request. A pressed link goes through listLinkClicked to the page, which holds the names;
 * removeBlocked posts the names still blocked, and the reply either rewrites the list or has the
 * page take the name back. Since the names live in the page and not here, writing the list needs
 * both windows.
 */
#include "lobby/profile/Profile.h"

#include "app/Scene.h"
#include "app/windows/WindowKit.h"
#include "lobby/profile/BlockedPlayers.h"
#include "services/shop/Shop.h"

namespace lobby {

Profile::Profile(app::WindowKit& kit, Platform platform, Screens screens)
    : profil(kit.windows(), ProfileWindow::kRules),
      infoWin(kit.windows(), BlockedListWindow::kRules),
      kit_(kit),
      platform_(platform),
      screens_(screens),
      closeBlocked_(kit.windows(), {9, "close the blocked-players list", [this] { return infoWin.shown(); },
                                    [this] {
                                        // Going back closes only the list; the page was hidden
                                        // when the list opened, so making it visible is enough.
                                        infoWin.remove();
                                        if (profil) profil->setVisible(true);
                                        return app::BackStep::Done;
                                    }}) {}

Profile::~Profile() { *alive_ = false; }

// --- the page ---------------------------------------------------------------------------------

void Profile::loadProfilPage() {
    kit_.hideLoading();
    auto page = ProfileWindow::create(kit_, *this, {platform_.gallery, platform_.http, platform_.pictures});
    kit_.open(profil, page, true);
    page->initIt();
    auto& prize = kit_.scene().windows.wn;
    // The page just opened would cover a prize window that is already showing, so that window
    // moves to the last child index, which is drawn on top.
    if (prize.shown()) kit_.scene().setChildIndex(prize.get(), kit_.scene().numChildren() - 1);
    if (kit_.config().androidBilling()) screens_.online.reloadInventory();
}

// The refresh renumbers the blocked names: an open list is written again, so that each link
// carries the number of the name beside it.
void Profile::refreshProfilePage() {
    if (!profileShown()) return;
    profil->refresh();
    if (infoWin.shown()) showBlockedList();
}

void Profile::showPassword(const std::string& password) {
    if (profil) profil->showPassword(password);
}

void Profile::showStatus(const std::string& text) {
    if (profil) profil->txt5->setText(text);
}

void Profile::openShop() { screens_.shop.shopf(); }

void Profile::openAccountSettings() { screens_.account.addSetariCont(); }

// --- the blocked players ----------------------------------------------------------------------

void Profile::openBlockedList() {
    auto list = BlockedListWindow::create(kit_, [this](int index) { listLinkClicked(index); });
    kit_.open(infoWin, list, true);
    // Hidden, not removed: showBlockedList reads the page's blockedArray, and a link press needs
    // the page to empty an entry.
    if (profil) profil->setVisible(false);
    list->txt->setText(kit_.lang(173) + ":");
    showBlockedList();
    list->status->setText(kit_.lang(176));
}

void Profile::showBlockedList() {
    if (infoWin && profil) infoWin->showList(blocked::listHtml(profil->blockedArray, kit_.lang(175)));
}

void Profile::listLinkClicked(int index) {
    if (profil) profil->inlaturaBlocat(index);
    ProfileWindow::clickSound(kit_);
}

void Profile::removeBlocked(const std::string& remaining, int count, Unblocking unblocking) {
    // An empty text with a count above 0 contradicts itself, so nothing is sent. An empty text
    // with count 0 is valid: the last name was unblocked, and the server must hear of it.
    if (remaining.empty() && count != 0) {
        kit_.hideLoading();
        return;
    }
    kit_.showLoading();
    const platform::FormPairs fields{
        {"useru", kit_.state().identity.useru.toText()}, {"blocked", remaining}, {"blockednr", std::to_string(count)}};
    // The reply may come after this object is gone, so both handlers test alive before using it.
    // They hold their own copy of unblocking, because a failure needs the entry's index and name.
    std::weak_ptr<bool> alive = alive_;
    platform_.gateway.post(
        kUnblockPath, fields,
        [this, alive, unblocking](const platform::FormData& reply) {
            if (alive.lock()) completeHandlerRemoveBlocked(reply, unblocking);
        },
        [this, alive, unblocking](const platform::GatewayError&) {
            if (!alive.lock()) return;
            // A request that fails in transport is treated like a refusal: the name goes back to
            // the page before the start-up code handles the error.
            unblockFailed(unblocking);
            kit_.links().startup().onIOError();
        });
}

void Profile::completeHandlerRemoveBlocked(const platform::FormData& reply, const Unblocking& unblocking) {
    kit_.hideLoading();
    kit_.state().switches.lastCallToGateway = 0;
    // Only "notok" counts as a refusal; a reply with any other value is taken as success.
    if (reply.get("errortxt") == "notok") {
        unblockFailed(unblocking);
        return;
    }
    // The list or the page may have been closed during the request; the unblock still holds, and
    // there is just nothing to redraw.
    if (!infoWin.shown() || !profil) return;
    infoWin->showList("");
    infoWin->status->setText(unblocking.name + ": " + kit_.lang(174));
    showBlockedList();
}

// The name is still blocked on the server: the page holds it again, so that the next unblock
// does not take it off the list as well.
void Profile::unblockFailed(const Unblocking& unblocking) {
    // The index puts the name back into its own emptied entry, so the other entries keep their
    // numbers.
    if (profil) profil->restoreBlocked(unblocking.index, unblocking.name);
}

}  // namespace lobby
