/*
 * Follows the application between foreground and background and ends it after too long a stay in
 * the background. The stage events set activeWindow_, while the repeating exite moves
 * lastTimpInSec_ forward in the foreground and leaves it standing otherwise, so the gap between
 * the two times measures the absence. Three routes lead to killApp: the one-shot armed by
 * onDeactivate, the tick of exite and the gap test in onActivate. The same listeners pass keys on
 * to the text input and the back navigation.
 */
#include "app/Lifecycle.h"

#include "platform/display/DisplayObjectContainer.h"

namespace app {

namespace events = platform::events;

Lifecycle::Lifecycle(LifecycleHost& host, const platform::Clock& clock, platform::TimerQueue& timers,
                     bool& activeWindow, bool android)
    : host_(host), clock_(clock), timers_(timers), activeWindow_(activeWindow), android_(android) {}

Lifecycle::~Lifecycle() {
    // The timer and listener callbacks capture this, so they have to go before the object does.
    cancel(exitint_);
    cancel(killappInt_);
    cancel(firstStart_);
    for (auto& [node, id] : listeners_)
        if (auto n = node.lock()) n->removeEventListener(id);
}

void Lifecycle::cancel(platform::TimerQueue::Id& id) {
    if (id) timers_.cancel(id);
    id = 0;
}

void Lifecycle::start(platform::Stage& stage, platform::DisplayObject& scene) {
    scene_ = scene.self();
    auto on = [this](platform::DisplayObject& node, const char* type, platform::EventListener l) {
        // The node is kept beside the listener id, because removal in the destructor needs both.
        listeners_.emplace_back(node.self(), node.addEventListener(type, std::move(l)));
    };
    on(stage, events::kActivate, [this](platform::Event&) { onActivate(); });
    on(stage, events::kDeactivate, [this](platform::Event&) { onDeactivate(); });
    // One run per press: a key that comes through the scene (a focused field in it) is
    // handled there; the stage's listener takes only the keys that do not.
    auto insideScene = [this](const platform::Event& e) {
        auto s = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(scene_.lock());
        return e.target && s && s->contains(e.target);
    };
    on(stage, events::kKeyDown, [this, insideScene](platform::Event& e) {
        if (!insideScene(e)) onKeyDown(e);
    });
    on(stage, events::kKeyUp, [this](platform::Event& e) { onKeyUp(e); });
    on(scene, events::kKeyDown, [this](platform::Event& e) { onKeyDown(e); });

    exitint_ = timers_.repeat(kExitCheckMs, [this] { exite(); });
}

void Lifecycle::startFirstStartCheck() {
    cancel(firstStart_);
    firstStart_ = timers_.repeat(kFirstStartCheckMs, [this] { checkIfEverythingOKAtFirstStart(); });
}

void Lifecycle::onActivate() {
    host_.advertActivated();
    curTimpInSec_ = nowSec();
    if (host_.debugAccount())
        host_.setStatusLine(host_.statusLine() + "Back " + std::to_string(curTimpInSec_ - lastTimpInSec_));
    // A suspend stops the timers: the gap shows here, before the application counts as back.
    if (overLimit()) killApp();
    activeWindow_ = true;
    if (!host_.statusLine().empty() && !host_.gotData()) {
        host_.startActionSoon(kReturnRetryMs);
        host_.setStatusLine("");
        host_.setNextStep("");
    }
}

void Lifecycle::onDeactivate() {
    host_.advertDeactivated();
    cancel(killappInt_);
    killappInt_ = timers_.once(kBackgroundLimitSec * 1000, [this] {
        // The one-shot has fired, so its id is cleared first and killApp does not cancel a spent
        // timer.
        killappInt_ = 0;
        killApp();
    });
    activeWindow_ = false;
    if (!android_) host_.stopAllSounds();
    if (host_.gotData()) host_.stopResize();
}

void Lifecycle::exite() {
    curTimpInSec_ = nowSec();
    // Tested before the mark moves; the other way round, a tick in the foreground would wipe out
    // the gap.
    if (overLimit()) killApp();
    if (activeWindow_) lastTimpInSec_ = curTimpInSec_;
}

void Lifecycle::killApp() {
    cancel(killappInt_);
    // The store's purchase screen takes the application to the background: another 300 s.
    if (host_.shopShown()) {
        // Moving the mark makes overLimit count afresh. The one-shot is not armed again here, so
        // the next test falls to exite or onActivate.
        lastTimpInSec_ = curTimpInSec_;
        return;
    }
    if (!activeWindow_) host_.quitApplication();
}

void Lifecycle::onNetworkChange() {
    if (host_.networkChangeDisconnect() && host_.tableConnected()) host_.closeTableConnection();
}

void Lifecycle::onKeyDown(platform::Event& e) {
    if (!android_) host_.stopAllSounds();
    if (e.keyCode == platform::keys::kEnter) return;
    if (e.back || e.keyCode == platform::keys::kBack) {
        // Back closes an open text input and, off the main menu, also runs the back navigation on
        // the same press.
        if (host_.textInputShown()) host_.closeTextInputNow();
        // On the main menu the platform's own back action (leaving) is left to happen.
        if (!host_.mainMenuShown()) {
            e.preventDefault();
            host_.uExitFrame();
        }
        return;
    }
    if (android_ && !host_.textInputShown()) host_.openTextInput();
}

void Lifecycle::onKeyUp(platform::Event&) {
    if (!android_) host_.stopAllSounds();
}

void Lifecycle::checkIfEverythingOKAtFirstStart() {
    // While the first run lasts, each tick starts the start action again; the first tick after it
    // stops the check.
    if (host_.firstEverRun()) {
        host_.startActionF();
        return;
    }
    cancel(firstStart_);
    host_.cancelFirstStartCheck();
}

}  // namespace app
