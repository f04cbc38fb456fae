/*
 * Shows the table's chat as one HTML text rebuilt from the shared line list, followed by links
 * that mute, unmute or report, above emoticon buttons and a text input. build lays out the parts;
 * initIt needs them, hooks up the input and applies the kept mute flag. addTXT redraws from the
 * list, onLink reacts to the links, and outgoing text goes to the host through sendTXT. The muted
 * and reported flags decide which link line is shown.
 */
#include "table/screen/ChatWindow.h"

#include "app/Scene.h"
#include "app/textinput/TextDisplay.h"
#include "app/ui/Label.h"
#include "app/ui/Theme.h"
#include "app/windows/WindowKit.h"
#include "platform/display/Event.h"
#include "platform/display/HtmlText.h"
#include "table/view/TableDrawing.h"

namespace table {

namespace theme = app::ui::theme;
namespace events = platform::events;

namespace {
constexpr double kX = 612, kY = 62, kWidth = 464, kHeight = 522;
constexpr double kAreaX = kX + 14, kAreaY = kY + 16, kAreaWidth = kWidth - 28, kAreaHeight = 292;
constexpr double kGridX = kX + 20, kGridY = kAreaY + kAreaHeight + 12;
constexpr double kCell = 60, kCellHeight = 46, kFace = 34;
constexpr int kColumns = 7;
}  // namespace

std::shared_ptr<ChatWindow> ChatWindow::create(app::WindowKit& kit, ChatHost& host) {
    return built(new ChatWindow(kit, host));
}

void ChatWindow::build() {
    setName("chat");
    app::notices::addPanel(*this, kX, kY, kWidth, kHeight);
    auto area = std::make_shared<platform::Shape>();
    area->graphics().beginFill(0x000000, 0.45);
    area->graphics().drawRoundRect(kAreaX - 4, kAreaY - 4, kAreaWidth + 8, kAreaHeight + 8, 12);
    area->graphics().endFill();
    addChild(area);
    txt = app::ui::makeHtmlLabel("", kAreaWidth, kAreaHeight, {.size = 14, .color = theme::kText});
    txt->setName("txt");
    txt->setAutoSize(platform::AutoSize::Left);
    txt->setMouseEnabled(true);  // its links take taps
    txt->setPosition(kAreaX, kAreaY);
    areaMask_ = std::make_shared<platform::Shape>();
    areaMask_->graphics().beginFill(0xFFFFFF);
    areaMask_->graphics().drawRect(kAreaX - 2, kAreaY - 2, kAreaWidth + 4, kAreaHeight + 4);
    areaMask_->graphics().endFill();
    // The text grows with its content, so the mask cuts off what leaves the area once scrollToEnd
    // has moved it up.
    addChild(areaMask_);
    txt->setMask(areaMask_);
    addChild(txt);
    // The window owns its children and they own these handlers, so a strong pointer here would
    // form a cycle and keep the window alive.
    std::weak_ptr<ChatWindow> weak = std::static_pointer_cast<ChatWindow>(self());
    txt->addEventListener(events::kLink, [weak](platform::Event& e) {
        if (auto me = weak.lock()) me->onLink(e.text);
    });
    addEmoticonButtons();

    const double inputY = kY + kHeight - 52;
    mesaj = app::ui::TextInput::create(kWidth - 140);
    mesaj->setName("mesaj");
    mesaj->setPosition(kX + 14, inputY);
    addChild(mesaj);
    trb = app::notices::NoticeButton::create("trb", 100, 40);
    trb->txt->setName("txt3");
    trb->setPosition(kX + kWidth - 114, inputY - 2);
    trb->setAction([weak] {
        if (auto me = weak.lock()) me->sendInput();
    });
    addChild(trb);
    nobut = app::notices::makeCloseButton("nobut", [weak] {
        if (auto me = weak.lock()) me->kill();
    });
    nobut->setPosition(kX + kWidth - 30, kY - 12);
    addChild(nobut);
    // A tab on the left edge that sends the window away as well.
    nobut3 = std::make_shared<platform::Sprite>();
    nobut3->setName("nobut3");
    auto& g = nobut3->graphics();
    g.lineStyle(1.5, theme::kPanelRim);
    g.beginFill(theme::kPanelBottom);
    g.drawRoundRect(0, 0, 22, 70, 10);
    g.endFill();
    g.lineStyle(3, theme::kButtonTop);
    g.moveTo(8, 25);
    g.lineTo(15, 35);
    g.lineTo(8, 45);
    g.clearLineStyle();
    nobut3->setPosition(kX - 20, kY + kHeight / 2 - 35);
    nobut3->addEventListener(events::kClick, [weak](platform::Event&) {
        if (auto me = weak.lock()) me->kill();
    });
    addChild(nobut3);
}

void ChatWindow::addEmoticonButtons() {
    // Each handler gets its own copy of the code, so a later change of the list does not reach the
    // buttons. A button whose code is missing or empty is still drawn but sends nothing.
    const auto& codes = kit().state().lists.emoticons;
    std::weak_ptr<ChatWindow> weak = std::static_pointer_cast<ChatWindow>(self());
    for (int i = 0; i < kEmoticons; ++i) {
        auto button = std::make_shared<platform::Sprite>();
        button->setName("b" + std::to_string(i + 1));
        button->setMouseChildren(false);
        auto& g = button->graphics();
        g.beginFill(0xFFFFFF, 0.08);
        g.drawRoundRect(0, 0, kCell - 6, kCellHeight - 6, 12);
        g.endFill();
        auto face = std::make_shared<platform::Shape>();
        view::drawEmoticon(face->graphics(), i, kFace);
        face->setPosition((kCell - 6 - kFace) / 2, (kCellHeight - 6 - kFace) / 2);
        button->addChild(face);
        // Fills rows of seven: i = 9 is column 2 of row 1, at x 632 + 120 = 752 and y 382 + 46 =
        // 428.
        button->setPosition(kGridX + (i % kColumns) * kCell, kGridY + (i / kColumns) * kCellHeight);
        std::string code = static_cast<std::size_t>(i) < codes.size() ? codes[static_cast<std::size_t>(i)] : "";
        button->addEventListener(events::kClick, [weak, code](platform::Event&) {
            if (auto me = weak.lock(); me && !code.empty()) me->host_.sendTXT(code, false);
        });
        b[static_cast<std::size_t>(i)] = button;
        addChild(button);
    }
}

// To be called once, after build: a second call would add the listeners again, and one Enter would
// then run sendInput twice.
void ChatWindow::initIt() {
    auto field = mesaj->field();
    std::weak_ptr<ChatWindow> weak = std::static_pointer_cast<ChatWindow>(self());
    field->addEventListener(events::kKeyDown, [weak](platform::Event& e) {
        if (e.keyCode != platform::keys::kEnter) return;
        if (auto me = weak.lock()) me->sendInput();
    });
    field->addEventListener(events::kMouseDown, [weak](platform::Event&) {
        if (auto me = weak.lock()) app::TextDisplay::open(me->kit());
    });
    showLinks(normalLinks());
    muted = kit().state().flags.chatMuted;
    if (muted) muteChat();
}

// The link lines are the window's own markup around the start-up reply's texts, in the colour
// of the house's buttons.
namespace {
std::string linkColour(const std::string& line) { return "<font color='#F2C65A'>" + line + "</font>"; }
}  // namespace

std::string ChatWindow::normalLinks() const {
    return linkColour("[ <a href='event:mute'>" + lang(306) + "</a> ] [ <a href='event:report'>" + lang(42) + "</a> ]");
}
std::string ChatWindow::reportedLinks() const { return linkColour("[ <a href='event:mute'>" + lang(306) + "</a> ]"); }
std::string ChatWindow::mutedLinks() const {
    return linkColour("[ <a href='event:unmute'>" + lang(307) + "</a> ]" + lang(308) + ".");
}

void ChatWindow::showLinks(const std::string& html) {
    txt->setHtmlText(html);
    scrollToEnd();
}

void ChatWindow::addTXT() {
    // A muted window skips the redraw, but as each redraw starts from the whole list, lines still
    // held there appear after unmuting.
    if (muted) return;
    std::string html;
    for (const auto& line : kit().state().lists.chatTEXT.arrayRef()) {
        // Escaped because a line is plain text: markup in it would otherwise join the window's own
        // HTML and could bring in links that onLink acts on.
        html += platform::escapeHtml(line.toText());
        html += "<br>";
    }
    if (!html.empty()) html += "<br>";
    html += reported ? reportedLinks() : normalLinks();
    showLinks(html);
    // A report hides the report link for one redraw; the next call brings it back.
    reported = false;
}

// The chat area shows its last lines: the text hangs from the area's bottom once it is taller.
void ChatWindow::scrollToEnd() {
    // The area ends at y 370, so a text 400 high is placed at -30 and its last line stays in view.
    const double h = txt->height();
    txt->setY(h > kAreaHeight ? kAreaY + kAreaHeight - h : kAreaY);
}

void ChatWindow::onLink(const std::string& event) {
    // Tests the start of the event text only, so "unmute" is not caught here although it contains
    // "mute".
    if (event.rfind("mute", 0) == 0) {
        muteChat();
    } else if (event.rfind("unmute", 0) == 0) {
        // Has to be cleared before addTXT, which returns at once while muted is set.
        muted = false;
        storeMuted(false);
        showLinks(normalLinks());
        addTXT();
    } else if (event.rfind("report", 0) == 0) {
        host_.reportChat();
        reported = true;
        addTXT();
    } else {
        kill();
    }
}

// Takes the chat lines off the display too, leaving just the unmute line. initIt also comes here
// for a window that opens muted.
void ChatWindow::muteChat() {
    muted = true;
    storeMuted(true);
    showLinks(mutedLinks());
}

void ChatWindow::storeMuted(bool on) {
    kit().state().flags.chatMuted = on;
    kit().writeKey("chatMuted", on);
}

void ChatWindow::sendInput() {
    const std::string typed = mesaj->text();
    // Also keeps kill from sending an empty line when nothing was typed.
    if (typed.empty() || typed == " ") return;
    host_.sendTXT(typed, true);
}

void ChatWindow::kill() {
    if (!parent()) return;
    // Text still in the input is sent on the way out, so closing the window counts as sending.
    sendInput();
    kit().slideOut(self());
}

}  // namespace table
