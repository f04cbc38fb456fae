/*
 * Shows a message with two buttons and carries out the choice made on it. A set-up method picks
 * the texts and an action for each button; a click hands that action to clicked, which stores it
 * in pending_ and arms a frame listener, and the listener passes it to run. Button 2 of the
 * tournament notice bypasses this path and restarts at once. The join action uses nrr, so whoever
 * makes a joining notice must set it before the action runs.
 */
#include "app/notices/Notice2Window.h"

#include "app/AppRoot.h"
#include "app/NoticeTexts.h"
#include "app/Scene.h"
#include "platform/Log.h"
#include "platform/display/Event.h"

namespace app {

namespace events = platform::events;

namespace {
constexpr double kPanelX = 224, kPanelY = 140, kPanelW = 640, kPanelH = 340;
constexpr double kButtonW = 220, kButtonH = 56;
}  // namespace

std::shared_ptr<Notice2Window> Notice2Window::create(WindowKit& kit) {
    return built(new Notice2Window(kit));
}

Notice2WindowPtr Notice2Window::showTournamentNotice(WindowKit& kit, const platform::Value& startHour,
                                                     const platform::Value& endHour) {
    auto notice = kit.open(kit.scene().windows.notice2, create(kit), false);
    notice->tournamentNotification(startHour, endHour);
    return notice;
}

Notice2Window::~Notice2Window() {
    // Zero means that no listener is armed; clicked relies on the same rule.
    if (frameListener_) removeEventListener(frameListener_);
}

void Notice2Window::build() {
    setName("notice2");
    back = notices::makeBack();
    addChild(back);
    notices::addPanel(*this, kPanelX, kPanelY, kPanelW, kPanelH);
    txt = notices::makeMessageField("txt", kPanelW - 60, 200, 20);
    txt->setPosition(kPanelX + 30, kPanelY + 30);
    addChild(txt);
    for (int i = 0; i < 5; ++i) {
        cc[i] = std::make_shared<platform::Sprite>();
        cc[i]->setName("cc" + std::to_string(i + 1));
        cc[i]->graphics().lineStyle(2, 0xFFFFFF);
        cc[i]->graphics().drawRect(0, 0, 22, 22);
        // The boxes stand 110 apart, at x 264, 374, 484, 594 and 704, so the last ends at 726,
        // inside the panel's right edge at 864.
        cc[i]->setPosition(kPanelX + 40 + i * 110, kPanelY + 200);
        addChild(cc[i]);
    }
    b1 = notices::NoticeButton::create("b1", kButtonW, kButtonH);
    // The buttons sit on either side of the panel's centre at 544: this one spans 304 to 524, b2
    // spans 564 to 784, and both end 30 above the panel's bottom.
    b1->setPosition(kPanelX + kPanelW / 2 - kButtonW - 20, kPanelY + kPanelH - kButtonH - 30);
    addChild(b1);
    b2 = notices::NoticeButton::create("b2", kButtonW, kButtonH);
    b2->setPosition(kPanelX + kPanelW / 2 + 20, kPanelY + kPanelH - kButtonH - 30);
    addChild(b2);
    // The actions live in children of this window; weak pointers keep them from holding it alive.
    std::weak_ptr<Notice2Window> weak = std::static_pointer_cast<Notice2Window>(self());
    b1->setAction([weak] {
        // b1Action is read at the click, so a later set-up changes what the button does without
        // replacing its handler.
        if (auto me = weak.lock()) me->clicked(me->b1Action);
    });
    b2->setAction([weak] {
        auto me = weak.lock();
        if (!me) return;
        if (me->b2Restarts) {
            // The tournament notice's restart runs at once; its clean-up removes the notice.
            me->kit().links().startup().mobilInit();
            return;
        }
        me->clicked(me->b2Action);
    });
    txt->addEventListener(events::kLink, [weak](platform::Event& e) {
        if (auto me = weak.lock()) me->kit().openServerLink(e.text, "notice2WINDOW");
    });
    // As made: button 1 "OK" doing nothing, button 2 stay.
    b1->setLabel("OK");
    setButtons(Action::None, Action::Stay);
}

void Notice2Window::setButtons(Action a1, Action a2) {
    b1Action = a1;
    b2Action = a2;
}

void Notice2Window::hideCheckBoxes() {
    for (auto& c : cc) c->setVisible(false);
}

void Notice2Window::reArrangeItems() { notices::stretchBack(*back, kit().screen()); }

void Notice2Window::iesireFunc() {
    setButtons(Action::Leave, Action::Stay);
    b1->setLabel(lang(124));
    b2->setLabel(lang(125));
    reArrangeItems();
}

void Notice2Window::ruleNotice(int textIndex) {
    setButtons(Action::Join, Action::Stay);
    b1->setLabel(lang(34));
    b2->setLabel(lang(19));
    txt->setText(lang(textIndex));
    reArrangeItems();
}

void Notice2Window::noticeMultiplu(double m) {
    auto line = stakeLine(m, kit().state().balances.credits, lang(240), lang(241));
    // When the stake line says the player cannot join, button 1 keeps its join label but a click
    // on it does nothing.
    setButtons(line.canJoin ? Action::Join : Action::None, Action::Stay);
    b1->setLabel(lang(34));
    b2->setLabel(lang(19));
    // The line is added to the text already shown, so a call after ruleNotice keeps the rule,
    // while the reverse order loses the stake line.
    txt->setText(txt->text() + line.text);
    reArrangeItems();
}

void Notice2Window::tournamentNotification(const platform::Value& startHour, const platform::Value& endHour) {
    setButtons(Action::None, Action::None);
    // Both actions were just set to None, so this flag alone makes button 2 do something.
    b2Restarts = true;
    b2->setLabel("OK");
    b1->setVisible(false);
    hideCheckBoxes();
    txt->setHtmlText(tournamentLines(startHour, endHour, lang(192), lang(193)));
    kit().links().table().stopReconnectInterval();
    reArrangeItems();
}

void Notice2Window::clicked(Action action) {
    // None returns before pending_ is touched, so a click on a button without an action does not
    // undo one already waiting.
    if (action == Action::None) return;
    pending_ = action;
    if (frameListener_) return;  // already armed: the newer click's action runs
    std::weak_ptr<Notice2Window> weak = std::static_pointer_cast<Notice2Window>(self());
    frameListener_ = addEventListener(events::kEnterFrame, [weak](platform::Event&) {
        auto me = weak.lock();
        if (!me) return;
        // Taken off and zeroed before the action runs, so the action runs once and a later click
        // can arm a new listener.
        me->removeEventListener(me->frameListener_);
        me->frameListener_ = 0;
        Action a = me->pending_;
        me->pending_ = Action::None;
        me->run(a);
    });
}

void Notice2Window::run(Action action) {
    // Keep the window alive through its own removal.
    auto keep = self();
    switch (action) {
    case Action::Leave:
        leaveTable();
        // Leaving only hides the notice, while Stay and Join remove it from its parent.
        setVisible(false);
        if (auto* hand = kit().windows().slot(WindowRole::HandView); hand && hand->shown())
            hand->window()->removeFromParent();
        break;
    case Action::Stay:
        showHandView(true);
        removeFromParent();
        break;
    case Action::Join:
        joinTable();
        removeFromParent();
        break;
    case Action::None: break;
    }
}

// The start action again in 500 ms, the loading overlay, the leave call "plec" with the own
// table id (sent once, no answer awaited), and the hand marked as ended for good.
void Notice2Window::leaveTable() {
    WindowKit& k = kit();
    if (AppRoot* root = k.root()) {
        // The retry count starts anew for the start action scheduled next.
        root->startState.startRetrys = 0;
        root->startActionSoon(500);
    }
    k.showLoading();
    auto& s = k.scene();
    // Without a table connection the call is skipped, and the steps after it still mark the game
    // as ended.
    if (s.connections.mnc) s.connections.mnc->call("plec", std::nullopt, {platform::Value(s.table.betting.uid)});
    s.flags.lastGameEnded = true;
    k.writeKey("lastGameEnded", true);
}

// The hand view `joc` and the start countdown `startingWin`, hidden while the notice asks.
void Notice2Window::showHandView(bool visible) {
    for (WindowRole role : {WindowRole::HandView, WindowRole::StartCountdown})
        if (auto* slot = kit().windows().slot(role); slot && slot->shown()) slot->window()->setVisible(visible);
}

void Notice2Window::joinTable() {
    // Set ahead of gotoTable, so the step is in place when the table is asked for.
    kit().state().navigation.NEXT_STEP = "lamasa";
    kit().links().table().gotoTable(nrr, "", true);
}

bool Notice2Window::invoke(std::string_view name, const platform::Value& args) {
    // Names must match exactly; any other goes to Window::invoke, whose answer is returned. A
    // noticeMultiplu call whose first argument is none uses 10, like the C++ default.
    if (name == "iesireFunc") iesireFunc();
    else if (name == "noticeRegula1") noticeRegula1();
    else if (name == "noticeRegula2") noticeRegula2();
    else if (name == "noticeRegula3") noticeRegula3();
    else if (name == "noticeMultiplu") noticeMultiplu(args[0].isNone() ? 10 : args[0].toNumber());
    else if (name == "tournamentNotification") tournamentNotification(args[0], args[1]);
    else if (name == "reArrangeItems") reArrangeItems();
    else return Window::invoke(name, args);
    return true;
}

}  // namespace app
