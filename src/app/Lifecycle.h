// The application's lifecycle and keys: the foreground flag `activeWindow`, the five-minute
// rule in the background (the one-second exit check `exite`, the exit rule armed at the move
// to the background `killappInt`, and the gap test on return), the return with an error on
// the status line and no start-up data, the network change, the back key, and the first-start
// check. Time is whole seconds of the monotonic clock, which keeps running through a suspend.
// What it needs of the scene comes through LifecycleHost.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/Timers.h"
#include "platform/display/Event.h"
#include "platform/display/Stage.h"

namespace app {

class LifecycleHost {
public:
    virtual ~LifecycleHost() = default;
    // The advert object's activation and deactivation hooks.
    virtual void advertActivated() {}
    virtual void advertDeactivated() {}
    // The one-line status text `statInfo`.
    virtual std::string statusLine() const = 0;
    virtual void setStatusLine(const std::string& text) = 0;
    // `GOTDATA`: a good start-up reply is at hand.
    virtual bool gotData() const = 0;
    virtual void setNextStep(const std::string& step) = 0;
    // Re-arms the start action to fire after `ms`; runs it now.
    virtual void startActionSoon(int ms) = 0;
    virtual void startActionF() = 0;
    // The user name is one of the debug accounts.
    virtual bool debugAccount() const = 0;
    virtual bool shopShown() const = 0;
    virtual bool mainMenuShown() const = 0;
    virtual bool firstEverRun() const = 0;
    virtual void quitApplication() = 0;
    virtual void stopAllSounds() = 0;
    virtual void stopResize() = 0;
    // The table connection and the start-up reply switch that drops it on a network change.
    virtual bool networkChangeDisconnect() const { return false; }
    virtual bool tableConnected() const { return false; }
    virtual void closeTableConnection() {}
    // The text-input mirror `textd`.
    virtual bool textInputShown() const { return false; }
    virtual void closeTextInputNow() {}
    virtual void openTextInput() {}
    // The back navigation.
    virtual void uExitFrame() = 0;
    // The first-start check is over (when the scene runs its timer).
    virtual void cancelFirstStartCheck() {}
};

class Lifecycle {
public:
    static constexpr std::int64_t kBackgroundLimitSec = 300;
    static constexpr std::int64_t kExitCheckMs = 1000;
    static constexpr std::int64_t kFirstStartCheckMs = 5000;
    static constexpr int kReturnRetryMs = 300;

    // `activeWindow` is the scene's flag; `android` picks the device's key and sound rules.
    Lifecycle(LifecycleHost& host, const platform::Clock& clock, platform::TimerQueue& timers, bool& activeWindow,
              bool android);
    ~Lifecycle();
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

    // Registers the listeners (activate, deactivate and keys on the stage, keys also on the
    // scene) and starts the one-second exit check.
    void start(platform::Stage& stage, platform::DisplayObject& scene);
    // Runs the first-start check every 5000 ms (for a scene that keeps no timer of its own).
    void startFirstStartCheck();

    void onActivate();
    void onDeactivate();
    void onNetworkChange();
    void onKeyDown(platform::Event& e);
    void onKeyUp(platform::Event& e);
    void exite();
    void killApp();
    void checkIfEverythingOKAtFirstStart();

    std::int64_t curTimpInSec() const { return curTimpInSec_; }
    std::int64_t lastTimpInSec() const { return lastTimpInSec_; }
    bool killArmed() const { return killappInt_ != 0 && timers_.active(killappInt_); }
    bool firstStartCheckRunning() const { return firstStart_ != 0 && timers_.active(firstStart_); }

private:
    std::int64_t nowSec() const { return clock_.nowMs() / 1000; }
    bool overLimit() const { return lastTimpInSec_ != 0 && curTimpInSec_ > lastTimpInSec_ + kBackgroundLimitSec; }
    void cancel(platform::TimerQueue::Id& id);

    LifecycleHost& host_;
    const platform::Clock& clock_;
    platform::TimerQueue& timers_;
    bool& activeWindow_;
    bool android_;

    std::int64_t curTimpInSec_ = 0;
    std::int64_t lastTimpInSec_ = 0;  // 0: not yet seen in the foreground
    platform::TimerQueue::Id exitint_ = 0;
    platform::TimerQueue::Id killappInt_ = 0;
    platform::TimerQueue::Id firstStart_ = 0;  // checkIfEverythingOKAtFirstStartInt

    std::weak_ptr<platform::DisplayObject> scene_;
    // Held weakly: the stage or the scene may go first at the end of a run.
    std::vector<std::pair<std::weak_ptr<platform::DisplayObject>, platform::ListenerId>> listeners_;
};

}  // namespace app
