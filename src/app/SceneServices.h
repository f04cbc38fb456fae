// The services of the app frame that the scene owns: the lifecycle and keys with the
// five-minute rule, the sound effects and vibration, the tween ring and its frame actions,
// the window drop-in and slide-out, the loading overlay, the debug frame-rate counter and the
// per-visit reset `cleanVars`. It is the lifecycle's view of the scene.
#pragma once

#include <memory>
#include <string>

#include "app/AppEnvironment.h"
#include "app/FpsCounter.h"
#include "app/FrameTweens.h"
#include "app/Lifecycle.h"
#include "app/SoundEffects.h"
#include "app/windows/LoadingOverlay.h"
#include "app/windows/WindowAnimator.h"

namespace app {

class Scene;

class SceneServices final : public LifecycleHost {
public:
    SceneServices(Scene& scene, const SoundPlayers& players);
    ~SceneServices() override;

    Lifecycle& lifecycle() { return lifecycle_; }
    SoundEffects& sounds() { return sounds_; }
    FrameTweens& tweens() { return tweens_; }
    WindowAnimator& animator() { return animator_; }
    LoadingOverlay& loading() { return loading_; }
    FpsCounter& fps() { return fps_; }

    // `cleanVars`: the reset of the per-visit state.
    void cleanVars();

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
    void queueStep(std::string_view method);

    Scene& scene_;
    bool spritePath_;
    Lifecycle lifecycle_;
    SoundEffects sounds_;
    FrameTweens tweens_;
    WindowAnimator animator_;
    LoadingOverlay loading_;
    FpsCounter fps_;
};

}  // namespace app
