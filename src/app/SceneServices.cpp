#include "app/SceneServices.h"

#include <algorithm>
#include <map>

#include "app/AppRoot.h"
#include "app/Scene.h"
#include "platform/Log.h"

namespace app {

namespace events = platform::events;
using platform::DisplayObjectPtr;
using platform::Value;

namespace {

// Stands in when no file player was given: every request is dropped.
class SilentSoundPlayer final : public platform::SoundPlayer {
public:
    void playFile(const std::string&) override {}
    void playBytes(std::vector<std::uint8_t>) override {}
    void stopAll() override {}
    State state() const override { return State::Idle; }
    platform::MediaError lastError() const override { return platform::MediaError::None; }
    void poll() override {}
};

}  // namespace

SceneServices::SceneServices(Players players)
    : players_(std::move(players)), animator_([this](std::string_view m) { queueStep(m); }) {}

SceneServices::~SceneServices() = default;

std::shared_ptr<SceneServices> SceneServices::install(AppHooks& hooks, Players players) {
    std::shared_ptr<SceneServices> svc(new SceneServices(std::move(players)));
    SceneHooks& h = hooks.scene;
    SceneServices* s = svc.get();
    h.showLoading = [s](Scene& scene) {
        s->bind(scene);
        s->loading().showLoading();
    };
    h.hideLoading = [s](Scene& scene) {
        s->bind(scene);
        s->loading().hideLoading();
    };
    // The hooks hold the services: they live as long as the scene's hooks do.
    h.registerLifecycle = [s, svc](Scene& scene) {
        s->bind(scene);
        if (platform::Stage* stage = scene.stage()) s->lifecycle().start(*stage, scene);
        else platform::log::warning("scene", "lifecycle listeners need the scene on the stage");
        scene.env().device.setNetworkChangeHandler([s] { s->lifecycle().onNetworkChange(); });
    };
    h.initu = [s](Scene& scene) {
        s->bind(scene);
        s->sounds().initu();
    };
    h.makeTweens = [s](Scene& scene) {
        s->bind(scene);
        s->tweens();
    };
    h.onFrameActions = [s](Scene& scene) {
        s->bind(scene);
        s->tweens().onFrameActions();
    };
    h.checkIfEverythingOKAtFirstStart = [s](Scene& scene) {
        s->bind(scene);
        s->lifecycle().checkIfEverythingOKAtFirstStart();
    };
    auto before = h.reArrangeItems;
    h.reArrangeItems = [s, before](Scene& scene) {
        if (before) before(scene);
        s->bind(scene);
        s->loading().reArrangeItems();
    };

    auto method = [&](std::string_view name, std::function<void(SceneServices&, const Value&)> f) {
        h.methods[std::string(name)] = [s, f = std::move(f)](Scene& scene, const Value& args) {
            s->bind(scene);
            f(*s, args);
        };
    };
    method(WindowAnimator::kDropInStep, [](SceneServices& x, const Value&) { x.animator_.animateWindowFrame(); });
    method(WindowAnimator::kSlideOutStep, [](SceneServices& x, const Value&) { x.animator_.animateWindowGoneFrame(); });
    method(LoadingOverlay::kHideStep, [](SceneServices& x, const Value&) { x.loading().hideLoadingFrame(); });
    method("playSound1", [](SceneServices& x, const Value&) { x.sounds().playSound1(); });
    method("playSound2", [](SceneServices& x, const Value&) { x.sounds().playSound2(); });
    method("playSound4", [](SceneServices& x, const Value&) { x.sounds().playSound4(); });
    method("playSoundWin", [](SceneServices& x, const Value&) { x.sounds().playSoundWin(); });
    method("playLost", [](SceneServices& x, const Value&) { x.sounds().playLost(); });
    method("vibrate1", [](SceneServices& x, const Value&) { x.sounds().vibrate1(); });
    method("cleanWindows", [](SceneServices& x, const Value&) { x.cleanWindows(); });
    method("cleanVars", [](SceneServices& x, const Value&) { x.cleanVars(); });
    method("exite", [](SceneServices& x, const Value&) { x.lifecycle().exite(); });
    method("killApp", [](SceneServices& x, const Value&) { x.lifecycle().killApp(); });
    return svc;
}

void SceneServices::bind(Scene& scene) {
    if (scene_ == &scene) return;
    scene_ = &scene;
    android_ = SoundEffects::usesSprite(scene.env().device.deviceMaker());
    // The window animations queue one step a frame under the scene.
    frameListener_ = scene.addEventListener(events::kEnterFrame, [this](platform::Event&) { animator_.onFrame(); });
}

void SceneServices::queueStep(std::string_view method) {
    if (!scene_) return;
    if (auto root = scene_->appRoot()) root->addthread(scene_->self(), std::string(method));
}

bool SceneServices::shown(const DisplayObjectPtr& w) const { return scene_ && windowShown(*scene_, w); }

ScreenOffsets SceneServices::screen() const {
    auto root = scene_ ? scene_->appRoot() : nullptr;
    if (!root) return {};
    return root->fitting.offsets();
}

Lifecycle& SceneServices::lifecycle() {
    if (!lifecycle_)
        lifecycle_ = std::make_unique<Lifecycle>(*this, scene_->env().clock, scene_->env().timers,
                                                 scene_->flags.activeWindow, android_);
    return *lifecycle_;
}

SoundEffects& SceneServices::sounds() {
    if (!sounds_) {
        static SilentSoundPlayer silent;
        platform::SoundPlayer& files = players_.files ? *players_.files : silent;
        Scene* s = scene_;
        sounds_ = std::make_unique<SoundEffects>(
            SoundEffects::Services{players_.sprite, files, s->env().vibrator, s->env().timers}, android_,
            SoundEffects::spriteAddress(s->env().settings.get("mediaHost")), players_.assetDir, [s] {
                return SoundEffects::Flags{s->flags.activeWindow, s->flags.vibrateAllow, s->flags.sunetClick};
            });
    }
    return *sounds_;
}

FrameTweens& SceneServices::tweens() {
    if (!tweens_) {
        Scene* s = scene_;
        tweens_ = std::make_unique<FrameTweens>(FrameTweens::Options{
            .android = android_,
            .soundAllowed = [s] { return s->flags.sndAllow; },
            .playClick = [this] { sounds().playSound1(); },
        });
    }
    return *tweens_;
}

LoadingOverlay& SceneServices::loading() {
    if (!loading_) {
        Scene* s = scene_;
        loading_ = std::make_unique<LoadingOverlay>(
            LoadingOverlay::Hooks{
                .scene = [s]() -> platform::DisplayObjectContainer* { return s; },
                .backButton = [s] { return platform::DisplayObjectPtr(s->uexit); },
                .screen = [this] { return screen(); },
                .queueStep = [this](std::string_view m) { queueStep(m); },
                .store = [s] { return s->shO; },
            },
            s->windows.loading, s->flags.firstEverRun);
    }
    return *loading_;
}

std::vector<WindowEntry> SceneServices::windowEntries() {
    using Field = DisplayObjectPtr Windows::*;
    static const std::map<std::string_view, Field> fields = {
        {"joc", &Windows::joc},           {"trophyROOM", &Windows::trophyROOM},
        {"emailWIN", &Windows::emailWIN}, {"setariCont", &Windows::setariCont},
        {"informationWin", &Windows::informationWin}, {"chat", &Windows::chat},
        {"chipsWin", &Windows::chipsWin}, {"startingWin", &Windows::startingWin},
        {"roataWin", &Windows::roataWin}, {"langWin", &Windows::langWin},
        {"tipWin", &Windows::tipWin},     {"playerInfo", &Windows::playerInfo},
        {"demowin", &Windows::demowin},   {"tableWin", &Windows::tableWin},
        {"camereWin", &Windows::camereWin}, {"tDetails", &Windows::tDetails},
        {"turnee", &Windows::turnee},     {"profil", &Windows::profil},
        {"shopWin", &Windows::shopWin},   {"infoWin", &Windows::infoWin},
        {"firstwin", &Windows::firstwin}, {"prieteniWin", &Windows::prieteniWin},
        {"notice2", &Windows::notice2},
    };
    std::vector<WindowEntry> entries;
    if (!scene_) return entries;
    Windows* w = &scene_->windows;
    for (const WindowCloseRule& rule : windowCloseOrder()) {
        Field f = fields.at(rule.field);
        entries.push_back({rule.field, rule.how, [w, f] { return w->*f; }, [w, f] { (w->*f).reset(); }});
    }
    return entries;
}

void SceneServices::cleanWindows() {
    if (scene_) app::cleanWindows(*scene_, windowEntries());
}

void SceneServices::openWindow(DisplayObjectPtr& field, const DisplayObjectPtr& window, bool dropIn) {
    if (!scene_ || !window) return;
    if (shown(field)) field->removeFromParent();
    field = window;
    scene_->addChild(window);
    if (auto* w = dynamic_cast<WindowBase*>(window.get())) w->reArrangeItems(screen());
    if (dropIn) animator_.animateWindow(window);
    if (scene_->uexit && scene_->uexit->parentRaw() == scene_) scene_->addChild(scene_->uexit);
}

void SceneServices::cleanVars() {
    if (!scene_) return;
    Scene& s = *scene_;
    s.env().device.setKeepAwake(false);
    s.flags.thisisTournament = false;
    if (auto& table = s.connections.mnc) table->stopTimers();
    s.flags.justSendStartAction = false;
    s.flags.cancelAnyReconnect = true;
    s.flags.tryingTournamentConnection = false;
    s.flags.okfornext = true;
    if (shown(s.windows.wn)) s.windows.wn->setVisible(false);
    s.flags.disconnected = false;
    s.table.originalTimeLimit = 30;
    s.table.tryingtoreconect = 0;
    s.flags.suntInJoc = false;
    s.flags.aruncatAfara = false;
    // The tournament connection stays open.
    if (tableConnected()) closeTableConnection();
    if (auto& lobby = s.connections.nc; lobby && lobby->connected()) lobby->close();
}

// --- LifecycleHost --------------------------------------------------------------------

void SceneServices::advertActivated() {
    if (links.advertActivated) links.advertActivated();
}
void SceneServices::advertDeactivated() {
    if (links.advertDeactivated) links.advertDeactivated();
}
std::string SceneServices::statusLine() const {
    return scene_ && scene_->statInfo ? scene_->statInfo->text() : std::string();
}
void SceneServices::setStatusLine(const std::string& text) {
    if (scene_ && scene_->statInfo) scene_->statInfo->setText(text);
}
bool SceneServices::gotData() const { return scene_ && scene_->flags.GOTDATA; }
void SceneServices::setNextStep(const std::string& step) {
    if (scene_) scene_->navigation.NEXT_STEP = step;
}
void SceneServices::startActionSoon(int ms) {
    if (auto root = scene_ ? scene_->appRoot() : nullptr) root->startActionSoon(ms);
}
void SceneServices::startActionF() {
    if (auto root = scene_ ? scene_->appRoot() : nullptr) root->startActionF();
}
bool SceneServices::debugAccount() const {
    if (!scene_ || scene_->identity.username.empty()) return false;
    auto list = scene_->env().settings.getList("debugAccounts");
    return std::find(list.begin(), list.end(), scene_->identity.username) != list.end();
}
bool SceneServices::shopShown() const { return scene_ && shown(scene_->windows.shopWin); }
bool SceneServices::mainMenuShown() const { return scene_ && shown(scene_->windows.firstwin); }
bool SceneServices::firstEverRun() const { return scene_ && scene_->flags.firstEverRun; }
void SceneServices::quitApplication() {
    if (scene_) scene_->env().device.requestExit();
}
void SceneServices::stopAllSounds() { sounds().stopAll(); }
void SceneServices::stopResize() {
    if (auto root = scene_ ? scene_->appRoot() : nullptr) root->stopResize();
}
bool SceneServices::networkChangeDisconnect() const { return scene_ && scene_->flags.networkChangeDisconnect; }
bool SceneServices::tableConnected() const {
    return scene_ && scene_->connections.mnc && scene_->connections.mnc->connected();
}
void SceneServices::closeTableConnection() {
    if (scene_ && scene_->connections.mnc) scene_->connections.mnc->close();
}
bool SceneServices::textInputShown() const { return scene_ && shown(scene_->windows.textd); }
void SceneServices::closeTextInputNow() {
    DisplayObjectPtr t = scene_ ? scene_->windows.textd : nullptr;
    if (!t) return;
    // Its forced close sets its own counter; a mirror without one is simply removed.
    auto* named = dynamic_cast<platform::NamedMethods*>(t.get());
    if (!named || !named->invoke("forceremoveIt", Value::object({{"removeCounter", -2}}))) t->removeFromParent();
}
void SceneServices::openTextInput() {
    if (scene_) scene_->invoke("createTextDisplay", Value());
}
void SceneServices::uExitFrame() {
    if (scene_) scene_->invoke("uExitFrame", Value());
}
void SceneServices::cancelFirstStartCheck() {
    if (!scene_ || !scene_->checkIfEverythingOKAtFirstStartInt) return;
    scene_->env().timers.cancel(scene_->checkIfEverythingOKAtFirstStartInt);
    scene_->checkIfEverythingOKAtFirstStartInt = 0;
}

}  // namespace app
