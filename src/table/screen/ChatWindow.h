// `chatClass`: the table chat, sliding in over the right of the table screen: the chat area
// `txt` (the lines of this table as plain text, then the window's own mute and report links),
// the 21 emoticon buttons `b1` to `b21`, the input `mesaj` with its send button `trb`, and the
// close buttons `nobut` and `nobut3`. Muting hides every line and is kept in the store;
// closing sends what was typed and not yet sent.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/notices/NoticeParts.h"
#include "app/ui/TextInput.h"
#include "app/windows/Window.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"

namespace table {

class ChatWindow;

// What the chat window asks of the table: to send a message or an emoticon (the scene's
// `sendTXT`, with the flag true for typed text) and to report the chat.
class ChatHost {
public:
    virtual ~ChatHost() = default;
    virtual void sendTXT(const std::string& text, bool typed) = 0;
    virtual void reportChat() = 0;
};

class ChatWindow : public app::Window {
public:
    static constexpr int kEmoticons = 21;
    static constexpr double kHomeX = 0, kHomeY = 0;
    static constexpr double kSlideFrom = 200;

    static std::shared_ptr<ChatWindow> create(app::WindowKit& kit, ChatHost& host);

    // Enter sends, a tap on the input opens the on-screen input, the normal links show, and a
    // muted chat stays muted.
    void initIt();
    // Redraws the chat area from the scene's chat lines (nothing while muted).
    void addTXT();
    // Sends what the input holds, unless it is empty or a single blank.
    void sendInput();
    // Sends what was typed, then slides out.
    void kill() override;
    // A link of the chat area, by the text after "event:".
    void onLink(const std::string& event);
    void muteChat();

    std::shared_ptr<app::ui::TextInput> mesaj;
    platform::TextFieldPtr txt;
    app::notices::NoticeButtonPtr trb;
    platform::TextFieldPtr& txt3() { return trb->txt; }
    app::notices::CloseButtonPtr nobut;
    platform::SpritePtr nobut3;
    std::array<platform::SpritePtr, kEmoticons> b{};  // b1 .. b21
    bool muted = false;
    bool reported = false;

private:
    ChatWindow(app::WindowKit& kit, ChatHost& host) : app::Window(kit), host_(host) {}
    void build() override;
    void addEmoticonButtons();
    void showLinks(const std::string& line);
    std::string normalLinks() const;
    std::string reportedLinks() const;
    std::string mutedLinks() const;
    void scrollToEnd();
    void storeMuted(bool on);

    ChatHost& host_;
    platform::ShapePtr areaMask_;
};

}  // namespace table
