/*
 * Shows one conversation and keeps it fresh by a loop: a request's reply updates the held list,
 * redraws if needed and arms the timer, whose tick sends the next request. Deleting and reporting
 * edit that same held list at once, without waiting for their scripts, and redraw from it. Sending
 * instead reloads the conversation after the script accepts the text. Replies, timer ticks and
 * field events reach the view through weak pointers, so a pending one neither keeps a closed view
 * alive nor touches a destroyed one.
 */
#include "lobby/people/Conversation.h"

#include <algorithm>
#include <cmath>

#include "app/Scene.h"
#include "app/textinput/TextDisplay.h"
#include "app/ui/Label.h"
#include "app/ui/Theme.h"
#include "app/windows/WindowKit.h"
#include "lobby/people/ConversationText.h"
#include "platform/display/Event.h"
#include "platform/display/Shape.h"
#include "services/remoting/RemotingGateway.h"

namespace lobby {

namespace theme = app::ui::theme;
namespace events = platform::events;
using platform::Value;

namespace {

constexpr double kPad = 10;
// 392 less a pad of 10 at top and bottom: 372 is the visible height that scrolling works with.
constexpr double kChatHeight = Conversation::kHeight - 2 * kPad;
constexpr double kInputGap = 12;

const char* failureText(const app::WindowKit& kit) {
    return kit.state().identity.limba == "ro" ? "A aparut o eroare la ultima comanda." : "An error occurred at last request.";
}

}  // namespace

Conversation::Conversation(app::WindowKit& kit, platform::Gateway& gateway, Card card)
    : kit_(kit), gateway_(gateway), card_(std::move(card)), refreshMessages_(kit.scene().env().timers) {}

// Construction takes two steps because build() needs self() as a shared pointer, which does not
// exist until the constructor has finished and an owner holds the object. The private constructor
// also rules out make_shared here.
std::shared_ptr<Conversation> Conversation::create(app::WindowKit& kit, platform::Gateway& gateway, Card card) {
    std::shared_ptr<Conversation> c(new Conversation(kit, gateway, std::move(card)));
    c->build();
    return c;
}

void Conversation::build() {
    setName("messages");
    area_ = std::make_shared<platform::Sprite>();
    auto& g = area_->graphics();
    g.lineStyle(theme::kPanelRimWidth, theme::kPanelRim);
    g.beginFill(0x000000, 0.45);
    g.drawRoundRect(0, 0, kWidth, kHeight, theme::kPanelCorner);
    g.endFill();
    addChild(area_);
    chat = app::ui::makeHtmlLabel("", kWidth - 2 * kPad, kChatHeight, {.size = 15, .color = theme::kText});
    chat->setName("chat");
    // The height has to follow the text, because scrollToEnd reads it to decide how far to shift
    // the field.
    chat->setAutoSize(platform::AutoSize::Left);
    chat->setMouseEnabled(true);  // its links take taps
    chat->setPosition(kPad, kPad);
    auto mask = std::make_shared<platform::Shape>();
    mask->graphics().beginFill(0xFFFFFF);
    // Two units larger than the text area on each side: 504 by 376, starting at 8, 8. The mask is
    // a separate child, so it stays in place while scrollToEnd moves the field beneath it.
    mask->graphics().drawRect(kPad - 2, kPad - 2, kWidth - 2 * kPad + 4, kChatHeight + 4);
    mask->graphics().endFill();
    addChild(mask);
    chat->setMask(mask);
    addChild(chat);
    // The listeners belong to fields this view owns, so a strong pointer in them would form a
    // cycle and the view would never be freed.
    std::weak_ptr<Conversation> weak = std::static_pointer_cast<Conversation>(self());
    chat->addEventListener(events::kLink, [weak](platform::Event& e) {
        if (auto me = weak.lock()) me->linkClicked(e.text);
    });
    txt = app::ui::TextInput::create(kWidth - 150);
    txt->setName("txt");
    txt->setPosition(0, kHeight + kInputGap);
    addChild(txt);
    txt->field()->addEventListener(events::kKeyDown, [weak](platform::Event& e) {
        if (e.keyCode != platform::keys::kEnter) return;
        if (auto me = weak.lock(); me && me->card_.send) me->card_.send();
    });
    txt->field()->addEventListener(events::kMouseDown, [weak](platform::Event&) {
        if (auto me = weak.lock()) app::TextDisplay::open(me->kit_);
    });
}

void Conversation::status(const std::string& text) const {
    if (card_.status) card_.status(text);
}

// --- loading and polling ---------------------------------------------------------------------

void Conversation::startInit(const std::string& name, const Value& id) {
    // The id must be stored before getMessages reads it into the request, and the style sheet is
    // in place before a reply can bring HTML that uses its classes.
    uname = name;
    uid = id;
    chat->setStyleSheet(people::conversationStyles());
    getMessages(false);
}

void Conversation::getMessages(bool poll) {
    const services::RemotingGateway remoting(kit_);
    // Only the timer's requests carry lastId; the first load and the reload after sending go
    // without it. Its value is 1 until a redraw has stored a message's id.
    const Value own = kit_.state().identity.useru;
    platform::ValueObject record = poll ? remoting.record({{"pUid", uid}, {"clientId", own}, {"tip", 1},
                                                           {"lastId", lastMessageId}, {"joc", "poker"}})
                                        : remoting.record({{"pUid", uid}, {"clientId", own}, {"tip", 1}, {"joc", "poker"}});
    std::weak_ptr<Conversation> weak = std::static_pointer_cast<Conversation>(self());
    remoting.call("getMessages", record, [weak](const Value& reply) {
        if (auto me = weak.lock()) me->completeHandler(reply);
    });
}

void Conversation::completeHandler(const Value& reply) {
    // The card has gone: nothing changes and the polls stop.
    if (!onStage()) {
        refreshMessages_.stop();
        return;
    }
    const Value messages = services::listEntries(reply);
    // With no list held yet, an empty reply leaves it that way, so holdsList() stays false. With 3
    // messages held, a reply of 3 changes nothing on screen, and a reply of 4 replaces the list
    // and redraws.
    const bool redraw = holdsList() ? messages.size() != DATA.size() : messages.size() > 0;
    if (redraw) {
        DATA = messages;
        showMessages();
    }
    // Runs even when nothing was redrawn, so a changed messagesRefresh takes effect from the next
    // reply.
    restartPolls();
}

void Conversation::restartPolls() {
    const double asked = kit_.state().switches.messagesRefresh;
    // NaN is handled first because std::clamp would pass it through, and converting NaN to an
    // integer is undefined. Otherwise 0 gives 1000 ms, 5 gives 5000 ms, and anything above a day
    // gives 86400000 ms.
    const double seconds = std::isnan(asked) ? kShortestRefreshSeconds
                                             : std::clamp(asked, kShortestRefreshSeconds, kLongestRefreshSeconds);
    std::weak_ptr<Conversation> weak = std::static_pointer_cast<Conversation>(self());
    refreshMessages_.every(static_cast<std::int64_t>(1000 * seconds), [weak] {
        if (auto me = weak.lock()) me->refreshMessagesFunc();
    });
}

void Conversation::refreshMessagesFunc() {
    // The timer can outlive the view's time on stage, so the tick checks for itself and ends the
    // polling instead of sending another request.
    if (!onStage()) {
        refreshMessages_.stop();
        return;
    }
    getMessages(true);
}

// --- the display -----------------------------------------------------------------------------

void Conversation::showMessages() {
    if (!holdsList() || DATA.size() == 0) return;
    const auto& s = kit_.state();
    const people::ConversationView view{s.identity.useru, s.identity.username, uname,
                                        people::localDate(kit_.clock().epochMs()), s.lists.lang(301)};
    // This call also writes: it puts the word for today into the records of DATA and updates
    // lastMessageId, which the next poll sends.
    chat->setHtmlText(people::conversationHtml(DATA, view, lastMessageId));
    scrollToEnd();
    status("");
}

// The newest lines stay in sight: the text hangs from the area's bottom once it is taller.
void Conversation::scrollToEnd() {
    // Must be read after the new text is set. A height of 500 gives y = 10 + 372 - 500 = -118, so
    // the text ends at 382, the area's inner bottom; a height of 200 leaves y at 10.
    const double h = chat->height();
    chat->setY(h > kChatHeight ? kPad + kChatHeight - h : kPad);
}

// --- the links -------------------------------------------------------------------------------

void Conversation::linkClicked(const std::string& text) {
    const auto link = people::readLink(text);
    if (!link) return;
    if (link->kind == people::ConversationLink::Kind::Delete) deleteMesaj(link->id);
    else raportMesaj(link->id);
}

void Conversation::postForMessage(const char* path, const std::string& id) {
    std::weak_ptr<Conversation> weak = std::static_pointer_cast<Conversation>(self());
    // The script's answer is ignored; only a failed request is reported, and only while the view
    // is on stage. The local edit made by the caller is not undone then.
    gateway_.post(
        path, {{"pUid", id}, {"clientId", kit_.state().identity.useru.toText()}}, [](const platform::FormData&) {},
        [weak](const platform::GatewayError&) {
            if (auto me = weak.lock(); me && me->onStage()) me->status(failureText(me->kit_));
        });
}

void Conversation::deleteMesaj(const std::string& id) {
    postForMessage(kDeletePath, id);
    status(kit_.lang(190));
    // A single held message is taken to be the tapped one without comparing ids. The field is
    // emptied here because showMessages returns early on an empty list and would leave the old
    // text standing.
    if (DATA.size() == 1) {
        DATA = Value::array();
        chat->setHtmlText("");
    } else if (holdsList()) {
        // Compared loosely because the id cut from the link is text, while the record may hold a
        // number.
        std::erase_if(DATA.mutableArray(), [&](const Value& m) { return m["id"].looseEquals(Value(id)); });
    }
    showMessages();
}

void Conversation::raportMesaj(const std::string& id) {
    postForMessage(kReportPath, id);
    status(kit_.lang(191));
    if (holdsList())
        for (Value& m : DATA.mutableArray())
            if (m["id"].looseEquals(Value(id))) m.set("r", 1);
    showMessages();
}

// --- sending ---------------------------------------------------------------------------------

void Conversation::sendMessage(const Value& to, const std::string& name, const std::string& text) {
    const auto& me = kit_.state().identity;
    std::weak_ptr<Conversation> weak = std::static_pointer_cast<Conversation>(self());
    // The kit is captured apart from the weak pointer, so the loading sign is hidden even if the
    // view has gone by the time the reply comes. The kit must therefore outlive the request.
    app::WindowKit& kit = kit_;
    gateway_.post(
        kSendPath,
        {{"pUid", to.toText()}, {"pName", name}, {"clientId", me.useru.toText()}, {"clientName", me.username}, {"desc", text}},
        [weak, &kit](const platform::FormData& reply) {
            kit.hideLoading();
            auto view = weak.lock();
            // The input is cleared only after an "ok"; a refused text stays in the field and can
            // be sent again.
            if (!view || !view->onStage() || reply.get("errortxt") != "ok") return;
            view->getMessages(false);
            view->txt->setText("");
        },
        [&kit](const platform::GatewayError&) { kit.links().startup().onIOError(); });
    kit_.showLoading();
}

}  // namespace lobby
