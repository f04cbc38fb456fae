// The scene's services of the app frame, plugged into the scene's hooks: the lifecycle and
// keys with the five-minute rule, the sound effects and vibration, the tween ring and its
// frame actions, the window drop-in and slide-out, the loading overlay, closing all windows
// and the per-visit reset `cleanVars`. install() fills the hooks; each service is made when
// the scene (or, for the overlay, the root's start-up) first asks for it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppHooks.h"
#include "app/CleanWindows.h"
#include "app/FrameTweens.h"
#include "app/Lifecycle.h"
#include "app/LoadingOverlay.h"
#include "app/SoundEffects.h"
#include "app/WindowAnimator.h"
#include "platform/media/SoundPlayer.h"
#include "platform/media/SpritePlayer.h"

namespace app {

class Scene;

class SceneServices : public LifecycleHost {
public:
    struct Players {
        platform::SpritePlayer* sprite = nullptr;  // the sprite path only
        platform::SoundPlayer* files = nullptr;    // the file path
        std::string assetDir;                      // where the shipped "asset/..." files lie
    };
    // What later parts plug in: the advert object's hooks.
    struct Links {
        std::function<void()> advertActivated, advertDeactivated;
    };

    // Fills the scene's hooks and returns the services they share.
    static std::shared_ptr<SceneServices> install(AppHooks& hooks, Players players);
    ~SceneServices() override;

    Links links;

    Lifecycle& lifecycle();
    SoundEffects& sounds();
    FrameTweens& tweens();
    WindowAnimator& windows() { return animator_; }
    LoadingOverlay& loading();

    void animateWindow(const platform::DisplayObjectPtr& w) { animator_.animateWindow(w); }
    void animateWindowGone(const platform::DisplayObjectPtr& w) { animator_.animateWindowGone(w); }
    void cleanWindows();
    void cleanVars();
    // The opening convention of the windows: the shown instance of the field goes, the new
    // window is attached and laid out, drops in when asked, and the back button stays on top.
    void openWindow(platform::DisplayObjectPtr& field, const platform::DisplayObjectPtr& window, bool dropIn);
    // The 23 window fields in closing order.
    std::vector<WindowEntry> windowEntries();

    bool android() const { return android_; }
    Scene* scene() const { return scene_; }

    // LifecycleHost.
    void advertActivated() override;
    void advertDeactivated() override;
    std::string statusLine() const override;
    void setStatusLine(const std::string& text) override;
    bool gotData() const override;
    void setNextStep(const std::string& step) override;
    void startActionSoon(int ms) override;
    void startActionF() override;
    bool debugAccount() const override;
    bool shopShown() const override;
    bool mainMenuShown() const override;
    bool firstEverRun() const override;
    void quitApplication() override;
    void stopAllSounds() override;
    void stopResize() override;
    bool networkChangeDisconnect() const override;
    bool tableConnected() const override;
    void closeTableConnection() override;
    bool textInputShown() const override;
    void closeTextInputNow() override;
    void openTextInput() override;
    void uExitFrame() override;
    void cancelFirstStartCheck() override;

private:
    explicit SceneServices(Players players);
    void bind(Scene& scene);
    void queueStep(std::string_view method);
    bool shown(const platform::DisplayObjectPtr& w) const;
    ScreenOffsets screen() const;

    Players players_;
    Scene* scene_ = nullptr;
    bool android_ = false;
    WindowAnimator animator_;
    std::unique_ptr<Lifecycle> lifecycle_;
    std::unique_ptr<SoundEffects> sounds_;
    std::unique_ptr<FrameTweens> tweens_;
    std::unique_ptr<LoadingOverlay> loading_;
    platform::ListenerId frameListener_ = 0;
};

}  // namespace app
