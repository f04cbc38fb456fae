// What every window is handed: the texts of the start-up reply, the screen offsets, the link
// opener, the drop-in and slide-out, the sounds, the deferred-call queue and the slot timers,
// the mouse-up registry, and the scene it opens on with its session state, its window table
// and the links to the parts above the app frame. One kit per scene (Scene::kit()); windows
// keep a reference to it for their life on the scene.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/AppConfig.h"
#include "app/ClientLinks.h"
#include "app/DeferredQueue.h"
#include "app/RootState.h"
#include "app/SceneState.h"
#include "app/windows/WindowTable.h"
#include "platform/Clock.h"
#include "platform/Value.h"

namespace app {

class AdvertObject;
class AppRoot;
class MouseEventClass;
class Scene;
class SoundEffects;
class Timers;

class WindowKit {
public:
    explicit WindowKit(Scene& scene) : scene_(scene) {}
    WindowKit(const WindowKit&) = delete;
    WindowKit& operator=(const WindowKit&) = delete;

    // The scene: the parent of windows, the owner of the session state and of the table.
    Scene& scene() const { return scene_; }
    SceneState& state() const;
    WindowTable& windows() const;
    ClientLinks& links() const;
    // The root: its configuration, its state groups, its advert object (null without one).
    AppRoot* root() const;
    const AppConfig& config() const;
    AdvertObject* advert() const;
    const platform::Clock& clock() const;
    // The device reports itself as Android (the notices' store page, the text-input mirror).
    bool android() const;

    const std::string& lang(int index) const;
    ScreenOffsets screen() const;
    // Opens an address through the platform's link opener; a refusal is logged.
    bool openLink(const std::string& url) const;
    // A link pressed inside a server text: https and http addresses only.
    void openServerLink(const std::string& url, std::string_view window) const;

    void dropIn(const platform::DisplayObjectPtr& window) const;
    void slideOut(const platform::DisplayObjectPtr& window) const;
    SoundEffects& sounds() const;

    // The root's deferred-call queue: a call of `target`'s named method on a coming frame.
    void addthread(const platform::DisplayObjectPtr& target, std::string method, platform::Value params = {},
                   std::string tip = kOneTime) const;
    void removethread(const platform::DisplayObjectPtr& target, std::string_view method) const;
    // The slot timers and the mouse-up registry of the root (null before its start-up).
    Timers* slots() const;
    MouseEventClass* mouseUp() const;

    // Runs the call once on the next frame (a tap is drawn before what it opens replaces it).
    void later(std::function<void()> call) const;

    void showLoading() const;
    void hideLoading() const;
    void setStatusLine(const std::string& text) const;
    // A local-store key, written and flushed.
    void writeKey(const std::string& key, platform::Value value) const;
    // The back button `uexit` above everything the scene shows; made visible as well.
    void raiseExitButton() const;
    void showExitButton() const;

    // The opening convention: a shown window of the slot goes, the new window takes the slot,
    // is attached to the scene and laid out, drops in when asked, and the back button stays
    // above it.
    template <class W>
    std::shared_ptr<W> open(WindowSlot<W>& slot, std::shared_ptr<W> window, bool dropIn) {
        slot.remove();
        slot.set(window);
        attach(*window, dropIn);
        return window;
    }

private:
    void attach(Window& window, bool dropIn) const;

    Scene& scene_;
};

}  // namespace app
