/*
 * Presents a two-button notice and turns one server message into its labels, click actions and
 * close cross. addInformationWin takes down the shown notice, stops if the message id is
 * remembered, and otherwise attaches a new window and hands it the message. Configuring stores the
 * id, code and links in the window, and the button actions read them when pressed. Actions reach
 * the window through weak pointers, so a button never keeps its own window alive.
 */
#include "app/notices/RateWindow.h"

#include "app/Scene.h"
#include "app/notices/MenuNotice.h"
#include "platform/Log.h"
#include "platform/display/Event.h"

namespace app {

using platform::Value;

namespace {
constexpr double kPanelX = 254, kPanelY = 150, kPanelW = 580, kPanelH = 320;
constexpr double kButtonW = 210, kButtonH = 56;
}  // namespace

std::shared_ptr<RateWindow> RateWindow::create(WindowKit& kit) {
    return built(new RateWindow(kit));
}

void RateWindow::build() {
    setName("rateWindow");
    back = notices::makeBack();
    addChild(back);
    notices::addPanel(*this, kPanelX, kPanelY, kPanelW, kPanelH);
    txt = notices::makeMessageField("txt", kPanelW - 60, 180, 20);
    txt->setPosition(kPanelX + 30, kPanelY + 30);
    addChild(txt);
    // The two buttons sit 15 either side of the panel's middle, x 254 + 290 = 544: b1 spans 319 to
    // 529 and b2 starts at 559.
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
    // Hidden until initOptionalInfo finds closePossible loosely equal to 1.
    xbut->setVisible(false);
    addChild(xbut);
    // Links inside a server text open only as https or http addresses.
    txt->addEventListener(platform::events::kLink, [weak](platform::Event& e) {
        if (auto me = weak.lock()) me->kit().openServerLink(e.text, "rateWindow");
    });
}

// Appends the id to `informationID`, stores the whole list and flushes.
void RateWindow::rememberMessage() {
    auto& list = kit().state().lists.informationID;
    if (rememberId(list, messageId)) kit().writeKey("informationID", list);
}

// NEXT_STEP "lamasa", the loading overlay, `cnr` the room, then the table of the code.
void RateWindow::joinTheTable() {
    // The code is parsed before any state changes, so an unusable one leaves NEXT_STEP, the
    // overlay and `cnr` as they were.
    auto table = parseTableCode(code);
    if (!table) {
        platform::log::warning("rateWindow", "join action without a usable table code");
        return;
    }
    auto& s = kit().state();
    s.navigation.NEXT_STEP = "lamasa";
    kit().showLoading();
    s.table.cnr = table->room;
    kit().links().table().gotoTable(table->table, "", true);
}

void RateWindow::restart() { kit().links().startup().mobilInit(); }

void RateWindow::configureButton(const notices::NoticeButtonPtr& button, const Value& label, const Value& action,
                                 std::string& link) {
    // The action goes first because a button can be configured again: a hidden label, or an action
    // that matches no case below, must not leave the previous message's click behind.
    button->clearAction();
    if (buttonHidden(label)) {
        button->setVisible(false);
        return;
    }
    button->setVisible(true);
    button->setLabel(label.toText());
    std::weak_ptr<RateWindow> weak = std::static_pointer_cast<RateWindow>(self());
    // Wraps a step into a click handler. The locked pointer is held while the step runs, so killIt
    // can detach the window without destroying it halfway through the action.
    auto act = [weak](auto step) {
        return [weak, step] {
            if (auto me = weak.lock()) step(*me);
        };
    };
    switch (buttonAction(action)) {
    case ButtonAction::Close: button->setAction(act([](RateWindow& w) { w.killIt(); })); break;
    case ButtonAction::Remember:
        button->setAction(act([](RateWindow& w) {
            w.rememberMessage();
            w.killIt();
        }));
        break;
    case ButtonAction::RememberAndJoin:
        button->setAction(act([](RateWindow& w) {
            w.rememberMessage();
            w.joinTheTable();
            w.killIt();
        }));
        break;
    case ButtonAction::Restart:
        button->setAction(act([](RateWindow& w) {
            w.restart();
            w.killIt();  // if it is still attached
        }));
        break;
    case ButtonAction::Link:
        // `link` refers to link1 or link2 of this window, so the reference captured below is good
        // only while the window lives; act's lock ensures that.
        link = linkAddress(action);
        // The link is read when pressed, so each button opens its own; the window stays.
        button->setAction(act([&link](RateWindow& w) { w.kit().openLink(link); }));
        break;
    }
}

void RateWindow::initOptionalInfo(const informationMessage& m) {
    messageId = m.id;
    code = m.code;
    // configureButton writes a link only for a Link action, so both are emptied first or an
    // earlier message's address would remain.
    link1.clear();
    link2.clear();
    configureButton(b1, m.text1, m.link1, link1);
    configureButton(b2, m.text2, m.link2, link2);
    xbut->setVisible(m.closePossible.looseEquals(Value(1)));
    txt->setHtmlText(m.text.toText());
}

// The two menu names count as known only while menuNotice is set; otherwise they are reported and
// give false like any unknown name.
bool RateWindow::invoke(std::string_view name, const Value& args) {
    if (name == "killIt" || name == "kill") killIt();
    else if (name == "initOptionalInfo") initOptionalInfo(informationMessage::fromArgs(args));
    else if (name == "initBonusInfo" && menuNotice) showMenuNotice(*this, MenuNoticeUse::BonusOffer);
    else if (name == "cancelReward" && menuNotice) showMenuNotice(*this, MenuNoticeUse::RewardUnavailable);
    else {
        platform::reportUnknownMethod("rateWindow", name);
        return false;
    }
    return true;
}

RateWindowPtr RateWindow::addInformationWin(WindowKit& kit, const informationMessage& message) {
    Scene& scene = kit.scene();
    auto& field = scene.windows.informationWin;
    if (field && scene.contains(field.window())) field->killIt();
    field.clear();
    // Checked after the old window is gone, so a remembered message still closes the shown notice
    // and leaves the field empty; callers must expect null.
    if (isRemembered(kit.state().lists.informationID, message.id)) return nullptr;
    auto w = create(kit);
    scene.addChild(w);
    w->initOptionalInfo(message);
    w->reArrangeItems(kit.screen());
    field.set(w);
    // Comes after addChild, which would otherwise leave the new window above the back button.
    kit.raiseExitButton();
    return w;
}

}  // namespace app
