/*
 * Connects the scene to its windows: it fills the application's hook table and builds the windows
 * that call back into the scene. installNavigationHooks does the wiring. A press of the exit
 * button is queued on the root as "uExitFrame", returns through the scene's method table and runs
 * the back action against SceneBack, an adapter over the scene's window fields. The callbacks in
 * the window hosts hold the scene weakly and, once it is gone, do nothing or return a neutral
 * value. Functions that add a window on top raise the exit button afterwards.
 */
#include "app/NavigationHooks.h"

#include <cmath>

#include "app/AppRoot.h"
#include "app/BackAction.h"
#include "app/FpsCounter.h"
#include "app/MouseEventClass.h"
#include "app/Scene.h"
#include "app/SceneServices.h"
#include "app/SetariWindow.h"
#include "app/TextDisplay.h"
#include "app/Timers.h"
#include "app/WindowFields.h"
#include "platform/Log.h"

namespace app {

using platform::DisplayObjectPtr;
using platform::Value;

namespace {

// A window field may still point to a window that has been taken off, so a set pointer is not
// enough: the window must be inside the scene and on the stage. Visibility is not part of the
// test, so a hidden window counts as shown.
bool shown(Scene& s, const DisplayObjectPtr& w) { return w && w.get() != &s && s.contains(w) && w->onStage(); }

notices::Fitting fitting(Scene& s) {
    auto root = s.appRoot();
    // Without a root the offsets are the default ones, so layout code can call this at any time.
    if (!root) return {};
    return root->fitting.offsets();
}

// A named method of a window or helper of another part; one that is missing is reported once.
void callNamed(const DisplayObjectPtr& target, std::string_view method, const Value& args = {}) {
    // A null target casts to null and is skipped, as is one without named methods. Unlike the
    // four-argument callNamed, this one lets exceptions through and ignores the result.
    if (auto* named = dynamic_cast<platform::NamedMethods*>(target.get())) named->invoke(method, args);
}

void openLink(Scene& s, const std::string& url) {
    if (!s.env().device.openLink(url)) platform::log::warning("app", "link refused");
}

void raiseExitButton(Scene& s) {
    // The parent test comes first because the index is valid only for a direct child of the scene.
    // The last index is the top of the drawing order.
    if (s.uexit && s.uexit->parentRaw() == &s) s.setChildIndex(s.uexit, s.numChildren() - 1);
}

// Takes the field by reference and clears it, so a later shown() on it is false. An empty field is
// left as it is, which makes a second call harmless.
void removeField(DisplayObjectPtr& field) {
    if (field) field->removeFromParent();
    field.reset();
}

bool debugAccount(Scene& s) {
    auto root = s.appRoot();
    return root && root->config().isDebugAccount(s.identity.username);
}

// The state the hooks keep for one scene.
struct NavigationState {
    FpsCounter fps;
    // 0 until the frame listener is added; fpsCounter uses it to avoid adding a second one.
    platform::ListenerId fpsListener = 0;
};

// The back action's view of the scene.
class SceneBack final : public BackHost {
public:
    // Holds a plain reference and is made on the stack for one call, so it must not be kept beyond
    // the scene.
    explicit SceneBack(Scene& s) : s_(s) {}

    // Takes a fresh snapshot of what is on the scene. Parts that are not found keep the defaults
    // of BackState, so a menu without a "noticeWin" child leaves noticeVisible untouched.
    BackState backState() const override {
        auto& w = s_.windows;
        BackState b;
        b.settingsPageShown = shown(s_, w.setariCont);
        if (auto page = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(w.setariCont))
            if (auto over = page->getChildByName("over")) b.settingsOverVisible = over->visible();
        b.mainMenuShown = shown(s_, w.firstwin);
        if (auto menu = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(w.firstwin))
            if (auto notice = menu->getChildByName("noticeWin")) b.noticeVisible = notice->visible();
        // The wheel must also be visible, since a wheel that is attached but hidden is not
        // something to go back from.
        b.wheelShown = shown(s_, w.roataWin) && w.roataWin->visible();
        b.tutorialShown = shown(s_, w.demowin);
        b.tournamentDetailsShown = shown(s_, w.tDetails);
        b.playerCardShown = shown(s_, w.playerInfo);
        b.tableShown = shown(s_, w.tableWin);
        b.peopleShown = shown(s_, w.prieteniWin);
        b.blockedListShown = shown(s_, w.infoWin);
        return b;
    }

    void adTimeAllowed() override {
        // Whole seconds: the inner cast cuts off the fraction, so 12999 ms is stored as 12.
        s_.adTime = static_cast<double>(static_cast<long long>(s_.env().clock.epochMs() / 1000));
    }
    bool tournamentNoticeShown() const override { return shown(s_, s_.windows.notice2); }
    void removeTournamentNotice() override { removeField(s_.windows.notice2); }
    void closeSocialLoginView() override {
        if (auto root = s_.appRoot()) callNamed(root->lll, "disposed");
    }

    void hideSettingsOver() override {
        if (auto page = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(s_.windows.setariCont))
            if (auto over = page->getChildByName("over")) over->setVisible(false);
    }
    void hideMenuNotice() override {
        if (auto menu = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(s_.windows.firstwin))
            if (auto notice = menu->getChildByName("noticeWin")) notice->setVisible(false);
    }
    void hideWheel() override { callNamed(s_.windows.roataWin, "hidethis"); }
    void removeTutorial() override { removeField(s_.windows.demowin); }
    bool mainMenuAttached() const override { return s_.windows.firstwin && s_.contains(s_.windows.firstwin); }
    // Uses firstwin without a test, so mainMenuAttached has to be true before this is called.
    void showMainMenu() override { s_.windows.firstwin->setVisible(true); }
    void setStatusLine(const char* text) override {
        if (s_.statInfo) s_.statInfo->setText(text);
    }

    void closeTournamentDetails() override {
        auto& w = s_.windows;
        // The window's check is stopped while the window is still held; removeField below may
        // release the last reference to it.
        if (auto* d = dynamic_cast<TournamentDetailsFields*>(w.tDetails.get())) d->stopCheckInt();
        if (shown(s_, w.turnee)) w.turnee->setVisible(true);
        removeField(w.tDetails);
        auto* list = dynamic_cast<TournamentListFields*>(w.turnee.get());
        // The list is asked for again only if the list window is a direct child of the scene and
        // says that it needs it. The overlay then covers the wait.
        if (w.turnee && w.turnee->parentRaw() == &s_ && list && list->refreshNeeded()) {
            s_.invoke("requestTournaments", Value::object({{"useru", s_.identity.useru}, {"limba", s_.identity.limba}}));
            s_.showLoading();
        }
    }

    void closePlayerCard() override {
        auto& w = s_.windows;
        auto* card = dynamic_cast<PlayerCardFields*>(w.playerInfo.get());
        // A card with tip 2 leads back to the people window, if that is still on the scene. Other
        // cards are just removed below.
        if (card && card->tip() == 2 && shown(s_, w.prieteniWin)) {
            w.prieteniWin->setVisible(true);
            auto* people = dynamic_cast<PeopleWindowFields*>(w.prieteniWin.get());
            if (people && people->tip() == 2 && s_.switches.prieteniWindowTip == "prieteni") {
                // Messages already held are drawn again without a request; an empty list is
                // fetched.
                if (s_.lists.useriMesaje.size() > 0) s_.invoke("initMesaje", s_.lists.useriMesaje);
                else s_.invoke("getMessages", {});
            }
        }
        removeField(w.playerInfo);
    }

    void tableBackToPeople() override {
        auto& w = s_.windows;
        // Uses prieteniWin without a test, so the people window has to exist when this is called.
        w.prieteniWin->setVisible(true);
        removeField(w.tableWin);
        s_.navigation.NEXT_STEP = "prieteni";
        s_.invoke("cleanVars", {});
        auto* people = dynamic_cast<PeopleWindowFields*>(w.prieteniWin.get());
        // The window's tip picks which list is filled again. With no people window of the expected
        // type the value is 0 and nothing is refilled.
        switch (people ? people->tip() : 0) {
        case 1: s_.invoke("initPrieteni", s_.lists.prieteni); break;
        case 2: s_.invoke("initMesaje", s_.lists.useriMesaje); break;
        case 3: s_.invoke("initCautare", s_.lists.cautati); break;
        default: break;
        }
    }

    void openLeaveConfirmation() override {
        auto& w = s_.windows;
        auto table = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(w.tableWin);
        if (!table) return;
        // The table screen's own confirmation, made anew inside it.
        if (auto old = table->getChildByName("notice2")) old->removeFromParent();
        // Both game views are hidden while the question is open; the showHandView callback set in
        // makeNotice2 can bring them back.
        if (shown(s_, w.joc)) w.joc->setVisible(false);
        if (shown(s_, w.startingWin)) w.startingWin->setVisible(false);
        auto notice = makeNotice2(s_);
        // The notice is a child of the table and is not stored in windows.notice2. It therefore
        // goes away with the table, and tournamentNoticeShown does not take it for a tournament
        // notice.
        table->addChild(notice);
        notice->iesireFunc();
        notice->setVisible(true);
        // Written after iesireFunc has run, so that this text is the one set last.
        notice->txt->setText(s_.lists.lang(354));
        notice->hideCheckBoxes();
        if (auto root = s_.appRoot()) root->invoke("hideBanner", {});
    }

    void closeBlockedList() override {
        removeField(s_.windows.infoWin);
        if (s_.windows.profil) s_.windows.profil->setVisible(true);
    }

    void removeTableScreen() override {
        if (shown(s_, s_.windows.tableWin)) removeField(s_.windows.tableWin);
    }
    void removeHandView() override {
        // Only detaches the view. The field keeps its pointer, unlike with removeField, and
        // shown() turns false because the view is no longer in the scene.
        if (shown(s_, s_.windows.joc)) s_.windows.joc->removeFromParent();
    }
    void closeTableAndTournamentConnections() override {
        if (s_.connections.mnc) s_.connections.mnc->close();
        s_.invoke("closeTournamentConnection", {});
    }
    void mobilInit() override { s_.invoke("mobilInit", {}); }

private:
    Scene& s_;
};

void reArrangeScene(Scene& s) {
    auto fit = fitting(s);
    // The shift is relative to the present position, so a second run adds to the first unless the
    // buttons were put back in between. With offsets 10 and 5, an exit button at (300, 20) moves
    // to (290, 15) and a sound button at (20, 20) to (30, 15).
    if (s.uexit) s.uexit->setPosition(s.uexit->x() - fit.offSetX, s.uexit->y() - fit.offSetY);
    if (s.but_sound) s.but_sound->setPosition(s.but_sound->x() + fit.offSetX, s.but_sound->y() - fit.offSetY);
}

void fpsCounter(Scene& s, const std::shared_ptr<NavigationState>& state) {
    if (!s.fps) return;
    // Each call starts the measurement again and puts the text back on top, but the frame listener
    // below is added once.
    state->fps.start(s.env().clock.nowMs());
    s.fps->setX(200);
    s.addChild(s.fps);
    if (state->fpsListener) return;
    // The scene owns this listener, so a strong pointer to the scene in it would form a cycle and
    // keep the scene alive.
    std::weak_ptr<platform::DisplayObject> weak = s.weak_from_this();
    state->fpsListener = s.addEventListener(platform::events::kEnterFrame, [weak, state](platform::Event&) {
        auto me = std::static_pointer_cast<Scene>(weak.lock());
        if (!me) return;
        // onFrame returns a text only when there is something new to show; on other frames the
        // field stays unchanged.
        if (auto text = state->fps.onFrame(me->env().clock.nowMs())) me->fps->setText(*text);
    });
}

void settingsFunc(Scene& s, const std::shared_ptr<NavigationState>& state) {
    SetariWindow::Host h;
    // The popup is stored in the scene and owns these callbacks, so they look the scene up through
    // a weak pointer at each call. A strong one would keep scene and popup alive through each
    // other.
    std::weak_ptr<platform::DisplayObject> weak = s.weak_from_this();
    auto scene = [weak] { return std::static_pointer_cast<Scene>(weak.lock()); };
    h.lang = [scene](int i) {
        auto me = scene();
        return me ? me->lists.lang(i) : std::string();
    };
    h.fitting = [scene] {
        auto me = scene();
        return me ? fitting(*me) : notices::Fitting{};
    };
    // Stays null if the root has no registry or one of another type.
    if (auto root = s.appRoot()) h.mouseEvent = std::dynamic_pointer_cast<MouseEventClass>(root->mouseEvent);
    h.sndAllow = [scene] {
        auto me = scene();
        return me && me->flags.sndAllow;
    };
    h.vibrateAllow = [scene] {
        auto me = scene();
        return me && me->flags.vibrateAllow;
    };
    h.setSndAllow = [scene](bool on) {
        if (auto me = scene()) {
            // The flag in memory changes first, so sndAllow answers with the new value at once;
            // writeKey then records it under "snd". The vibration switch below works the same way.
            me->flags.sndAllow = on;
            me->writeKey("snd", on);
        }
    };
    h.setVibrateAllow = [scene](bool on) {
        if (auto me = scene()) {
            me->flags.vibrateAllow = on;
            me->writeKey("vibrate", on);
        }
    };
    h.playSound1 = [scene] {
        if (auto me = scene()) me->invoke("playSound1", {});
    };
    h.vibrate1 = [scene] {
        if (auto me = scene()) me->invoke("vibrate1", {});
    };
    h.animateWindowGone = [scene](const DisplayObjectPtr& w) {
        if (auto me = scene()) me->animateWindowGone(w);
    };
    auto popup = SetariWindow::create(std::move(h));
    s.windows.settings = popup;
    s.addChild(popup);
    // Runs after the popup has been stored and added, so it already has the scene as its parent.
    popup->initIt();
    // Debug switches, only for the accounts the settings name (none by default).
    if (debugAccount(s)) {
        fpsCounter(s, state);
        s.invoke("closeTournamentConnection", {});
        if (s.connections.mnc) s.connections.mnc->close();
    }
}

}  // namespace

RateWindowPtr makeRateWindow(Scene& s) {
    std::weak_ptr<platform::DisplayObject> weak = s.weak_from_this();
    auto scene = [weak] { return std::static_pointer_cast<Scene>(weak.lock()); };
    // Fills the callbacks of the information window. They look the scene up anew each time, so the
    // window may outlive it.
    RateWindow::Host h;
    h.openLink = [scene](const std::string& url) {
        if (auto me = scene()) openLink(*me, url);
    };
    h.rememberId = [scene](const Value& id) {
        auto me = scene();
        // rememberId returns false for an unusable id or one already held, and the list is then
        // not written again.
        if (me && rememberId(me->lists.informationID, id)) me->writeKey("informationID", me->lists.informationID);
    };
    h.joinTable = [scene](int room, int table) {
        auto me = scene();
        if (!me) return;
        me->navigation.NEXT_STEP = "lamasa";
        me->showLoading();
        // The room travels through table.cnr and the table number through the argument, so the
        // room has to be set before gotoTable runs. The code "0300012" sets cnr to 3 and passes
        // 12.
        me->table.cnr = room;
        me->invoke("gotoTable", Value::array({table, "", true}));
    };
    h.mobilInit = [scene] {
        if (auto me = scene()) me->invoke("mobilInit", {});
    };
    return RateWindow::create(std::move(h));
}

// Used both for the leave question inside the table and for the tournament notice on the scene. It
// only builds the window; the caller adds it and picks the mode.
Notice2WindowPtr makeNotice2(Scene& s) {
    std::weak_ptr<platform::DisplayObject> weak = s.weak_from_this();
    auto scene = [weak] { return std::static_pointer_cast<Scene>(weak.lock()); };
    Notice2Window::Host h;
    h.lang = [scene](int i) {
        auto me = scene();
        return me ? me->lists.lang(i) : std::string();
    };
    h.credits = [scene] {
        auto me = scene();
        return me ? me->balances.credits : 0.0;
    };
    h.fitting = [scene] {
        auto me = scene();
        return me ? fitting(*me) : notices::Fitting{};
    };
    h.leaveTable = [scene] {
        auto me = scene();
        if (!me) return;
        if (auto root = me->appRoot()) {
            // The retry count goes back to 0 before the start action is armed to run in 500 ms, so
            // leaving a table begins with a full set of retries.
            root->startState.startRetrys = 0;
            root->startActionSoon(500);
        }
        me->showLoading();
        // Sent once, without waiting for an answer.
        if (me->connections.mnc) me->connections.mnc->call("plec", std::nullopt, {me->table.uid});
        // Set in memory and also written under "lastGameEnded", so that both agree that the game
        // is over.
        me->flags.lastGameEnded = true;
        me->writeKey("lastGameEnded", true);
    };
    h.showHandView = [scene](bool visible) {
        auto me = scene();
        if (!me) return;
        // Each view is tested by itself, because either can be absent from the scene; a detached
        // one keeps its visibility as it was.
        if (shown(*me, me->windows.joc)) me->windows.joc->setVisible(visible);
        if (shown(*me, me->windows.startingWin)) me->windows.startingWin->setVisible(visible);
    };
    h.removeHandView = [scene] {
        auto me = scene();
        if (me && shown(*me, me->windows.joc)) me->windows.joc->removeFromParent();
    };
    h.joinTable = [scene](double table) {
        auto me = scene();
        if (!me) return;
        // Unlike the callback in makeRateWindow, this one gets no room, so table.cnr keeps its
        // value, and it does not show the loading overlay itself.
        me->navigation.NEXT_STEP = "lamasa";
        me->invoke("gotoTable", Value::array({table, "", true}));
    };
    h.mobilInit = [scene] {
        if (auto me = scene()) me->invoke("mobilInit", {});
    };
    h.stopReconnectInterval = [scene] {
        if (auto me = scene()) me->invoke("stopReconnectInterval", {});
    };
    h.openLink = [scene](const std::string& url) {
        if (auto me = scene()) openLink(*me, url);
    };
    return Notice2Window::create(std::move(h));
}

RateWindowPtr addInformationWin(Scene& s, const informationMessage& message) {
    // The argument types select the overload that does the work on the scene's informationWin
    // field and the list of remembered ids. The factory captures the scene by reference and is
    // valid only while the scene lives.
    auto w = app::addInformationWin(s.windows.informationWin, s, s.lists.informationID, message,
                                    [&s] { return makeRateWindow(s); }, fitting(s));
    // The new window may cover the exit button, so the button is raised after it.
    raiseExitButton(s);
    return w;
}

Notice2WindowPtr showTournamentNotice(Scene& s, const Value& startHour, const Value& endHour) {
    // Removes the earlier notice first, so the field does not lose track of one that is still on
    // the scene.
    removeField(s.windows.notice2);
    auto notice = makeNotice2(s);
    s.windows.notice2 = notice;
    s.addChild(notice);
    // Called once the notice is in the scene and its field, and before the button is raised, so
    // the button ends up on top of the finished window.
    notice->tournamentNotification(startHour, endHour);
    raiseExitButton(s);
    return notice;
}

WinNoticePtr showPrizeNotice(Scene& s, double amount, const std::string& text) {
    std::weak_ptr<platform::DisplayObject> weak = s.weak_from_this();
    auto scene = [weak] { return std::static_pointer_cast<Scene>(weak.lock()); };
    // The window is built through this factory, so openPrizeNotice decides whether and when one is
    // made. The callbacks inside capture the scene weakly.
    auto make = [scene] {
        WinNotice::Host h;
        h.startInterval = [scene](int slot, const DisplayObjectPtr& target, const std::string& method, double period) {
            auto me = scene();
            if (!me) return;
            // The notice runs its timing on the root's timer, in a slot it names itself. Without a
            // root or a timer the request is dropped, and stopInterval below follows the same
            // rule.
            if (auto root = me->appRoot(); root && root->timer()) root->timer()->startInterval(slot, target, method, {}, period);
        };
        h.stopInterval = [scene](int slot) {
            auto me = scene();
            if (!me) return;
            if (auto root = me->appRoot(); root && root->timer()) root->timer()->stopInterval(slot);
        };
        h.playSound4 = [scene] {
            if (auto me = scene()) me->invoke("playSound4", {});
        };
        h.adTimeAllowed = [scene] {
            // A short-lived SceneBack is used just to set adTime in the same way as the back
            // action does.
            if (auto me = scene()) SceneBack(*me).adTimeAllowed();
        };
        h.animateWindowGone = [scene](const DisplayObjectPtr& w) {
            if (auto me = scene()) me->animateWindowGone(w);
        };
        return WinNotice::create(std::move(h));
    };
    auto w = openPrizeNotice(s.windows.wn, s, amount, s.flags.sndAllow, text, make,
                             [&s](const DisplayObjectPtr& win) { s.animateWindow(win); });
    raiseExitButton(s);
    return w;
}

// Opens the on-screen mirror of the text input. Without a root nothing is made, because the
// display is driven by the root's queue.
void createTextDisplay(Scene& s) {
    auto root = s.appRoot();
    if (!root) return;
    std::weak_ptr<AppRoot> weakRoot = root;
    // The two callbacks add and remove the display's methods on the root's queue, in the kContinuu
    // mode. They hold the root weakly, so a display that outlives it simply stops being queued.
    TextDisplay::Queue q{[weakRoot](const DisplayObjectPtr& t, std::string m) {
                             if (auto r = weakRoot.lock()) r->addthread(t, std::move(m), {}, kContinuu);
                         },
                         [weakRoot](const DisplayObjectPtr& t, std::string_view m) {
                             if (auto r = weakRoot.lock()) r->removethread(t, m);
                         }};
    std::weak_ptr<platform::DisplayObject> weak = s.weak_from_this();
    auto fit = [weak] {
        auto me = std::static_pointer_cast<Scene>(weak.lock());
        return me ? fitting(*me) : notices::Fitting{};
    };
    // The device maker is handed on with the scene's textd field; the factory copies q and fit, so
    // it does not depend on this function's locals.
    app::createTextDisplay(s.env().device.deviceMaker(), s.windows.textd, s, [q, fit] { return TextDisplay::create(q, fit); });
}

bool textDisplayShown(Scene& s) { return shown(s, s.windows.textd); }

void closeTextDisplayNow(Scene& s) {
    auto t = std::dynamic_pointer_cast<TextDisplay>(s.windows.textd);
    // Returns when the field is empty, holds another type or is off the scene, so callers need not
    // test textDisplayShown first.
    if (!t || !shown(s, t)) return;
    // Set before forceremoveIt, which then runs with this value in place.
    t->removeCounter = -2;
    t->forceremoveIt();
}

void uExitFrame(Scene& s) {
    SceneBack back(s);
    // The SceneBack argument selects the overload that holds the navigation rules; this function
    // only supplies the scene to it. goExit below is built the same way.
    app::uExitFrame(back);
}

void goExit(Scene& s) {
    SceneBack back(s);
    app::goExit(back);
}

void useSceneServices(AppHooks& hooks, SceneServices& services) {
    // The hooks keep a bare pointer, so the services object must live as long as the hooks may be
    // called.
    SceneServices* svc = &services;
    hooks.scene.animateWindow = [svc](Scene&, const DisplayObjectPtr& w) { svc->animateWindow(w); };
    hooks.scene.animateWindowGone = [svc](Scene&, const DisplayObjectPtr& w) { svc->animateWindowGone(w); };
}

void installNavigationHooks(AppHooks& hooks) {
    // One state is shared by the settings hook and the "fpsCounter" method, so whichever runs
    // first adds the frame listener and the other finds it there.
    auto state = std::make_shared<NavigationState>();
    hooks.root.makeMouseEvent = [](AppRoot& root) -> DisplayObjectPtr {
        auto registry = std::make_shared<MouseEventClass>();
        // The root keeps the registry, and the registry keeps this trace, so a strong pointer to
        // the root would be a cycle.
        std::weak_ptr<platform::DisplayObject> weakRoot = root.weak_from_this();
        registry->setTrace([weakRoot](const std::string& line) {
            auto r = std::static_pointer_cast<AppRoot>(weakRoot.lock());
            auto scene = r ? r->scena() : nullptr;
            // The registry calls the trace on each release; the line reaches the log only for a
            // debug account.
            if (scene && debugAccount(*scene)) platform::log::debug("mouseEvent", line);
        });
        return registry;
    };
    auto& sc = hooks.scene;
    sc.uexitFunc = [](Scene& s, platform::Event&) {
        // The press is queued and not handled inside the event: the root later calls "uExitFrame"
        // by name, which lands in the method table below. Windows are therefore not removed while
        // the click is still being delivered.
        if (auto root = s.appRoot()) root->addthread(s.self(), "uExitFrame");
    };
    sc.settingsFunc = [state](Scene& s, platform::Event&) { settingsFunc(s, state); };
    // Another part's layout step (the loading overlay's) keeps running after the corners.
    auto before = sc.reArrangeItems;
    sc.reArrangeItems = [before](Scene& s) {
        reArrangeScene(s);
        if (before) before(s);
    };
    sc.methods["uExitFrame"] = [](Scene& s, const Value&) { uExitFrame(s); };
    sc.methods["goExit"] = [](Scene& s, const Value&) { goExit(s); };
    sc.methods["fpsCounter"] = [state](Scene& s, const Value&) { fpsCounter(s, state); };
    sc.methods["addInformationWin"] = [](Scene& s, const Value& args) {
        // The caller passes the eight values as an array in the order of fromArgs. The window that
        // results is not returned, since methods called by name here give nothing back.
        addInformationWin(s, informationMessage::fromArgs(args));
    };
    sc.methods["createTextDisplay"] = [](Scene& s, const Value&) { createTextDisplay(s); };
}

}  // namespace app
