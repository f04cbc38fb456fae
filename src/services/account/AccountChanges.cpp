/*
 * Sends account changes to the server and applies the accepted ones locally. A call takes along a
 * Sent record, so its reply handler works with the submitted values and can tell whether the same
 * dialog is still open. Handlers pass the reply through answered, which shows failure texts and
 * returns the code; success then leads to identityChanged or deleted. identityChanged updates the
 * state in memory, then the stores, and last starts the reload, which depends on both.
 */
#include "services/account/AccountChanges.h"

#include <cmath>

#include "app/Scene.h"
#include "app/windows/WindowKit.h"
#include "platform/Log.h"
#include "services/account/AccountWindows.h"

namespace services {

using platform::Value;

namespace {

constexpr const char* kLog = "account";

// The reply code; NaN when the reply is absent or no number.
double codeOf(const Value& reply) { return reply.isNone() ? NAN : reply.toNumber(); }

}  // namespace

AccountChanges::AccountChanges(app::WindowKit& kit, AccountWindows& windows)
    : kit_(kit), windows_(windows), gateway_(kit) {}

AccountChanges::~AccountChanges() { *alive_ = false; }

// --- the calls ----------------------------------------------------------------------------

AccountChanges::Sent AccountChanges::sentBy(std::string first, std::string second) const {
    // Without a shown dialog the record holds an empty pointer, and openDialog later treats the
    // call as one whose dialog was closed.
    return {windows_.emailWIN.shown() ? windows_.emailWIN.get() : nullptr, std::move(first), std::move(second)};
}

void AccountChanges::send(const std::string& method, const platform::ValueObject& keys, Handler handler, Sent sent) {
    kit_.showLoading();
    std::weak_ptr<bool> alive = alive_;
    // The record moves into the callback and lives as long as the call. The weak pointer is tested
    // before the member call, so a reply that arrives after this object is gone does nothing.
    gateway_.call(method, keys, [this, alive, handler, sent = std::move(sent)](const Value& reply) {
        if (alive.lock()) (this->*handler)(reply, sent);
    });
}

void AccountChanges::changeEmail(const std::string& address) {
    // The settings page shows the new address before the server has answered; the reload that
    // follows the reply replaces it with the server's data.
    if (windows_.setariCont.shown()) windows_.setariCont->showEmail(address);
    // A background request: no loading overlay.
    std::weak_ptr<bool> alive = alive_;
    gateway_.call("schimbaEmail", gateway_.changeRecord({{"joc", "dunevo"}, {"email", address}}),
                  [this, alive](const Value& reply) {
                      if (alive.lock()) completeHandlerEmail(reply);
                  });
}

void AccountChanges::changeUsername(const std::string& name) {
    // The key "email" carries the new name here. The calls reuse the keys "email" and "email2" for
    // different values, so check each record before changing one.
    send("schimbaNume", gateway_.changeRecord({{"joc", "dunevo"}, {"email", name}}),
         &AccountChanges::completeHandlerSchimbaNume, sentBy(name));
}

void AccountChanges::changePass(const std::string& current, const std::string& next) {
    platform::log::registerSecret(current);
    platform::log::registerSecret(next);
    // Mind the order: "email2" is the current password and "email" the new one, while Sent keeps
    // the current one first and the new one second.
    send("schimbaParola", gateway_.changeRecord({{"joc", "dunevo"}, {"email2", current}, {"email", next}}),
         &AccountChanges::completeHandlerParola, sentBy(current, next));
}

void AccountChanges::deleteAccount(const std::string& password) {
    platform::log::registerSecret(password);
    send("deleteAccount", gateway_.changeRecord({{"joc", "dunevo"}, {"email", password}}),
         &AccountChanges::completeHandlerDelete, sentBy(password));
}

void AccountChanges::changeLogin(const std::string& username, const std::string& password) {
    platform::log::registerSecret(password);
    const std::string current = kit_.state().identity.username;
    // Here "email" is the user name and "email2" the password, the reverse of what a reader coming
    // from changePass expects. The name in use until now goes along as "oldusername".
    send("login",
         gateway_.changeRecord({{"joc", "dunevo"}, {"email", username}, {"email2", password}, {"oldusername", current}}),
         &AccountChanges::completeHandlerLogin, sentBy(username, password));
}

void AccountChanges::changeMsgFromAll() {
    kit_.showLoading();
    std::weak_ptr<bool> alive = alive_;
    gateway_.call("changeMsgFromAll", gateway_.changeRecord({{"joc", "dunevo"}}), [this, alive](const Value& reply) {
        if (alive.lock()) completeHandlerchangeMsgFromAll(reply);
    });
}

// --- the replies --------------------------------------------------------------------------

std::shared_ptr<AccountDialog> AccountChanges::openDialog(const Sent& sent) const {
    auto dialog = sent.dialog.lock();
    // A dialog that was closed and opened again is a different object, so a late reply cannot
    // write its message into a dialog made for another change.
    return dialog && windows_.emailWIN.get() == dialog && windows_.emailWIN.shown() ? dialog : nullptr;
}

void AccountChanges::message(const Sent& sent, int text) {
    if (auto dialog = openDialog(sent)) dialog->setMessage(kit_.lang(text));
}

// Any reply brings the address back with the reloaded data.
void AccountChanges::completeHandlerEmail(const Value&) { reloadIntoProfile(); }

double AccountChanges::answered(const Value& reply, const Sent& sent, std::initializer_list<CodeText> failures) {
    kit_.hideLoading();
    // An absent or unreadable reply gives NaN, which equals no code: no message is written and the
    // callers' tests for success fail as well.
    const double code = codeOf(reply);
    for (const auto& failure : failures)
        if (code == failure.code) message(sent, failure.text);
    return code;
}

void AccountChanges::completeHandlerSchimbaNume(const Value& reply, const Sent& sent) {
    // Success is 4 for a name or a password, but 1 for a deletion or a log-in, where in this table
    // 1 is a failure. A reply of 3 shows text 329 and stops; a 4 matches no pair and goes on. If
    // the dialog was closed meanwhile, nothing changes locally.
    if (answered(reply, sent, {{0, 330}, {2, 330}, {1, 171}, {3, 329}, {5, 20}}) == 4 && openDialog(sent))
        identityChanged(sent.first, std::nullopt);
}

void AccountChanges::completeHandlerParola(const Value& reply, const Sent& sent) {
    if (answered(reply, sent, {{0, 324}, {2, 324}, {1, 171}, {3, 329}}) != 4 || !openDialog(sent)) return;
    windows_.profileLines().showPassword(sent.second);
    identityChanged(std::nullopt, sent.second);
}

void AccountChanges::completeHandlerDelete(const Value& reply, const Sent& sent) {
    // Unlike the other successes this one does not ask for an open dialog: the stored identity has
    // to go even when the player has closed it.
    if (answered(reply, sent, {{0, 74}, {2, 74}}) == 1) deleted(sent);
}

void AccountChanges::completeHandlerLogin(const Value& reply, const Sent& sent) {
    if (answered(reply, sent, {{0, 74}, {2, 74}}) == 1 && openDialog(sent)) identityChanged(sent.first, sent.second);
}

void AccountChanges::completeHandlerchangeMsgFromAll(const Value& reply) {
    kit_.hideLoading();
    const double state = codeOf(reply);
    // Without a number the earlier choice stays in the state and on the settings page.
    if (std::isnan(state)) return;
    kit_.state().identity.msgFromAll = state;
    if (windows_.setariCont.shown()) windows_.setariCont->showMsgFromAll(state);
}

// --- what a success changes ---------------------------------------------------------------

// The values stored are those the server accepted, not what the inputs hold by now. A new
// password (of this account or another one) leaves the balances to the reply of the reload.
void AccountChanges::identityChanged(const std::optional<std::string>& username,
                                     const std::optional<std::string>& password) {
    auto& s = kit_.state();
    // Set for a new password as well as a new name. SocialLogin reads this key and stops sending
    // the guest balance once it equals 1.
    storeKey("unamechange", 1);
    if (username) {
        s.identity.username = *username;
        storeKey("uname2", *username);
    }
    if (password) {
        s.identity.pass2 = *password;
        s.balances.credits = 0;
        s.balances.creditsazi = 0;
    }
    // Runs after both assignments because it saves the pair from the state: a change of name alone
    // is stored with the password already there.
    keepIdentity();
    kit_.scene().flushStore();
    reloadIntoProfile();
}

// The account is gone on the server: its credentials leave the device, and with them the
// kept reply of the account, so nothing signs in with dead credentials or shows the old name.
void AccountChanges::deleted(const Sent& sent) {
    if (auto dialog = openDialog(sent)) windows_.emailWIN.remove();
    if (windows_.setariCont.shown()) windows_.setariCont->infotxt->setText(kit_.lang(322));
    forgetIdentity();
}

// The new pair replaces the stored one on purpose: a new name or password of this account,
// or another account the player logged in to.
void AccountChanges::keepIdentity() {
    const auto& id = kit_.state().identity;
    auto saved = kit_.scene().env().credentials.saveIdentity({id.username, id.pass2},
                                                             platform::IdentitySave::ReplaceOnPurpose);
    if (!saved.ok()) platform::log::warning(kLog, "the new identity could not be stored: " + saved.error);
}

void AccountChanges::forgetIdentity() {
    auto& scene = kit_.scene();
    auto& credentials = scene.env().credentials;
    // Both entries are tried even when the first erase fails, so one error does not keep the other
    // credential on the device.
    for (const char* name : {platform::CredentialStore::kIdentityName, platform::CredentialStore::kPasswordOnlyName}) {
        auto erased = credentials.erase(name);
        if (!erased.ok()) platform::log::warning(kLog, "the deleted account's identity could not be removed: " + erased.error);
    }
    if (scene.shO) {
        scene.shO->data.erase("uname2");
        scene.shO->data.erase("lastReplyFromHandler2");
    }
    scene.lists.lastReplyFromHandler1 = Value();
    scene.flags.GOTDATA = false;
    scene.flushStore();
}

void AccountChanges::storeKey(const std::string& key, Value value) {
    // Without a shared store the value is dropped silently; the identity in the credential store
    // does not depend on it.
    if (auto& shO = kit_.scene().shO) shO->data.set(key, std::move(value));
}

// The reload sends a fresh start-up request and opens the profile page with its reply.
void AccountChanges::reloadIntoProfile() {
    // The page is named before the request starts, so it is known whenever the reply arrives.
    kit_.state().navigation.pageIsWating = "profil";
    kit_.links().startup().mobilInit();
}

}  // namespace services
