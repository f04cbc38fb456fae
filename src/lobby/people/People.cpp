/*
 * Runs the people window and the player card, and keeps the cached lists behind them in step.
 * Lists of the four kinds take one path: the window is rebuilt, fills itself, and its ordered list
 * goes back into the shared state, from which tabs and back steps can rebuild it later. A tapped
 * row opens a card over the hidden window, and closing the card reveals it. Actions on a player
 * are posted to scripts whose answers update the caches, and the card too if it still shows that
 * player. The callbacks hold a plain pointer to this object, so it must outlive its pending
 * requests.
 */
#include "lobby/people/People.h"

#include "app/Scene.h"
#include "app/SceneServices.h"
#include "lobby/people/PersonEntries.h"
#include "table/connection/TableConnection.h"
#include "table/effects/ThrownItems.h"
#include "table/screen/TableScreen.h"
#include "table/seats/BlockedNames.h"

namespace lobby {

using people::ListKind;
using platform::Value;

// Each back step pairs a condition with an action. The actions use the windows without checking
// again, so the conditions are what guarantees that the card, or the table together with the
// people window, is shown.
People::People(app::WindowKit& kit, table::TableScreen& table, Ports ports)
    : prieteniWin(kit.windows(), PeopleWindow::kRules),
      playerInfo(kit.windows(), PlayerCard::kRules),
      kit_(kit),
      table_(table),
      ports_(ports),
      closeCard_(kit.windows(), {6, "close the player card", [this] { return playerInfo.shown(); },
                                 [this] { return closePlayerCard(); }}),
      backToPeople_(kit.windows(), {7, "leave the table for the people window",
                                    [this] { return table_.tableWin.shown() && prieteniWin.shown(); },
                                    [this] { return tableBackToPeople(); }}) {}

void People::gogoTop() {
    // Until lists_ is set, requests for lists are silently dropped, here and in the two methods
    // below.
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

// --- the people window -----------------------------------------------------------------------

void People::initPrieteni(const Value& list) {
    openWindow(ListKind::Friends, list, 1);
    // Has to follow openWindow, which stores the ordered list in `prieteni`; friendsCached later
    // compares the cache with this copy.
    friendsShown_ = kit_.state().lists.prieteni;
}

void People::initMesaje(const Value& list) { openWindow(ListKind::Inbox, list, 2); }

void People::initCautare(const Value& list) { openWindow(ListKind::Search, list, 3); }

void People::initTop(const Value& list) {
    const std::string& kind = kit_.state().switches.tipTop;
    // The numbers match the tabs that tabTapped turns back into these words; any word other than
    // the first two counts as tab 3.
    openWindow(ListKind::Top, list, kind == "zilnic" ? 1 : kind == "saptamanal" ? 2 : 3);
    // The top list has just overwritten `prieteni`, the cache it shares with the friends list.
    // Forgetting the friends list makes the friends tab ask for a new one instead of showing the
    // top list as friends.
    friendsShown_ = Value();
}

// The list is ordered in its cache, as the window shows it.
void People::openWindow(ListKind kind, const Value& list, int tip) {
    auto& s = kit_.state();
    // Tab numbers mean different things in the two modes, so tabTapped, closePlayerCard and
    // rebuildTab consult this word before trusting a number.
    s.switches.prieteniWindowTip = kind == ListKind::Top ? "top" : "prieteni";
    removeMainMenu();
    prieteniWin.remove();
    auto w = kit_.open(prieteniWin,
                       PeopleWindow::create(kit_, ports_.pictures,
                                            {.tab = [this](int tab) { tabTapped(tab); },
                                             .search = [this](const std::string& name) { searchPlayer(name); },
                                             .row = [this](const std::string& name) { rowTapped(name); }}),
                       true);
    // `list` may refer to the very cache entry that is assigned below, so the window reads it
    // before anything is stored.
    const Value ordered = w->fill(kind, list);
    switch (kind) {
    case ListKind::Friends:
    case ListKind::Top: s.lists.prieteni = ordered; break;
    case ListKind::Inbox: s.lists.useriMesaje = ordered; break;
    case ListKind::Search: s.lists.cautati = ordered; break;
    }
    w->tip = tip;
    if (kind == ListKind::Top) w->b3->setVisible(false);
    w->cambuts->setY(PeopleWindow::kListTop);
    w->infoTxt->setText("");
    w->txt2->setText("");
    kit_.showLoading();
}

void People::removeMainMenu() {
    // The slot may be null or its menu not shown; in both cases there is nothing to take off.
    if (auto* menu = kit_.windows().slot(app::WindowRole::MainMenu); menu && menu->shown())
        menu->window()->removeFromParent();
}

bool People::friendsCached() const {
    const Value& cached = kit_.state().lists.prieteni;
    // An empty list never counts as cached, so a player without friends causes a new request each
    // time. The comparison fails once a top list or another friends list has replaced the one last
    // shown.
    return cached.size() > 0 && cached.looseEquals(friendsShown_);
}

void People::showFriends() {
    if (friendsCached()) initPrieteni(kit_.state().lists.prieteni);
    else ffriends();
}

void People::tabTapped(int tab) {
    const auto& s = kit_.state();
    if (s.switches.prieteniWindowTip == "top") {
        // Top mode always asks the service again, since the three periods have no caches of their
        // own.
        if (lists_) lists_->gogoTop(tab == 1 ? "zilnic" : tab == 2 ? "saptamanal" : "general");
        return;
    }
    if (tab == 1) showFriends();
    else if (s.lists.useriMesaje.size() > 0) initMesaje(s.lists.useriMesaje);
    else getMessages();
}

void People::rowTapped(const std::string& name) {
    // The unread count is zeroed in the cache, not in the open window; the inbox shows it once
    // closePlayerCard has rebuilt the list.
    for (Value& entry : kit_.state().lists.useriMesaje.mutableArray())
        if (entry.text("username") == name) entry.set("nrmesaje", 0);
    addPlayerInfo(name, people::kListCard);
}

// --- the search ------------------------------------------------------------------------------

void People::searchPlayer(const std::string& name) {
    ports_.gateway.post(
        kSearchPath, {{"pName", name}, {"joc", "poker"}},
        [this](const platform::FormData& reply) { completeHandlerCautareJucator(reply); },
        [this](const platform::GatewayError&) { kit_.links().startup().onIOError(); });
}

// Results open the window on them; the no-results line goes to the window shown, if any.
void People::completeHandlerCautareJucator(const platform::FormData& reply) {
    kit_.hideLoading();
    if (reply.get("errortxt") != "ok") {
        if (prieteniWin.shown()) prieteniWin->showNoResults();
        return;
    }
    kit_.state().lists.cautati = people::searchResults(reply);
    // Passes the cache entry itself; openWindow then stores the same results back in the window's
    // order.
    initCautare(kit_.state().lists.cautati);
}

// --- the player card -------------------------------------------------------------------------

void People::addPlayerInfo(const std::string& name, int tip) {
    // The old card goes first, even when the new name turns out to have no record. In that case
    // the method ends before the people window is hidden, so the list stays in view.
    playerInfo.remove();
    const Value record = kit_.state().lists.puncteArray[name];
    if (!record.isObject()) return;
    // Hidden, not removed: closePlayerCard makes the same window visible again, with its tab still
    // known.
    if (tip == people::kListCard && prieteniWin.shown()) prieteniWin->setVisible(false);
    auto card = kit_.open(playerInfo, PlayerCard::create(kit_, tip, *this, ports_.gateway, ports_.pictures), false);
    card->addPlayerInfo(name, record);
}

PlayerCard* People::cardOf(const std::string& name) const {
    // Answers can arrive after the card was closed or opened for someone else. Comparing the name
    // keeps a late answer for one player from changing another's card; callers must expect null.
    return playerInfo.shown() && playerInfo->uname == name ? playerInfo.get().get() : nullptr;
}

platform::FormPairs People::aboutFields(const Value& uid, const std::string& name) const {
    return {{"pUid", uid.toText()}, {"pName", name}, {"clientId", kit_.state().identity.useru.toText()}};
}

void People::postAbout(const char* path, platform::FormPairs fields, std::function<void(const platform::FormData&)> done) {
    ports_.gateway.post(path, fields, std::move(done),
                        [this](const platform::GatewayError&) { kit_.links().startup().onIOError(); });
}

void People::muteUser(const Value& uid) {
    // With no table connection the request is dropped without a message.
    if (ports_.table.connected()) ports_.table.sendMuteUser(uid.toNumber());
}

void People::addFriend(const Value& uid, const std::string& name) {
    postAbout(kAddFriendPath, aboutFields(uid, name),
              [this, name](const platform::FormData&) { completeHandlerAddFriend(name); });
}

void People::delFriend(const Value& uid, const std::string& name) {
    postAbout(kDelFriendPath, aboutFields(uid, name),
              [this, name](const platform::FormData&) { completeHandlerDelFriend(name); });
}

void People::blockUser(const Value& uid, const std::string& name) {
    postAbout(kBlockPath, aboutFields(uid, name),
              [this, name](const platform::FormData& reply) { completeHandlerBlockUser(name, reply); });
    // Sent at once, without waiting for the script, so the mute goes out even when the block is
    // then refused.
    muteUser(uid);
}

void People::reportUser(const Value& uid, const std::string& name) {
    const auto& s = kit_.state();
    std::string chat;
    // Lines "a" and "b" give "a#b#", and with the ending "a#b##sfarsit"; an empty chat gives just
    // "#sfarsit".
    for (const Value& line : s.lists.chatTEXT.arrayRef()) chat += line.toText() + "#";
    platform::FormPairs fields = aboutFields(uid, name);
    // Index 2 puts the text between pName and clientId, so this line relies on the field order in
    // aboutFields.
    fields.insert(fields.begin() + 2, {"textul", chat + "#sfarsit"});
    fields.emplace_back("camera", platform::numberToText(s.table.cnr));
    fields.emplace_back("masa", platform::numberToText(s.table.numarMasa));
    postAbout(kReportPath, std::move(fields), [this, name](const platform::FormData&) { completeHandlerReportUser(name); });
    muteUser(uid);
}

void People::bombUser(const Value& uid, const std::string& kind) {
    table::effects::bombUser(ports_.table, uid.toNumber(),
                             kind == "bow" ? table::protocol::ThrownKind::Bow : table::protocol::ThrownKind::Bomb);
}

void People::completeHandlerAddFriend(const std::string& name) {
    if (auto* card = cardOf(name)) card->friendAdded();
    kit_.state().lists.prieteniArray.set(name, 1);
}

// The friends list is asked for again: it closes the card and the people window.
void People::completeHandlerDelFriend(const std::string& name) {
    // Marked before the new list is requested, so the name no longer counts as a friend while the
    // reply is pending.
    kit_.state().lists.prieteniArray.set(name, 0);
    ffriends();
}

void People::completeHandlerBlockUser(const std::string& name, const platform::FormData& reply) {
    auto& s = kit_.state();
    s.switches.lastCallToGateway = 0;
    const bool refused = reply.get("errortxt") == "preamulti";
    // The card is told before the early return below, because it has to learn of a refusal too.
    if (auto* card = cardOf(name)) card->blockAnswered(refused);
    // Checking for the name first keeps it from being listed twice when a player is blocked again.
    if (refused || table::seats::isBlocked(s.identity.blocked_users, name)) return;
    std::string& blocked = s.identity.blocked_users;
    // The comma goes between names only: an empty list becomes "a", then "a,b".
    blocked += blocked.empty() ? name : "," + name;
}

void People::completeHandlerReportUser(const std::string& name) {
    if (auto* card = cardOf(name)) card->reportAnswered();
    Value& records = kit_.state().lists.puncteArray;
    // Skipped when there is no record for the name. Otherwise the mark stays in the cache, and a
    // card opened later receives it with the record.
    if (Value* record = records.mutableObject().find(name); record && record->isObject()) record->set("raportat", true);
}

// --- the way back ----------------------------------------------------------------------------

// The big card goes back to the people window; on the inbox of a people tab the inbox is
// rebuilt from its cache, or asked for when there is none.
app::BackStep People::closePlayerCard() {
    auto& s = kit_.state();
    // Reads the card's tip, so this must come before the card is removed.
    if (playerInfo->tip == people::kListCard && prieteniWin.shown()) {
        prieteniWin->setVisible(true);
        // Tab 2 is also the weekly top list, hence the second test. The inbox is rebuilt because
        // rowTapped zeroed an unread count in the cache that the hidden window does not show yet.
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
    // Comes last and relies on the people window still being open, since its tip decides which
    // list is rebuilt.
    rebuildTab();
    return app::BackStep::Done;
}

// A top list is rebuilt as the top list it was; the friends tab asks again for a friends list
// that `prieteni` no longer holds.
void People::rebuildTab() {
    const auto& s = kit_.state();
    // initTop derives the tab from tipTop again, so the same period is selected.
    if (s.switches.prieteniWindowTip == "top") return initTop(s.lists.prieteni);
    switch (prieteniWin->tip) {
    case 1: showFriends(); break;
    // Unlike a tap on the tab, this opens the inbox from its cache even when that is empty, and
    // sends no request.
    case 2: initMesaje(s.lists.useriMesaje); break;
    case 3: initCautare(s.lists.cautati); break;
    default: break;
    }
}

}  // namespace lobby
