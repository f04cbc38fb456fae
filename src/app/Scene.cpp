/*
 * Runs the scene from its layout through its first two frame scripts, then serves as the meeting
 * point of the services, the local store and the queued steps. The layout must be built before the
 * first-frame script, which attaches listeners to the corner buttons without checking them for
 * null. Steps queued by name come back through invoke(), which finds them in one static table and
 * passes them on to the animator, the loading overlay or the back action. Frame events drive the
 * animations and tweens, and two repeating timers do the periodic checks.
 */
#include "app/Scene.h"

#include <random>

#include "app/AppRoot.h"
#include "app/NamedCall.h"
#include "app/SceneServices.h"
#include "app/SceneStore.h"
#include "app/ScreenFit.h"
#include "app/back/BackNavigation.h"
#include "app/ui/Button.h"
#include "app/ui/Panel.h"
#include "platform/Log.h"

namespace app {

// Maps the names used by the deferred-call queue to member functions. A new queued step needs an
// entry here, under exactly the name it is queued with.
const platform::MethodTable<Scene>& Scene::methods() {
    static const platform::MethodTable<Scene> table(
        "scena", {
                     {"uExitFrame", &Scene::uExitFrameStep},
                     {WindowAnimator::kDropInStep, &Scene::dropInStep},
                     {WindowAnimator::kSlideOutStep, &Scene::slideOutStep},
                     {LoadingOverlay::kHideStep, &Scene::hideLoadingStep},
                 });
    return table;
}

namespace {

platform::SpritePtr drawnBox(const std::string& name, double x, double y, double w, double h, std::uint32_t rgb) {
    auto box = ui::makeArea(w, h, rgb);
    box->setName(name);
    box->setPosition(x, y);
    return box;
}

platform::SpritePtr cornerButton(const std::string& name, ui::Icon icon, double x) {
    auto button = ui::IconButton::create(icon, 48);
    button->setName(name);
    button->setPosition(x, 10);
    return button;
}

}  // namespace

// An index outside the list gives an empty text. That text is static because the function returns
// a reference, which must outlive the call.
const std::string& Lists::lang(int i) const {
    static const std::string none;
    return i >= 0 && i < static_cast<int>(langs.size()) ? langs[static_cast<std::size_t>(i)] : none;
}

const std::vector<std::string>& emoticonCodes() {
    static const std::vector<std::string> codes = {":)",   ":))",  ":(",  ":((",    ":|",    ":star",    ":*",
                                                   ":p",   ":D",   ":cool", ":zip", ">:(",   "x:|",      ">:x",
                                                   ":$",   ":fish", ":up", ":down", ":clap", ":strong1", ":strong2"};
    return codes;
}

// The parameter env has been moved from by the time the body runs, so the services take the sounds
// from the member env_. The frames are added here because secondFrame() later goes to frame 2.
Scene::Scene(AppEnvironment env, std::weak_ptr<AppRoot> root, const AppConfig& config)
    : env_(std::move(env)), root_(std::move(root)), config_(config) {
    setName("scena");
    addFrame();
    addFrame();
    services_ = std::make_unique<SceneServices>(*this, env_.sounds);
}

// The timer callbacks capture a bare this, so they must not outlive the scene. An id of 0 means
// the timer was never started.
Scene::~Scene() {
    if (checkCallsToPHPInt) env_.timers.cancel(checkCallsToPHPInt);
    if (checkIfEverythingOKAtFirstStartInt) env_.timers.cancel(checkIfEverythingOKAtFirstStartInt);
}

Lifecycle& Scene::lifecycle() { return services_->lifecycle(); }
SoundEffects& Scene::sounds() { return services_->sounds(); }
FrameTweens& Scene::tweens() { return services_->tweens(); }
WindowAnimator& Scene::windowAnimator() { return services_->animator(); }
LoadingOverlay& Scene::loading() { return services_->loading(); }

void Scene::buildLayout() {
    // A second call would replace the buttons and lose the listeners attached to them, so the
    // layout is built once.
    if (backUI) return;
    backUI = drawnBox("backUI", 0, 0, kDesignWidth, kDesignHeight, 0x0b3d2e);
    // The back button in the top-left corner, the settings button in the top-right one; the
    // settings button's speaker shows whether sound is on.
    uexit = cornerButton("uexit", ui::Icon::Back, 10);
    // 58 is the button's 48 plus a margin of 10, matching the back button's 10 on the left.
    but_sound = cornerButton("but_sound", ui::Icon::SoundOn, kDesignWidth - 58);
    statInfo = std::make_shared<platform::TextField>();
    statInfo->setName("statInfo");
    platform::TextFormat format;
    format.size = 14;
    format.color = 0xFFFFFF;
    statInfo->setDefaultTextFormat(format);
    statInfo->setSelectable(false);
    statInfo->setMouseEnabled(false);
    statInfo->setPosition(70, 20);
    statInfo->setWidth(kDesignWidth - 140);
    statInfo->setHeight(24);
    // The order of adding is the stacking order: the background goes first, or it would cover the
    // rest.
    addChild(backUI);
    addChild(statInfo);
    addChild(but_sound);
    addChild(uexit);
}

void Scene::firstFrame() {
    // The window animations queue one step a frame under the scene (after the root's pass).
    addEventListener(platform::events::kEnterFrame, [this](platform::Event&) { windowAnimator().onFrame(); });
    // Runs ahead of the remaining start-up, so that the store is open and the flags are set when
    // the lifecycle and the sounds begin.
    setDefaults();
    // From now on the deferred-call queue runs.
    flags.activeWindow = true;
    if (platform::Stage* stage = this->stage()) lifecycle().start(*stage, *this);
    else platform::log::warning("scene", "lifecycle listeners need the scene on the stage");
    env_.device.setNetworkChangeHandler([this] { lifecycle().onNetworkChange(); });
    sounds().initu();
    showSoundSwitch();
    // The one-time script shares this listener with the per-frame work, and runs before the tweens
    // on the first frame event it receives.
    addEventListener(platform::events::kEnterFrame, [this](platform::Event&) {
        if (!secondFrameDone_) runContained("second frame script", [this] { secondFrame(); });
        onFrameActions();
    });
    // Whole seconds, with the fraction cut off: 1500 ms becomes 1.
    adTime = static_cast<double>(static_cast<long long>(env_.clock.epochMs() / 1000));
    startPeriodicChecks();
    listenToCornerButtons();
}

// The defaults (the state groups start with them), the emoticons, the start-up address, the
// local store, the texts and the values of this run.
void Scene::setDefaults() {
    lists.emoticons = emoticonCodes();
    requestURL1 = "https://" + config_.servicesHost + "/gatewaypoker.php?rand=";
    shO = env_.store.open(kStoreName);
    // Whatever is assigned after this call replaces a loaded value in the same field, so moving
    // the call down would change the starting state.
    scene_store::load(*this);
    lists.langs.assign(kLangCount, std::string());
    balances.credits = kCreditsNotLoaded;
    nolangs = 0;
    flags.cancelAnyReconnect = true;
    table.tourId = -1;
    table.userNcType = "2";
    std::random_device device;
    table.tourNcIdent = std::uniform_int_distribution<int>(0, 100000)(device);
    // Launch parameters; they are written into HTML later, so only whole hours pass.
    auto param = [&](const char* name) {
        // A parameter that was not given counts as hour 0.
        auto it = env_.launchParameters.find(name);
        return it == env_.launchParameters.end() ? 0 : scene_store::wholeHour(it->second);
    };
    table.oradestart = param("oradestart");
    table.oradeinchidere = param("oradeinchidere");
}

// The service-call queue retry and the first-start check, every 5000 ms.
void Scene::startPeriodicChecks() {
    checkCallsToPHPInt = env_.timers.repeat(5000, [this] {
        runContained("checkCallsToPHP", [this] { links_.callQueue().checkCallsToPHP(); });
    });
    checkIfEverythingOKAtFirstStartInt = env_.timers.repeat(5000, [this] {
        runContained("checkIfEverythingOKAtFirstStart", [this] { lifecycle().checkIfEverythingOKAtFirstStart(); });
    });
}

// The back button acts on the next queue run; the settings button opens its popup at once.
void Scene::listenToCornerButtons() {
    // The click only queues a name; the queue later calls uExitFrameStep() through invoke(). The
    // root is held weakly, so a click after it has gone does nothing.
    uexit->addEventListener(platform::events::kClick, [this](platform::Event&) {
        if (auto root = appRoot()) root->addthread(self(), "uExitFrame");
    });
    but_sound->addEventListener(platform::events::kClick, [this](platform::Event&) {
        runContained("settingsFunc", [this] { settingsFunc(); });
    });
    // The field is only prepared here; it joins the display list when fpsCounter() is called.
    fps = std::make_shared<platform::TextField>();
    fps->setName("fps");
    platform::TextFormat fpsFormat;
    fpsFormat.font = "Arial";
    fpsFormat.size = 15;
    fpsFormat.bold = true;
    fpsFormat.color = 0xFFFFFF;
    fps->setDefaultTextFormat(fpsFormat);
    fps->setMouseEnabled(false);
    fpsFrames = 0;
}

void Scene::secondFrame() {
    // Set before the work, so that a failure in the script is not repeated on every following
    // frame.
    secondFrameDone_ = true;
    links_.table().buildTableCallbacks();
    gotoAndStop(2);
}

void Scene::onFrameActions() {
    runContained("onFrameActions", [this] { tweens().onFrameActions(); });
}

void Scene::showLoading() { loading().showLoading(); }
void Scene::hideLoading() { loading().hideLoading(); }

void Scene::animateWindow(const platform::DisplayObjectPtr& window) {
    if (window) windowAnimator().animateWindow(window);
}

void Scene::animateWindowGone(const platform::DisplayObjectPtr& window) {
    if (!window) return;
    // A slide-out wins over a slide-in still running: the two would pull the window both ways.
    tweens().stop(*window);
    windowAnimator().animateWindowGone(window);
}

void Scene::raiseExitButton() {
    // Only a direct child can be reordered, hence the parent test. The last index is the topmost
    // place.
    if (uexit && uexit->parentRaw() == this) setChildIndex(uexit, numChildren() - 1);
}

void Scene::showExitButton() {
    if (!uexit) return;
    uexit->setVisible(true);
    raiseExitButton();
}

void Scene::markAdTime() { adTime = static_cast<double>(static_cast<long long>(env_.clock.epochMs() / 1000)); }

// The offsets are added to the present positions, not to the design ones, so a second call with
// the same offsets moves the buttons again. With offSetX 30, the back button goes from x 10 to -20
// and the settings button moves 30 to the right.
void Scene::reArrangeItems() {
    // The corner buttons keep to the screen's corners.
    ScreenOffsets fit = kit_.screen();
    if (uexit) uexit->setPosition(uexit->x() - fit.offSetX, uexit->y() - fit.offSetY);
    if (but_sound) but_sound->setPosition(but_sound->x() + fit.offSetX, but_sound->y() - fit.offSetY);
    loading().reArrangeItems();
}

void Scene::showSoundSwitch() {
    // The cast gives null before the layout exists, and the call then does nothing.
    if (auto button = std::dynamic_pointer_cast<ui::IconButton>(but_sound))
        button->showIcon(flags.sndAllow ? ui::Icon::SoundOn : ui::Icon::SoundOff);
}

// The popup opens for everyone; the frame counter and the closing of the two connections are
// reached by debug accounts alone.
void Scene::settingsFunc() {
    SetariWindow::open(kit_);
    // Debug switches, only for the accounts the settings name (none by default).
    if (!isDebugAccount()) return;
    fpsCounter();
    for (auto* c : {connections.tournc.get(), connections.mnc.get()})
        if (c) c->close();
}

void Scene::fpsCounter() {
    if (!fps) return;
    services_->fps().start(env_.clock.nowMs());
    fps->setX(200);
    addChild(fps);
    // Calling again restarts the counting but must not add a second listener, which would count
    // each frame twice.
    if (fpsListener_) return;
    fpsListener_ = addEventListener(platform::events::kEnterFrame, [this](platform::Event&) {
        if (auto text = services_->fps().onFrame(env_.clock.nowMs())) fps->setText(*text);
    });
}

// False means there is no open store or the flush failed; a warning is logged only for a failure
// not yet logged.
bool Scene::flushStore() {
    if (!shO) return false;
    auto result = shO->flush();
    if (result.failedUnlogged()) platform::log::warning("app", std::string("local store flush failed: ") + result.error);
    return result.ok;
}

// Each write is flushed at once, and the flush result is dropped. Without an open store the value
// is discarded.
void Scene::writeKey(const std::string& key, platform::Value value) {
    if (!shO) return;
    shO->data.set(key, std::move(value));
    flushStore();
}

// The full record stays in memory, while the store receives only what withoutSecrets() returns.
void Scene::keepStartupReply(const platform::Value& record) {
    lists.lastReplyFromHandler1 = record;
    writeKey("lastReplyFromHandler2", scene_store::withoutSecrets(record));
}

bool Scene::savePassword(const std::string& password) {
    // Registered before anything else, so the secret is already known to the log when the warning
    // below is written.
    platform::log::registerSecret(password);
    // Set even if saving fails, so this run can go on with the password; the return value tells
    // whether it was stored.
    identity.pass2 = password;
    auto result = env_.credentials.save(kPasswordName, password);
    if (!result.ok()) platform::log::warning("app", "password not saved: " + result.error);
    return result.ok();
}

void Scene::initInfoReclama() { writeKey("infoReclama", "#init@" + scene_store::diagnosticsTimeStamp(env_.clock.epochMs())); }

// The method table fixes the signature of these steps, so they take an argument they ignore. The
// call goes to the free function of the navigation code.
void Scene::uExitFrameStep(const platform::Value&) { uExitFrame(*this); }
void Scene::dropInStep(const platform::Value&) { windowAnimator().animateWindowFrame(); }
void Scene::slideOutStep(const platform::Value&) { windowAnimator().animateWindowGoneFrame(); }
void Scene::hideLoadingStep(const platform::Value&) { loading().hideLoadingFrame(); }

// The way in for calls made by name, with the table's own result handed back to the caller.
bool Scene::invoke(std::string_view name, const platform::Value& args) {
    return methods().invoke(*this, name, args);
}

}  // namespace app
