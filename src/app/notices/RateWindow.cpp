#include "app/notices/RateWindow.h"

#include "app/NoticeTexts.h"
#include "app/notices/MenuNotice.h"
#include "platform/Log.h"
#include "platform/display/Event.h"

namespace app {

using platform::Value;

namespace {
constexpr double kPanelX = 254, kPanelY = 150, kPanelW = 580, kPanelH = 320;
constexpr double kButtonW = 210, kButtonH = 56;
}  // namespace

std::shared_ptr<RateWindow> RateWindow::create(Host host) {
    std::shared_ptr<RateWindow> w(new RateWindow(std::move(host)));
    w->build();
    return w;
}

void RateWindow::build() {
    setName("rateWindow");
    back = notices::makeBack();
    addChild(back);
    auto panel = notices::makePanel(kPanelW, kPanelH);
    panel->setPosition(kPanelX, kPanelY);
    addChild(panel);
    txt = notices::makeMessageField("txt", kPanelW - 60, 180, 20);
    txt->setPosition(kPanelX + 30, kPanelY + 30);
    addChild(txt);
    b1 = notices::NoticeButton::create("b1", kButtonW, kButtonH);
    b1->setPosition(kPanelX + kPanelW / 2 - kButtonW - 15, kPanelY + kPanelH - kButtonH - 30);
    addChild(b1);
    b2 = notices::NoticeButton::create("b2", kButtonW, kButtonH);
    b2->setPosition(kPanelX + kPanelW / 2 + 15, kPanelY + kPanelH - kButtonH - 30);
    addChild(b2);
    std::weak_ptr<RateWindow> weak = std::static_pointer_cast<RateWindow>(self());
    xbut = notices::makeCloseButton("xbut", [weak] {
        if (auto me = weak.lock()) me->killIt();
    });
    xbut->setPosition(kPanelX + kPanelW - 28, kPanelY - 12);
    xbut->setVisible(false);
    addChild(xbut);
    // Links inside a server text open only as https or http addresses.
    txt->addEventListener(platform::events::kLink, [weak](platform::Event& e) {
        auto me = weak.lock();
        if (!me) return;
        if (serverLinkAllowed(e.text) && me->host_.openLink) me->host_.openLink(e.text);
        else platform::log::warning("rateWindow", "link refused");
    });
}

void RateWindow::configureButton(const notices::NoticeButtonPtr& button, const Value& label, const Value& action,
                                 std::string& link) {
    button->clearAction();
    if (buttonHidden(label)) {
        button->setVisible(false);
        return;
    }
    button->setVisible(true);
    button->setLabel(label.toText());
    std::weak_ptr<RateWindow> weak = std::static_pointer_cast<RateWindow>(self());
    switch (buttonAction(action)) {
    case ButtonAction::Close:
        button->setAction([weak] {
            if (auto me = weak.lock()) me->killIt();
        });
        break;
    case ButtonAction::Remember:
        button->setAction([weak] {
            auto me = weak.lock();
            if (!me) return;
            if (me->host_.rememberId) me->host_.rememberId(me->messageId);
            me->killIt();
        });
        break;
    case ButtonAction::RememberAndJoin:
        button->setAction([weak] {
            auto me = weak.lock();
            if (!me) return;
            if (me->host_.rememberId) me->host_.rememberId(me->messageId);
            if (auto table = parseTableCode(me->code); table && me->host_.joinTable)
                me->host_.joinTable(table->room, table->table);
            else platform::log::warning("rateWindow", "join action without a usable table code");
            me->killIt();
        });
        break;
    case ButtonAction::Restart:
        button->setAction([weak] {
            auto me = weak.lock();
            if (!me) return;
            if (me->host_.mobilInit) me->host_.mobilInit();
            me->killIt();  // if it is still attached
        });
        break;
    case ButtonAction::Link:
        link = linkAddress(action);
        // The link is read when pressed, so each button opens its own; the window stays.
        button->setAction([weak, &link] {
            auto me = weak.lock();
            if (me && me->host_.openLink) me->host_.openLink(link);
        });
        break;
    }
}

void RateWindow::initOptionalInfo(const informationMessage& m) {
    messageId = m.id;
    code = m.code;
    link1.clear();
    link2.clear();
    configureButton(b1, m.text1, m.link1, link1);
    configureButton(b2, m.text2, m.link2, link2);
    xbut->setVisible(m.closePossible.looseEquals(Value(1)));
    txt->setHtmlText(m.text.toText());
}

bool RateWindow::invoke(std::string_view name, const Value& args) {
    // "kill" is the name the closing of all windows uses.
    if (name == "killIt" || name == "kill") killIt();
    else if (name == "initOptionalInfo") initOptionalInfo(informationMessage::fromArgs(args));
    else if (name == "initBonusInfo" && menuHost) showMenuNotice(*this, MenuNoticeUse::BonusOffer);
    else if (name == "cancelReward" && menuHost) showMenuNotice(*this, MenuNoticeUse::RewardUnavailable);
    else {
        platform::reportUnknownMethod("rateWindow", name);
        return false;
    }
    return true;
}

RateWindowPtr addInformationWin(platform::DisplayObjectPtr& informationWin, platform::DisplayObjectContainer& scene,
                                const Value& informationID, const informationMessage& message,
                                const std::function<RateWindowPtr()>& make, const notices::Fitting& fit) {
    if (informationWin && scene.contains(informationWin)) {
        if (auto shown = std::dynamic_pointer_cast<RateWindow>(informationWin)) shown->killIt();
        else informationWin->removeFromParent();
    }
    informationWin.reset();
    if (isRemembered(informationID, message.id)) return nullptr;
    auto w = make();
    if (!w) return nullptr;
    scene.addChild(w);
    w->initOptionalInfo(message);
    w->reArrangeItems(fit);
    informationWin = w;
    return w;
}

}  // namespace app
