// The main scene `scena`: the root's child that owns the client's session state (it is its
// SceneState), its connections, its windows and the window kit they are built with, and the
// services of the app frame (lifecycle and keys, sounds, tweens, window animations, loading
// overlay). A clip of two frames: the first frame script sets the defaults, loads the local
// store `tolvarinec2` (held in `shO`), fills the text table and starts the periodic checks; on
// the next frame the second frame script builds the table callback objects and the scene
// stays on its second frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/AppConfig.h"
#include "app/AppEnvironment.h"
#include "app/ClientLinks.h"
#include "app/SceneState.h"
#include "app/SceneWindows.h"
#include "app/windows/WindowKit.h"
#include "platform/NamedMethods.h"
#include "platform/Timers.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"
#include "platform/store/LocalStore.h"

namespace app {

class AppRoot;
class FrameTweens;
class Lifecycle;
class LoadingOverlay;
class SceneServices;
class SoundEffects;
class WindowAnimator;

class Scene : public platform::MovieClip, public platform::NamedMethods, public SceneState {
public:
    static constexpr const char* kStoreName = "tolvarinec2";
    static constexpr const char* kPasswordName = "pass2";

    Scene(AppEnvironment env, std::weak_ptr<AppRoot> root, const AppConfig& config);
    ~Scene() override;

    Connections connections;
    SceneWindows windows{*this};

    std::shared_ptr<platform::StoredObject> shO;
    std::string requestURL1;
    double nolangs = 0;
    double adTime = 0;  // whole seconds
    // The frame-rate display of the debug accounts (attached by the frame-rate counter).
    std::shared_ptr<platform::TextField> fps;
    int fpsFrames = 0;
    platform::TimerQueue::Id checkCallsToPHPInt = 0;
    platform::TimerQueue::Id checkIfEverythingOKAtFirstStartInt = 0;

    // Drawn layout. statInfo is the one-line status ("" clears it); debuger may be absent.
    platform::SpritePtr backUI, uexit, but_sound;
    std::shared_ptr<platform::TextField> statInfo;
    std::shared_ptr<platform::TextField> debuger;

    // The drawn layout (background, corner buttons); made once the scene is held by a shared pointer.
    void buildLayout();
    void firstFrame();
    void secondFrame();
    void onFrameActions();
    void showLoading();
    void hideLoading();
    // The layout step at the end of screen fitting: the corner buttons and the shown overlay.
    void reArrangeItems();
    void animateWindow(const platform::DisplayObjectPtr& window);
    void animateWindowGone(const platform::DisplayObjectPtr& window);
    void raiseExitButton();
    // The back button made visible (error paths and the screens that replace the menu).
    void showExitButton();
    // The advert moment (`adTimeAllowed` with true): the whole second of now.
    void markAdTime();
    // The sound settings popup of `but_sound`, with the debug switches of the debug accounts.
    void settingsFunc();
    // The settings button's speaker follows `sndAllow` (struck through while sound is off).
    void showSoundSwitch();
    // The debug frame-rate display.
    void fpsCounter();

    // Store writes: set, then flush at once; a failed flush is logged and the value stays in memory.
    void writeKey(const std::string& key, platform::Value value);
    bool flushStore();
    // Keeps the start-up reply record {dt, fromCache} in memory and in the store, the stored
    // copy without the password and the device key.
    void keepStartupReply(const platform::Value& record);
    // The password goes to the protected credential storage only.
    bool savePassword(const std::string& password);
    // The diagnostics log is started again: "#init@" and the time stamp.
    void initInfoReclama();
    bool isDebugAccount() const { return config_.isDebugAccount(identity.username); }

    std::shared_ptr<AppRoot> appRoot() const { return root_.lock(); }
    AppEnvironment& env() { return env_; }
    const AppConfig& config() const { return config_; }
    ClientLinks& links() { return links_; }
    WindowKit& kit() { return kit_; }
    SceneServices& services() { return *services_; }
    Lifecycle& lifecycle();
    SoundEffects& sounds();
    FrameTweens& tweens();
    WindowAnimator& windowAnimator();
    LoadingOverlay& loading();

    // The deferred queue's names: the back action and the steps of the window animations and
    // of the overlay's hide.
    bool invoke(std::string_view name, const platform::Value& args) override;

private:
    static const platform::MethodTable<Scene>& methods();
    void uExitFrameStep(const platform::Value&);
    void dropInStep(const platform::Value&);
    void slideOutStep(const platform::Value&);
    void hideLoadingStep(const platform::Value&);
    void setDefaults();
    void startPeriodicChecks();
    void listenToCornerButtons();

    AppEnvironment env_;
    std::weak_ptr<AppRoot> root_;
    const AppConfig& config_;
    ClientLinks links_;
    WindowKit kit_{*this};
    std::unique_ptr<SceneServices> services_;
    platform::ListenerId fpsListener_ = 0;
    bool secondFrameDone_ = false;
};

}  // namespace app
