// `appRoot`: the root of the client's display tree on the stage. It holds the start-up
// configuration, the screen-fitting state and the start-action state, owns the two deferred
// queues (`threads`, run at most 9 calls a frame while the scene is on the stage and in the
// foreground; `intervals`, counted down by a 100 ms tick that runs also in the background),
// and has the children `backUI`, `scena`, `lll`, `timer`, `pC` and `mouseEvent`. The advert
// object `lll` and the push object `pC` come from the online services; without them plain
// stand-ins take their places.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "app/AppConfig.h"
#include "app/AppEnvironment.h"
#include "app/DeferredQueue.h"
#include "app/RootState.h"
#include "platform/Timers.h"
#include "platform/display/DisplayObjectContainer.h"

namespace app {

class AdvertObject;
class MouseEventClass;
class Scene;
class Timers;

class AppRoot : public platform::Sprite {
public:
    static constexpr int kStartActionMs = 3000;
    static constexpr int kStartActionAfterResizeMs = 800;

    // Attach the root to the stage, then call start().
    static std::shared_ptr<AppRoot> create(AppEnvironment env);
    ~AppRoot() override;

    // The advert object, attached at once (its set-up needs the queues); the push object,
    // attached by the start-up. Both before start().
    void setAdvertObject(std::shared_ptr<AdvertObject> advert);
    void setPushObject(platform::DisplayObjectPtr push) { pC = std::move(push); }

    // The root start-up, then the scene's first frame script.
    void start();

    // Deferred calls and intervals.
    void addthread(const platform::DisplayObjectPtr& target, std::string method, platform::Value params = {},
                   std::string tip = kOneTime, bool fromInterval = false) {
        queue_.addthread(target, std::move(method), std::move(params), std::move(tip), fromInterval);
    }
    void addthreadObj(const std::shared_ptr<platform::NamedMethods>& target, std::string method,
                      platform::Value params = {}, std::string tip = kOneTime) {
        queue_.addthreadObj(target, std::move(method), std::move(params), std::move(tip));
    }
    void removethread(const platform::DisplayObjectPtr& target, std::string_view method) {
        queue_.removethread(target, method);
    }
    void removethreadObj(const std::shared_ptr<platform::NamedMethods>& target, std::string_view method) {
        queue_.removethreadObj(target, method);
    }
    void addinterval(const platform::DisplayObjectPtr& target, std::string method, double periodMs,
                     platform::Value params = {}, std::string tip = kOneTime) {
        queue_.addinterval(target, std::move(method), periodMs, std::move(params), std::move(tip));
    }
    void removeinterval(const platform::DisplayObjectPtr& target, std::string_view method) {
        queue_.removeinterval(target, method);
    }
    const std::vector<std::shared_ptr<threadRecord>>& threads() const { return queue_.threads(); }
    const std::vector<intervalRecord>& intervals() const { return queue_.intervals(); }
    void handlethread();
    void handleinterval();
    // Called by the advert object after an interstitial was shown or closed; nothing to do.
    void doRefreshAfterAd() {}

    // Screen fitting.
    void ResizeStage();
    void stageResized();
    void stopResize();

    // Stops the start-action timer and arms it again, repeating with the period.
    void startActionSoon(int periodMs = kStartActionMs);
    void startActionF();

    const AppConfig& config() const { return config_; }
    AppEnvironment& env() { return env_; }
    DeferredQueue& queue() { return queue_; }
    std::shared_ptr<Scene> scena() const { return scena_; }
    std::shared_ptr<Timers> timer() const { return timer_; }

    ScreenFitting fitting;
    StartActionState startState;
    BillingState billing;
    StoreLinks storeLinks;
    platform::SpritePtr backUI;
    std::shared_ptr<AdvertObject> lll;
    platform::DisplayObjectPtr pC;
    std::shared_ptr<MouseEventClass> mouseEvent;
    platform::TimerQueue::Id interval = 0;  // the 100 ms tick

private:
    explicit AppRoot(AppEnvironment env);
    void alignToStage();
    // The steps of the start-up, in their order.
    void takeTheScreen();
    void rememberTheSceneLayout();
    void startFitting();
    void resetStartAction();
    void setUpBilling();
    void startMouseUpRegistry();
    void copyStoreLinks();

    AppEnvironment env_;
    AppConfig config_;
    DeferredQueue queue_;
    std::shared_ptr<Scene> scena_;
    std::shared_ptr<Timers> timer_;
    platform::Stage* resizeSource_ = nullptr;
    platform::ListenerId resizeListener_ = 0;
    bool started_ = false;
};

}  // namespace app
