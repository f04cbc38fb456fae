#include "app/Scene.h"

#include <random>

#include "app/AppRoot.h"
#include "app/NamedCall.h"
#include "app/ScreenFit.h"
#include "app/SceneStore.h"
#include "platform/Log.h"

namespace app {

namespace {

const platform::MethodTable<Scene>& sceneMethods() {
    static const platform::MethodTable<Scene> table(
        "scena", {
                     {"remotingStatus", &Scene::remotingStatus},
                 });
    return table;
}

platform::SpritePtr drawnBox(const std::string& name, double x, double y, double w, double h, std::uint32_t rgb) {
    auto box = std::make_shared<platform::Sprite>();
    box->setName(name);
    box->graphics().beginFill(rgb);
    box->graphics().drawRect(0, 0, w, h);
    box->graphics().endFill();
    box->setPosition(x, y);
    return box;
}

}  // namespace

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

Scene::Scene(AppEnvironment env, SceneHooks hooks, std::weak_ptr<AppRoot> root)
    : env_(std::move(env)), hooks_(std::move(hooks)), root_(std::move(root)) {
    setName("scena");
    addFrame();
    addFrame();
}

Scene::~Scene() {
    if (checkCallsToPHPInt) env_.timers.cancel(checkCallsToPHPInt);
    if (checkIfEverythingOKAtFirstStartInt) env_.timers.cancel(checkIfEverythingOKAtFirstStartInt);
}

void Scene::buildLayout() {
    if (backUI) return;
    // Stand-ins for the drawn layout until the windows are built in code.
    backUI = drawnBox("backUI", 0, 0, kDesignWidth, kDesignHeight, 0x0b3d2e);
    // The back button in the top-left corner, the settings button in the top-right one.
    uexit = drawnBox("uexit", 10, 10, 48, 48, 0x553333);
    but_sound = drawnBox("but_sound", kDesignWidth - 58, 10, 48, 48, 0x335544);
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
    addChild(backUI);
    addChild(statInfo);
    addChild(but_sound);
    addChild(uexit);
}

void Scene::firstFrame() {
    // 1. The remoting connection; its events go to remotingStatus.
    if (hooks_.makeRemoting) connections.rs = hooks_.makeRemoting(*this);

    // 2. Defaults (the field groups start with them), the unconnected connections, the
    // emoticons and the start-up request address.
    if (hooks_.makeLobbyConnection) connections.nc = hooks_.makeLobbyConnection(*this);
    if (hooks_.makeTableConnection) connections.mnc = hooks_.makeTableConnection(*this);
    lists.emoticons = emoticonCodes();
    auto root = appRoot();
    std::string servicesHost = root ? root->config().servicesHost : env_.settings.get("servicesHost");
    requestURL1 = "https://" + servicesHost + "/gatewaypoker.php?rand=";

    // 3. The local store.
    shO = env_.store.open(kStoreName);
    scene_store::load(*this);

    // 4. Texts and the per-run values.
    lists.langs.assign(kLangCount, std::string());
    balances.credits = 0.1;
    nolangs = 0;
    flags.cancelAnyReconnect = true;
    table.tourId = -1;
    table.userNcType = "2";
    {
        std::random_device device;
        std::uniform_int_distribution<int> draw(0, 100000);
        table.tourNcIdent = draw(device);
    }

    // 5. Launch parameters; they are written into HTML later, so only whole hours pass.
    auto param = [&](const char* name) {
        auto it = env_.launchParameters.find(name);
        return it == env_.launchParameters.end() ? 0 : scene_store::wholeHour(it->second);
    };
    table.oradestart = param("oradestart");
    table.oradeinchidere = param("oradeinchidere");

    // 6. From now on the deferred-call queue runs.
    flags.activeWindow = true;

    // 7.-9. Lifecycle listeners, sound, tweens.
    if (hooks_.registerLifecycle) hooks_.registerLifecycle(*this);
    if (hooks_.initu) hooks_.initu(*this);
    if (hooks_.makeTweens) hooks_.makeTweens(*this);
    addEventListener(platform::events::kEnterFrame, [this](platform::Event&) {
        if (!secondFrameDone_) runContained("second frame script", [this] { secondFrame(); });
        onFrameActions();
    });

    // 10. The advert moment.
    adTime = static_cast<double>(static_cast<long long>(env_.clock.epochMs() / 1000));

    // 11. The service-call queue retry and the first-start check.
    checkCallsToPHPInt = env_.timers.repeat(5000, [this] {
        if (hooks_.checkCallsToPHP) runContained("checkCallsToPHP", [this] { hooks_.checkCallsToPHP(*this); });
    });
    checkIfEverythingOKAtFirstStartInt = env_.timers.repeat(5000, [this] {
        if (hooks_.checkIfEverythingOKAtFirstStart)
            runContained("checkIfEverythingOKAtFirstStart", [this] { hooks_.checkIfEverythingOKAtFirstStart(*this); });
    });

    // 12. The corner buttons.
    uexit->addEventListener(platform::events::kClick, [this](platform::Event& e) {
        if (hooks_.uexitFunc) runContained("uexitFunc", [&] { hooks_.uexitFunc(*this, e); });
    });
    but_sound->addEventListener(platform::events::kClick, [this](platform::Event& e) {
        if (hooks_.settingsFunc) runContained("settingsFunc", [&] { hooks_.settingsFunc(*this, e); });
    });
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

    // 13. The room-lobby state.
    if (hooks_.clearRoomLobby) hooks_.clearRoomLobby(*this);
}

void Scene::secondFrame() {
    secondFrameDone_ = true;
    if (hooks_.buildTableCallbacks) hooks_.buildTableCallbacks(*this);
    gotoAndStop(2);
}

void Scene::onFrameActions() {
    if (hooks_.onFrameActions) runContained("onFrameActions", [this] { hooks_.onFrameActions(*this); });
}

void Scene::showLoading() {
    if (hooks_.showLoading) {
        hooks_.showLoading(*this);
        return;
    }
    // A plain overlay that catches every tap stands in for the loading window.
    if (!windows.loading || windows.loading->parentRaw() != this) {
        auto overlay = drawnBox("loading", 0, 0, kDesignWidth, kDesignHeight, 0x000000);
        overlay->setAlpha(0.5);
        windows.loading = overlay;
        addChild(overlay);
    }
    windows.loading->setVisible(true);
    setChildIndex(windows.loading, numChildren() - 1);
    setChildIndex(uexit, numChildren() - 1);
}

void Scene::hideLoading() {
    if (hooks_.hideLoading) {
        hooks_.hideLoading(*this);
        return;
    }
    if (windows.loading && windows.loading->parentRaw() == this) removeChild(windows.loading);
    windows.loading.reset();
}

void Scene::animateWindow(const platform::DisplayObjectPtr& window) {
    if (hooks_.animateWindow && window) hooks_.animateWindow(*this, window);
}

void Scene::animateWindowGone(const platform::DisplayObjectPtr& window) {
    if (!window) return;
    if (hooks_.animateWindowGone) hooks_.animateWindowGone(*this, window);
    else window->removeFromParent();
}

void Scene::reArrangeItems() {
    if (hooks_.reArrangeItems) hooks_.reArrangeItems(*this);
}

void Scene::remotingStatus(const platform::Value& event) {
    if (hooks_.remotingStatus) hooks_.remotingStatus(*this, event);
}

bool Scene::flushStore() {
    if (!shO) return false;
    auto result = shO->flush();
    if (!result) platform::log::warning("app", std::string("local store flush failed: ") + result.error);
    return result.ok;
}

void Scene::writeKey(const std::string& key, platform::Value value) {
    if (!shO) return;
    shO->data.set(key, std::move(value));
    flushStore();
}

void Scene::keepStartupReply(const platform::Value& record) {
    lists.lastReplyFromHandler1 = record;
    writeKey("lastReplyFromHandler2", scene_store::withoutSecrets(record));
}

bool Scene::savePassword(const std::string& password) {
    platform::log::registerSecret(password);
    identity.pass2 = password;
    auto result = env_.credentials.save(kPasswordName, password);
    if (!result.ok()) platform::log::warning("app", "password not saved: " + result.error);
    return result.ok();
}

void Scene::initInfoReclama() { writeKey("infoReclama", "#init@" + scene_store::diagnosticsTimeStamp(env_.clock.epochMs())); }

bool Scene::invoke(std::string_view name, const platform::Value& args) {
    if (sceneMethods().tryInvoke(*this, name, args)) return true;
    auto it = hooks_.methods.find(std::string(name));
    if (it != hooks_.methods.end()) {
        it->second(*this, args);
        return true;
    }
    platform::reportUnknownMethod(sceneMethods().className(), name);
    return false;
}

}  // namespace app
