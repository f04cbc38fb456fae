// The main scene `scena`: the root's child that holds the client's shared state (grouped by
// concern in SceneState.h) and is the parent of every window. A clip of two frames: the first
// frame script sets the defaults, loads the local store `tolvarinec2` (held in `shO`), fills
// the text table and starts the periodic checks; on the next frame the second frame script
// builds the table callback objects and the scene stays on its second frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/AppEnvironment.h"
#include "app/AppHooks.h"
#include "app/SceneState.h"
#include "platform/NamedMethods.h"
#include "platform/Timers.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"
#include "platform/store/LocalStore.h"

namespace app {

class AppRoot;

class Scene : public platform::MovieClip, public platform::NamedMethods, public SceneState {
public:
    static constexpr const char* kStoreName = "tolvarinec2";
    static constexpr const char* kPasswordName = "pass2";

    Scene(AppEnvironment env, SceneHooks hooks, std::weak_ptr<AppRoot> root);
    ~Scene() override;

    Connections connections;
    Windows windows;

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
    void reArrangeItems();
    void animateWindow(const platform::DisplayObjectPtr& window);
    void animateWindowGone(const platform::DisplayObjectPtr& window);
    void remotingStatus(const platform::Value& event);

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

    std::shared_ptr<AppRoot> appRoot() const { return root_.lock(); }
    AppEnvironment& env() { return env_; }
    SceneHooks& hooks() { return hooks_; }

    bool invoke(std::string_view name, const platform::Value& args) override;

private:

    AppEnvironment env_;
    SceneHooks hooks_;
    std::weak_ptr<AppRoot> root_;
    platform::DisplayObjectPtr standInLoading_;
    bool secondFrameDone_ = false;
};

}  // namespace app
