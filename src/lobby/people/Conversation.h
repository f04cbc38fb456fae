// The private conversation `messages_171` of the list card: the messages exchanged with the
// card's player in the HTML field `chat`, newest at the bottom, with links to delete a message
// or report one of the other player's, and the input field `txt`. `startInit` loads the
// conversation over the remoting service (`getMessages`, `tip` 1); every reply restarts the
// poll timer, which asks again every `messagesRefresh` seconds with `lastId` while the view is
// shown. A reply is drawn only when its number of messages differs from the held list's (the
// service answers a poll with the whole conversation), and replaces the whole display.
// Sending, deleting and reporting go to their gateway scripts.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/ui/TextInput.h"
#include "platform/Value.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"
#include "platform/net/Gateway.h"
#include "table/connection/TimerSlot.h"

namespace app {
class WindowKit;
}

namespace lobby {

class Conversation : public platform::Sprite {
public:
    static constexpr const char* kSendPath = "/php/gatewaySendMessage.php";
    static constexpr const char* kDeletePath = "/php/gatewayDeleteMessage.php";
    static constexpr const char* kReportPath = "/php/gatewayRaportMessage.php";
    static constexpr double kWidth = 520, kHeight = 392;
    // A poll period below this is taken as this: a server's 0 would ask on every tick.
    static constexpr double kShortestRefreshSeconds = 1;
    // And one above this as this: the timer counts whole milliseconds, which a huge period
    // would overflow.
    static constexpr double kLongestRefreshSeconds = 24 * 60 * 60;

    // What the view asks of its card: the status line, and the send button's action (the
    // input's Enter key runs it).
    struct Card {
        std::function<void(const std::string&)> status;
        std::function<void()> send;
    };

    static std::shared_ptr<Conversation> create(app::WindowKit& kit, platform::Gateway& gateway, Card card);

    void startInit(const std::string& name, const platform::Value& uid);
    void sendMessage(const platform::Value& uid, const std::string& name, const std::string& text);
    // A reply of the service (a collection of `messageRecord`).
    void completeHandler(const platform::Value& reply);
    void showMessages();
    // The text after "event:" of a tapped link.
    void linkClicked(const std::string& text);
    void deleteMesaj(const std::string& id);
    void raportMesaj(const std::string& id);

    bool holdsList() const { return !DATA.isNone(); }
    bool polling() const { return refreshMessages_.armed(); }

    std::string uname;
    platform::Value uid;
    platform::Value DATA;  // the held list of `messageRecord`; none until a reply with messages
    platform::Value lastMessageId = 1;
    platform::TextFieldPtr chat;
    std::shared_ptr<app::ui::TextInput> txt;

private:
    Conversation(app::WindowKit& kit, platform::Gateway& gateway, Card card);
    void build();
    // The call; a poll sends `lastId`.
    void getMessages(bool poll);
    void refreshMessagesFunc();
    void restartPolls();
    void scrollToEnd();
    void status(const std::string& text) const;
    // Deleting and reporting: the script, with the status line on a failure.
    void postForMessage(const char* path, const std::string& id);

    app::WindowKit& kit_;
    platform::Gateway& gateway_;
    Card card_;
    platform::SpritePtr area_;
    table::TimerSlot refreshMessages_;
};

}  // namespace lobby
