/*
 * Connects the start-up flow to the application root through small adapters that look up the scene
 * at each call. install comes first: it makes the HTTP client and the gateway and registers
 * handlers that do nothing until a flow exists. attach then builds the adapters, the main menu and
 * finally the flow, which uses all of them. extension runs the two steps around the root's
 * creation, and registerClientStartup adds that extension to the root builder's list. The root is
 * held weakly, so calls that arrive after it has gone do nothing or return empty values.
 */
#include "lobby/startup/ClientStartup.h"

#include "app/AppRoot.h"
#include "app/NavigationHooks.h"
#include "app/Scene.h"
#include "app/SceneServices.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/display/TextField.h"
#include "platform/net/CurlHttpClient.h"

namespace lobby {

using platform::Value;

namespace {

bool shownOn(const platform::DisplayObjectPtr& w) { return w && w->onStage(); }

// Moves the node to its parent's last child index, which is drawn above its siblings. A null node
// or one without a parent is left alone.
void toTop(const platform::DisplayObjectPtr& node) {
    if (!node) return;
    if (auto parent = node->parent()) parent->setChildIndex(node, parent->numChildren() - 1);
}

}  // namespace

// The root and the scene as the flow sees them. Windows of other parts of the client are
// reached by name, so a window that is not built yet costs one "no method" log line.
class ClientStartup::ScenePorts final : public services::StartupScene {
public:
    explicit ScenePorts(ClientStartup& owner) : owner_(owner) {}

    void startActionSoon(int periodMs) override {
        if (auto r = owner_.root()) r->startActionSoon(periodMs);
    }
    void stopStartAction() override {
        // A handle of 0 means no timer is pending. Clearing it after the cancel makes a second
        // call harmless and keeps an old handle from being cancelled again.
        if (auto r = owner_.root(); r && r->startState.startAction) {
            r->env().timers.cancel(r->startState.startAction);
            r->startState.startAction = 0;
        }
    }
    void stopResize() override {
        if (auto r = owner_.root()) r->stopResize();
    }
    void addthread(const std::string& method, const Value& args) override {
        // The flow goes along as a shared pointer, together with the method's name and arguments.
        if (auto r = owner_.root()) r->addthreadObj(owner_.flow_, method, args);
    }
    void showLoading() override {
        if (auto* s = owner_.scene()) s->showLoading();
    }
    void hideLoading() override {
        if (auto* s = owner_.scene()) s->hideLoading();
    }
    bool loadingShown() const override {
        auto* s = owner_.scene();
        return s && shownOn(s->windows.loading);
    }
    std::string statusText() const override {
        auto* s = owner_.scene();
        if (!s || !s->statInfo) return {};
        // Returns the markup when the field holds HTML, so a status put back through setStatus
        // keeps its formatting and links.
        return s->statInfo->isHtml() ? s->statInfo->htmlText() : s->statInfo->text();
    }
    void setStatus(const std::string& html) override {
        if (auto* s = owner_.scene(); s && s->statInfo) s->statInfo->setHtmlText(html);
    }
    void showExitButton() override {
        if (auto* s = owner_.scene(); s && s->uexit) {
            s->uexit->setVisible(true);
            toTop(s->uexit);
        }
    }
    void addInformationWin(const app::informationMessage& message) override {
        if (auto* s = owner_.scene()) app::addInformationWin(*s, message);
    }
    void closeInformationWin() override {
        auto* s = owner_.scene();
        if (!s || !shownOn(s->windows.informationWin)) return;
        s->windows.informationWin->removeFromParent();
        // Dropping the scene's pointer as well as the parent link lets the next call stop at the
        // shownOn test.
        s->windows.informationWin.reset();
    }
    void cleanVars() override {
        if (auto* s = owner_.scene()) s->invoke("cleanVars", Value());
    }
    void cleanWindows() override {
        auto* s = owner_.scene();
        if (!s) return;
        if (!s->invoke("cleanWindows", Value())) {
            // Until the window manager is there, the menu and the information window go here.
            if (owner_.menu_) owner_.menu_->remove();
            closeInformationWin();
        }
    }
    void closeLobbyAndTable() override {
        auto* s = owner_.scene();
        if (!s) return;
        // The loop borrows raw pointers to both connections. A null or already closed one is
        // skipped, so this can be called at any stage.
        for (auto* c : {s->connections.nc.get(), s->connections.mnc.get()})
            if (c && c->connected()) c->close();
    }
    bool gameViewShown() const override {
        auto* s = owner_.scene();
        return s && shownOn(s->windows.joc);
    }
    bool tableOrRoomsShown() const override {
        auto* s = owner_.scene();
        // Wider than gameViewShown: the table window and the rooms window count as well as the
        // game view.
        return s && (shownOn(s->windows.tableWin) || shownOn(s->windows.joc) || shownOn(s->windows.camereWin));
    }
    void showPrizeNotice(double amount, const std::string& text) override {
        if (auto* s = owner_.scene()) app::showPrizeNotice(*s, amount, text);
    }
    void raiseTopLayers() override {
        auto* s = owner_.scene();
        if (!s) return;
        if (s->debuger && s->debuger->parent()) toTop(s->debuger);
        if (shownOn(s->windows.wn)) toTop(s->windows.wn);
    }
    void raiseOverlayAndExit() override {
        auto* s = owner_.scene();
        if (!s) return;
        if (shownOn(s->windows.loading)) toTop(s->windows.loading);
        // Raised after the loading window, so the exit button ends up above it. In the opposite
        // order the loading window would cover the button.
        toTop(s->uexit);
    }

private:
    ClientStartup& owner_;
};

// The windows of other screens (log-in, e-mail, profile) are scene methods that their parts fill.
class ClientStartup::SceneWindows final : public services::LaterWindows {
public:
    explicit SceneWindows(ClientStartup& owner) : owner_(owner) {}
    void loadProfilPage() override { call("loadProfilPage"); }
    bool profileShown() const override {
        auto* s = owner_.scene();
        return s && shownOn(s->windows.profil);
    }
    void refreshProfilePage() override { call("refreshProfilePage"); }
    // The line travels as the first element of an array, the same form that logStatus in install
    // unpacks.
    void addLoginWin(const std::string& firstLine) override { call("addLoginWin", Value::array({firstLine})); }
    void addEmailWin() override { call("addEmailWin"); }

private:
    void call(const char* name, const Value& args = Value()) {
        if (auto* s = owner_.scene()) s->invoke(name, args);
    }
    ClientStartup& owner_;
};

// Until the online services are plugged in, the diagnostics log still restarts on the scene.
class ClientStartup::SceneOnline final : public services::OnlineHooks {
public:
    explicit SceneOnline(ClientStartup& owner) : owner_(owner) {}
    // The one hook overridden here; calls to the others run the bodies they inherit from
    // OnlineHooks.
    void initInfoReclama() override {
        if (auto* s = owner_.scene()) s->initInfoReclama();
    }

private:
    ClientStartup& owner_;
};

// Hands each call to the override when one is set, else to the scene's stand-in.
class ClientStartup::OnlineRelay final : public services::OnlineHooks {
public:
    explicit OnlineRelay(ClientStartup& owner) : owner_(owner) {}
    void pushInit() override { target().pushInit(); }
    void initInfoReclama() override { target().initInfoReclama(); }
    void reloadInventory() override { target().reloadInventory(); }
    void setAlias(const std::string& u, double c, const std::string& l) override { target().setAlias(u, c, l); }
    void StoreKitExample() override { target().StoreKitExample(); }
    void showBanner() override { target().showBanner(); }

private:
    // Chosen anew at each call, so an override given to setOnline after attach takes effect
    // without rebuilding the flow. The override is a borrowed pointer and must outlive its use
    // here; online_ must be set before the first call without one.
    services::OnlineHooks& target() {
        return owner_.onlineOverride_ ? *owner_.onlineOverride_ : static_cast<services::OnlineHooks&>(*owner_.online_);
    }
    ClientStartup& owner_;
};

// The object has to be owned by a shared pointer: weak_from_this would otherwise be empty and the
// registered handlers would do nothing, while shared_from_this in extension would throw.
std::shared_ptr<ClientStartup> ClientStartup::create(std::shared_ptr<platform::HttpClient> http) {
    auto c = std::shared_ptr<ClientStartup>(new ClientStartup());
    c->http_ = std::move(http);
    return c;
}

// The result is borrowed from the root and is null when the root has gone or has no scene. Callers
// ask again each time and do not store it, because the local shared pointer ends with this
// function.
app::Scene* ClientStartup::scene() const {
    auto r = root();
    return r ? r->scena().get() : nullptr;
}

void ClientStartup::install(app::AppHooks& hooks, const app::AppEnvironment& env) {
    // A client passed to create is kept. The gateway is built on the object behind http_, so http_
    // must not be replaced while the gateway is in use.
    if (!http_) http_ = std::make_shared<platform::CurlHttpClient>(platform::CurlHttpClient::optionsFrom(env.settings));
    gateway_ = std::make_unique<platform::Gateway>(*http_, env.settings);
    // Handlers hold this weakly, so the hooks do not prolong its life. They also test flow_, which
    // is null until attach has finished.
    std::weak_ptr<ClientStartup> self = weak_from_this();
    hooks.root.startActionF = [self](app::AppRoot&) {
        if (auto c = self.lock(); c && c->flow_) c->flow_->startActionF();
    };
    // Wraps a call on the flow as a scene method: the scene argument is dropped, the arguments are
    // passed on, and the call is skipped when there is no flow.
    auto method = [self](auto call) {
        return [self, call](app::Scene&, const Value& args) {
            if (auto c = self.lock(); c && c->flow_) call(*c->flow_, args);
        };
    };
    auto& m = hooks.scene.methods;
    m["mobilInit"] = method([](services::StartupFlow& f, const Value&) { f.mobilInit(); });
    m["getDATA"] = method([](services::StartupFlow& f, const Value&) { f.getDATA(); });
    m["onIOError"] = method([](services::StartupFlow& f, const Value&) { f.onIOError(); });
    // Accepts the text bare or as the first element of an array, so "abc" and ["abc"] log the same
    // line.
    m["logStatus"] = method([](services::StartupFlow& f, const Value& a) { f.logStatus(a.isArray() ? a[0].toText() : a.toText()); });
}

// Needs install to have run, since the flow is given the gateway made there. root_ is set first
// because scene() goes through it. Without a scene the function returns early, flow_ stays null
// and the registered handlers remain idle.
void ClientStartup::attach(const std::shared_ptr<app::AppRoot>& root, std::shared_ptr<app::SceneServices> services) {
    root_ = root;
    services_ = std::move(services);
    auto* s = scene();
    if (!s) return;
    auto& env = root->env();
    const bool android = env.device.deviceMaker().find("Android") != std::string::npos;
    ports_ = std::make_unique<ScenePorts>(*this);
    online_ = std::make_unique<SceneOnline>(*this);
    windows_ = std::make_unique<SceneWindows>(*this);
    onlineRelay_ = std::make_unique<OnlineRelay>(*this);

    MainMenuActions actions;
    std::weak_ptr<ClientStartup> self = weak_from_this();
    // Makes a callback without arguments that invokes the named scene method. It captures the bare
    // character pointer, so the name must be a string literal or live as long as the callback.
    auto sceneCall = [self](const char* name) {
        return [self, name] {
            if (auto c = self.lock())
                if (auto* sc = c->scene()) sc->invoke(name, Value());
        };
    };
    actions.showLoading = [self] {
        if (auto c = self.lock(); c && c->scene()) c->scene()->showLoading();
    };
    actions.showExitButton = [self] {
        if (auto c = self.lock(); c && c->ports_) c->ports_->showExitButton();
    };
    // Fills each action with a call to the scene method named beside it. The names agree except
    // for tournamentsList, which invokes getTournaments. The first entry spells out std::pair to
    // fix the element type for the braced ones after it.
    for (auto [slot, name] : {std::pair{&actions.roomsInit, "roomsInit"}, {&actions.loadProfilPage, "loadProfilPage"},
                              {&actions.tournamentsList, "getTournaments"}, {&actions.gogoTop, "gogoTop"},
                              {&actions.getMessages, "getMessages"}, {&actions.ffriends, "ffriends"},
                              {&actions.shopf, "shopf"}, {&actions.addLangWin, "addLangWin"},
                              {&actions.addDemo, "addDemo"}, {&actions.addTrophyRoom, "addTrophyRoom"},
                              {&actions.addRoata, "addRoata"}, {&actions.startReward, "startReward"}})
        *slot = sceneCall(name);
    // This action and the next capture the environment's device and timers by reference, so the
    // environment must outlive the menu.
    actions.openLink = [&device = env.device](const std::string& url) { return device.openLink(url); };
    actions.nextFrame = [&timers = env.timers](std::function<void()> call) { timers.once(0, std::move(call)); };
    // The menu's notice is the scene's rateWindow with the actions of its four uses.
    actions.makeNotice = [self, android]() -> std::shared_ptr<app::RateWindow> {
        auto c = self.lock();
        auto r = c ? c->root() : nullptr;
        auto* sc = c ? c->scene() : nullptr;
        // Also covers a startup object or root that has gone, as sc is null then too; the menu
        // receives no notice.
        if (!sc) return nullptr;
        auto notice = app::makeRateWindow(*sc);
        auto host = std::make_shared<app::MenuNoticeHost>();
        std::weak_ptr<app::AppRoot> weakRoot = r;
        // The notice's callbacks depend on the root, not on this object, and find the scene at
        // each call. Once the root has gone, texts come back empty, links come back default and
        // the other calls do nothing.
        auto sceneOf = [weakRoot]() -> app::Scene* {
            auto rr = weakRoot.lock();
            return rr ? rr->scena().get() : nullptr;
        };
        host->lang = [sceneOf](int i) {
            auto* s = sceneOf();
            return s ? s->lists.lang(i) : std::string();
        };
        host->storeLinks = [weakRoot] {
            auto rr = weakRoot.lock();
            if (!rr) return app::StoreLinkParts{};
            const auto& l = rr->storeLinks;
            return app::StoreLinkParts{l.PLAY_APP_ID, l.PLAY_STORE_BASE_URI, l.PLAY_REVIEW, l.APPLE_APP_ID,
                                       l.APP_STORE_BASE_URI};
        };
        host->android = android;
        host->lastGameEndedFunc = [sceneOf] {
            if (auto* s = sceneOf()) s->invoke("lastGameEndedFunc", Value());
        };
        host->returnToLastTable = [sceneOf] {
            if (auto* s = sceneOf()) s->invoke("returnToLastTable", Value());
        };
        host->addToRateThreshold = [sceneOf](double step) {
            if (auto* s = sceneOf()) {
                // The counter is raised in memory first and the sum is then stored, so both agree:
                // a count of 3 with a step of 2 writes 5.
                s->balances.jocuriRateNr += step;
                s->writeKey("jocuriRateNr", s->balances.jocuriRateNr);
            }
        };
        host->openLink = [sceneOf](const std::string& url) {
            if (auto* s = sceneOf()) s->env().device.openLink(url);
        };
        host->startReward = [sceneOf] {
            if (auto* s = sceneOf()) s->invoke("startReward", Value());
        };
        app::initMenuNotice(*notice, host);
        return notice;
    };
    MainMenu::Hooks menuHooks;
    menuHooks.parent = [self]() -> platform::ContainerPtr {
        auto c = self.lock();
        auto r = c ? c->root() : nullptr;
        // Without a root the menu gets a null parent, and the two offset hooks below answer 0.
        return r ? std::static_pointer_cast<platform::DisplayObjectContainer>(r->scena()) : nullptr;
    };
    menuHooks.offSetX = [self] {
        auto c = self.lock();
        auto r = c ? c->root() : nullptr;
        return r ? r->fitting.offSetX : 0.0;
    };
    menuHooks.offSetY = [self] {
        auto c = self.lock();
        auto r = c ? c->root() : nullptr;
        return r ? r->fitting.offSetY : 0.0;
    };
    menuHooks.animateWindow = [self](const platform::DisplayObjectPtr& w) {
        if (auto c = self.lock())
            if (auto* sc = c->scene()) {
                // Recorded whether or not there are services, so the scene knows its first window
                // even when the animation is skipped.
                sc->windows.firstwin = w;
                if (auto services = c->services_.lock()) services->animateWindow(w);
            }
    };
    menu_ = std::make_unique<MainMenu>(*s, env.clock, MainMenuSettings::fromSettings(env.settings, android),
                                       std::move(actions), s->shO, std::move(menuHooks));

    // Built last because it dereferences the adapters, the menu and the gateway. It shares s->shO
    // with the menu, so both work on the same store. flow_ is declared after those members and is
    // therefore released before them.
    flow_ = std::make_shared<services::StartupFlow>(
        *s, root->startState, root->config(), services::StartupPorts{*ports_, *menu_, *windows_, *onlineRelay_},
        services::StartupPlatform{env.clock, *gateway_, s->shO, env.credentials, android});
    // The link of a server message in the status line opens only as an https address.
    if (s->statInfo)
        s->statInfo->addEventListener(platform::events::kLink, [&device = env.device](platform::Event& e) {
            if (e.text.rfind("https://", 0) == 0)
                device.openLink(e.text);
            else
                platform::log::warning("startup", "a status-line link that is no https address was not opened");
        });
}

app::RootExtension ClientStartup::extension() {
    auto self = shared_from_this();
    app::RootExtension ext;
    // The callbacks hold a shared pointer, so a registered extension keeps this object alive
    // between the two steps.
    ext.beforeCreate = [self](app::AppHooks& hooks, const app::AppEnvironment& env, platform::Runtime& runtime) {
        self->install(hooks, env);
        // Taken after install, which may have just created the client; earlier the weak pointer
        // could be empty and nothing would be polled. Being weak, it lets the client end while the
        // poller is still registered.
        std::weak_ptr<platform::HttpClient> http = self->http_;
        runtime.addPoller([http] {
            if (auto h = http.lock()) h->poll();
        });
    };
    ext.afterStart = [self](const std::shared_ptr<app::AppRoot>& root, const std::shared_ptr<app::SceneServices>& services) {
        self->attach(root, services);
    };
    return ext;
}

void registerClientStartup(services::OnlineHooks* online) {
    // Lives until the program ends and doubles as the guard against a second registration. A
    // repeated call returns at once and its `online` argument is ignored.
    static std::shared_ptr<ClientStartup> startup;
    if (startup) return;
    startup = ClientStartup::create();
    startup->setOnline(online);
    app::rootExtensions().push_back(startup->extension());
}

}  // namespace lobby
