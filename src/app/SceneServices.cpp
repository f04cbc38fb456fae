/*
 * Wires the frame services to one scene and answers the lifecycle's callbacks from that scene's
 * flags, windows and connections as they stand at the moment of the call; only the sprite choice
 * is kept. Deferred work goes through the root: animation steps are queued there by name and come
 * back through the scene's `invoke`. The scene holds the root weakly, so the calls here that lock
 * it do nothing once it is gone.
 */
#include "app/SceneServices.h"

#include "app/AdvertObject.h"
#include "app/AppRoot.h"
#include "app/Scene.h"
#include "app/back/BackNavigation.h"

namespace app {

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

platform::SoundPlayer& filesOr(platform::SoundPlayer* files) {
    static SilentSoundPlayer silent;
    return files ? *files : silent;
}

}  // namespace

// Members are built in the header's order, not this list's: `spritePath_` must stay declared
// before `lifecycle_`, `sounds_` and `tweens_`, which read it. `lifecycle_` receives `*this` while
// the later members do not exist yet, so its constructor must not call back into the host.
SceneServices::SceneServices(Scene& scene, const SoundPlayers& players)
    : scene_(scene),
      spritePath_(SoundEffects::usesSprite(scene.env().device.deviceMaker())),
      lifecycle_(*this, scene.env().clock, scene.env().timers, scene.flags.activeWindow, spritePath_),
      sounds_(SoundEffects::Services{players.sprite, filesOr(players.files), scene.env().vibrator, scene.env().timers},
              spritePath_, SoundEffects::spriteAddress(scene.env().settings.get("mediaHost")), players.assetDir,
              [&scene] {
                  // Built anew at each call, so a switched setting counts from the next sound on.
                  return SoundEffects::Flags{scene.flags.activeWindow, scene.flags.vibrateAllow, scene.flags.sunetClick};
              }),
      tweens_(FrameTweens::Options{
          .android = spritePath_,
          .soundAllowed = [&scene] { return scene.flags.sndAllow; },
          .playClick = [this] { sounds_.playSound1(); },
      }),
      animator_([this](std::string_view m) { queueStep(m); }),
      loading_(scene.kit(), scene.windows.loading, scene.flags.firstEverRun) {}

SceneServices::~SceneServices() = default;

void SceneServices::queueStep(std::string_view method) {
    // The view is copied into a string because the queued call may outlive the text it points to.
    if (auto root = scene_.appRoot()) root->addthread(scene_.self(), std::string(method));
}

void SceneServices::cleanVars() {
    Scene& s = scene_;
    s.env().device.setKeepAwake(false);
    s.flags.thisisTournament = false;
    if (auto& table = s.connections.mnc) table->stopTimers();
    s.flags.justSendStartAction = false;
    // Raised before the connections below are closed, so code that runs during a close already
    // sees it.
    s.flags.cancelAnyReconnect = true;
    s.flags.tryingTournamentConnection = false;
    s.flags.okfornext = true;
    if (s.windows.wn.shown()) s.windows.wn->setVisible(false);
    s.flags.disconnected = false;
    // Back to the default of 30 seconds for the own turn; the 35 seconds for other players are not
    // touched here.
    s.table.betting.originalTimeLimit = 30;
    s.table.tryingtoreconect = 0;
    s.table.betting.suntInJoc = false;
    s.flags.aruncatAfara = false;
    // The tournament connection stays open.
    if (tableConnected()) closeTableConnection();
    if (auto& lobby = s.connections.nc; lobby && lobby->connected()) lobby->close();
}

// --- LifecycleHost --------------------------------------------------------------------

void SceneServices::advertActivated() {
    if (auto* advert = scene_.kit().advert()) advert->activated();
}
void SceneServices::advertDeactivated() {
    if (auto* advert = scene_.kit().advert()) advert->deactivated();
}
// Without a status field the answer is the empty text, the same as a cleared line.
std::string SceneServices::statusLine() const { return scene_.statInfo ? scene_.statInfo->text() : std::string(); }
void SceneServices::setStatusLine(const std::string& text) { scene_.kit().setStatusLine(text); }
bool SceneServices::gotData() const { return scene_.flags.GOTDATA; }
void SceneServices::setNextStep(const std::string& step) { scene_.navigation.NEXT_STEP = step; }
void SceneServices::startActionSoon(int ms) {
    if (auto root = scene_.appRoot()) root->startActionSoon(ms);
}
void SceneServices::startActionF() {
    if (auto root = scene_.appRoot()) root->startActionF();
}
bool SceneServices::debugAccount() const { return scene_.isDebugAccount(); }
bool SceneServices::shopShown() const { return scene_.windows.table.shown(WindowRole::Shop); }
bool SceneServices::mainMenuShown() const { return scene_.windows.table.shown(WindowRole::MainMenu); }
bool SceneServices::firstEverRun() const { return scene_.flags.firstEverRun; }
void SceneServices::quitApplication() { scene_.env().device.requestExit(); }
void SceneServices::stopAllSounds() { sounds_.stopAll(); }
void SceneServices::stopResize() {
    if (auto root = scene_.appRoot()) root->stopResize();
}
bool SceneServices::networkChangeDisconnect() const { return scene_.flags.networkChangeDisconnect; }
bool SceneServices::tableConnected() const {
    return scene_.connections.mnc && scene_.connections.mnc->connected();
}
void SceneServices::closeTableConnection() {
    if (scene_.connections.mnc) scene_.connections.mnc->close();
}
bool SceneServices::textInputShown() const { return scene_.windows.textd.shown(); }
void SceneServices::closeTextInputNow() {
    if (textInputShown()) scene_.windows.textd->closeNow();
}
void SceneServices::openTextInput() { TextDisplay::open(scene_.kit()); }
// The qualifier is needed: a plain `uExitFrame` would find this member, which takes no argument.
void SceneServices::uExitFrame() { app::uExitFrame(scene_); }
void SceneServices::cancelFirstStartCheck() {
    // An id of 0 means no check is pending. Clearing it after the cancel makes a second call
    // harmless.
    if (!scene_.checkIfEverythingOKAtFirstStartInt) return;
    scene_.env().timers.cancel(scene_.checkIfEverythingOKAtFirstStartInt);
    scene_.checkIfEverythingOKAtFirstStartInt = 0;
}

}  // namespace app
