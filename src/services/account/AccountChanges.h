// The account changes over the remoting gateway: a new e-mail address, a new user name, a new
// password, a log-in to another account, the deletion of the account and the choice of who may
// send messages; each one `UsersService` call sent at once (never queued), and its reply
// handler by code. A failure code writes its message into the first line of the account
// dialog that made the call, while that dialog is shown. A change of identity (a new name or
// password, another account) stores the new credentials, the pair in the protected storage
// replaced on purpose, and reloads the start-up data into the profile page; a confirmed
// deletion forgets the stored identity, so the next start begins a new guest. The e-mail change
// reloads on any reply.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "platform/Value.h"
#include "services/remoting/RemotingGateway.h"

namespace app {
class WindowKit;
}

namespace services {

class AccountDialog;
class AccountWindows;

class AccountChanges {
public:
    // The call as it was sent: the dialog that made it and the values it sent.
    struct Sent {
        std::weak_ptr<AccountDialog> dialog;
        std::string first, second;
    };

    AccountChanges(app::WindowKit& kit, AccountWindows& windows);
    ~AccountChanges();
    AccountChanges(const AccountChanges&) = delete;
    AccountChanges& operator=(const AccountChanges&) = delete;

    void changeEmail(const std::string& address);
    void changeUsername(const std::string& name);
    void changePass(const std::string& current, const std::string& next);
    void deleteAccount(const std::string& password);
    void changeLogin(const std::string& username, const std::string& password);
    void changeMsgFromAll();

    // The result handlers.
    void completeHandlerEmail(const platform::Value& reply);
    void completeHandlerSchimbaNume(const platform::Value& reply, const Sent& sent);
    void completeHandlerParola(const platform::Value& reply, const Sent& sent);
    void completeHandlerDelete(const platform::Value& reply, const Sent& sent);
    void completeHandlerLogin(const platform::Value& reply, const Sent& sent);
    void completeHandlerchangeMsgFromAll(const platform::Value& reply);

private:
    using Handler = void (AccountChanges::*)(const platform::Value&, const Sent&);
    // Shows the loading overlay and sends; the reply reaches `handler` with what was sent.
    void send(const std::string& method, const platform::ValueObject& keys, Handler handler, Sent sent);
    Sent sentBy(std::string first, std::string second = {}) const;
    // The dialog that made the call, while it is shown.
    std::shared_ptr<AccountDialog> openDialog(const Sent& sent) const;
    void message(const Sent& sent, int text);
    // A reply code and the text each failure code shows.
    struct CodeText {
        double code;
        int text;
    };
    // Hides the overlay, writes the message of a failure code; the reply's code (NaN: none).
    double answered(const platform::Value& reply, const Sent& sent, std::initializer_list<CodeText> failures);

    // The successes: a new name, a new password, or both of another account.
    void identityChanged(const std::optional<std::string>& username, const std::optional<std::string>& password);
    void deleted(const Sent& sent);
    void keepIdentity();
    void forgetIdentity();
    void storeKey(const std::string& key, platform::Value value);
    void reloadIntoProfile();

    app::WindowKit& kit_;
    AccountWindows& windows_;
    RemotingGateway gateway_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace services
