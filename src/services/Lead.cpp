/*
 * Drives adverts as a small state machine. Requests enter through gogo, startReward or the named
 * interval calls, and the mediation service answers later in onEvent, which moves the flags on.
 * loadingReclama is true from a load request until its end or time-out, amInterstitialInAsteptare
 * says that a loaded interstitial is waiting, and secondsCheck is false during the gap after an
 * advert. Where an interstitial is turned down, followUpGame usually sets the scene's activeWindow
 * again so that the application goes on. initMediation has to run before events can arrive; the
 * first cache or reward request does that.
 */
#include "services/Lead.h"

#include "platform/Log.h"

namespace services {

using platform::AdEvent;
using AdKind = platform::AdEvent::Kind;

const platform::MethodTable<Lead>& Lead::methods() {
    // These names must match the strings given to addinterval and removeinterval, since the
    // interval queue reaches the methods through invoke by name.
    static const platform::MethodTable<Lead> table("lead", {
                                                               {"tryCacheInterstitial", &Lead::tryCacheNamed},
                                                               {"resetLoadingReclama", &Lead::resetLoadingNamed},
                                                               {"checkReset", &Lead::checkResetNamed},
                                                           });
    return table;
}

Lead::Lead(LeadHost& host, platform::AdMediation& mediation, std::string appKey)
    : host_(host), mediation_(mediation), appKey_(std::move(appKey)) {}

Lead::~Lead() {
    // The listener captures this, so it must not outlive the controller.
    if (mediationStarted) mediation_.setListener({});
}

bool Lead::invoke(std::string_view name, const platform::Value& args) { return methods().invoke(*this, name, args); }

void Lead::firstFrame() {
    loadingReclama = false;
    reclamaType.clear();
    secondsCheck = true;
    amInterstitialInAsteptare = false;
    firstLoadPending = true;
    mediationStarted = false;
    tryCacheCalledByTimer = false;
    lastAdType.clear();
    // tickArmed_ is not reset with the flags above, so a second firstFrame call does not queue a
    // second tick.
    if (!tickArmed_ && !host_.isVip()) {
        tickArmed_ = true;
        // The true in the array arrives as args[0] in tryCacheNamed and marks the call as coming
        // from the timer.
        host_.addinterval("tryCacheInterstitial", kPreloadTickMs, platform::Value::array({true}), true);
    }
}

void Lead::initMediation() {
    mediationStarted = true;
    mediation_.setAppKey(appKey_);
    log("initads");
    mediation_.setListener([this](const AdEvent& e) { onEvent(e); });
}

bool Lead::consentAsked() {
    auto store = host_.localStore();
    // A missing store or any value other than 1 counts as not asked.
    return store && store->data[kConsentKey].toNumber() == 1;
}

void Lead::markConsentAsked() {
    auto store = host_.localStore();
    if (!store) return;
    // Set in memory before the flush, so a failed write still stops the dialog from coming back
    // during this run.
    store->data.set(kConsentKey, 1);
    if (auto r = store->flush(); r.failedUnlogged()) platform::log::debug("ads", "consent flag flush failed: " + r.error);
}

// Tries to show an interstitial now. A load in progress, a VIP player, the gap after the last
// advert or the scene's time rule turns it down and lets the application go on.
void Lead::gogo() {
    if (loadingReclama) {
        log("cannotLoad gogo-isloading");
        followUpGame();
        return;
    }
    if (host_.isVip() || !secondsCheck || !host_.adTimeAllowed()) {
        followUpGame();
        log(host_.isVip() ? "cannotLoad gogo-isVip" : "cannotLoad gogo-secondsCheck");
        return;
    }
    // The first request is spent on the consent dialog. It is marked as asked whatever the answer,
    // and no interstitial follows from this call.
    if (!consentAsked()) {
        mediation_.askConsent();
        markConsentAsked();
        return;
    }
    startInterstitial();
}

void Lead::startInterstitial() {
    if (host_.gameViewShown() || host_.tableScreenOnScene()) {
        host_.hideLoading();
        log("cannotLoad ad-nulamasa");
        return;
    }
    if (!mediationStarted || !host_.adTimeAllowed()) {
        followUpGame();
        return;
    }
    if (amInterstitialInAsteptare) {
        // The flag must still be set during this call, because showInterstitial checks it; it is
        // cleared afterwards so that the next request loads a new advert.
        showInterstitial();
        amInterstitialInAsteptare = false;
        return;
    }
    tryCacheInterstitial(false);
}

// Loads an interstitial unless one is already waiting. The timer only does so when preloadAds is
// not 0, while a direct call from startInterstitial loads in either case.
void Lead::tryCacheInterstitial(bool calledByTimer) {
    if (!mediationStarted) initMediation();
    // Kept for onEvent: an advert loaded for the timer is stored, not shown on arrival.
    tryCacheCalledByTimer = calledByTimer;
    if (host_.isVip()) {
        log("cannotTrycache;isVip");
        return;
    }
    if (calledByTimer) {
        firstLoadPending = false;
        if (host_.preloadAds() == 0) {
            log("cannotTrycache;NoPreload");
            return;
        }
    }
    log("tryCacheAd=" + platform::numberToText(host_.preloadAds()) + ";fromtimer=" + (calledByTimer ? "true" : "false"));
    if (!host_.arataLead()) return;
    if (!amInterstitialInAsteptare) {
        startLoadingReclama("Interstitial");
        // A refusal ends this step (the time-out ends the load).
        if (!mediation_.loadInterstitial()) return;
    }
    if (host_.mainMenuOnScene()) host_.showMainMenu();
}

void Lead::startLoadingReclama(const std::string& type) {
    // The loading screen appears only when the player is waiting for the advert; a later preload
    // stays in the background.
    if (host_.preloadAds() == 0 || firstLoadPending) host_.showLoading();
    loadingReclama = true;
    reclamaType = type;
    log("load " + type);
    // One-time guard: if no event ends the load within 11 seconds, resetLoadingReclama unlocks the
    // controller.
    host_.addinterval("resetLoadingReclama", kLoadTimeoutMs, platform::Value(), false);
}

// Ends a load both from the time-out and from the events, so it also removes the pending time-out
// to keep it from cutting short a later load.
void Lead::resetLoadingReclama() {
    loadingReclama = false;
    host_.removeinterval("resetLoadingReclama");
    host_.hideLoading();
}

void Lead::showInterstitial() {
    setVisible(false);
    if (host_.mainMenuOnScene() && host_.noticeWindowShown()) return;
    // Checked again here because the player may have reached a table while the advert was loading.
    if (host_.gameViewShown() || host_.tableScreenOnScene()) {
        log("cannotLoad cannot show ad-nulamasa");
        followUpGame();
        return;
    }
    // activeWindow is required, so an advert does not open while the scene is marked inactive.
    if (host_.activeWindow() && amInterstitialInAsteptare) {
        reclamaType = "Interstitial";
        host_.showLoading();
        mediation_.showInterstitial();  // a refusal is ignored
        log("show Interstitial");
        lastAdType = "interstitial";
    } else {
        followUpGame();
    }
}

void Lead::finishReclama() {
    firstLoadPending = false;
    loadingReclama = false;
    resetLoadingReclama();
    log("finish " + reclamaType);
}

void Lead::failReclama(const std::string& error) {
    loadingReclama = false;
    resetLoadingReclama();
    log("fail " + reclamaType + "_" + error);
}

void Lead::delayAds() {
    double gap = host_.timpIntreReclame();
    // Accepts gaps strictly between 1000 and 500000 ms; 1000 itself, 0 or NaN is replaced by
    // 10000, which is also written back to the scene.
    if (!(gap > 1000 && gap < 500000)) {
        gap = kDefaultGapMs;
        host_.setTimpIntreReclame(gap);
    }
    host_.addinterval("checkReset", gap, platform::Value(), false);
    // gogo declines from here until the checkReset interval sets the flag again.
    secondsCheck = false;
}

void Lead::checkReset() { secondsCheck = true; }

void Lead::startReward() {
    if (loadingReclama) {
        // A consent request made for a reward left lastAdType at "reward", so the menu is told
        // that the offer is off.
        if (lastAdType == "reward" && host_.mainMenuOnScene()) host_.cancelRewardOffer();
        return;
    }
    if (!mediationStarted) initMediation();
    if (consentAsked()) {
        startLoadingReclama("Reward");
        host_.showLoading();
        mediation_.fetchRewarded();
    } else {
        mediation_.askConsent();
        // Remembered so that ConsentAccepted calls startReward again; consent is marked by then,
        // and that second call goes on to fetch the advert.
        lastAdType = "reward";
        markConsentAsked();
    }
}

void Lead::gogoFace() {
    if (social_) social_->gogoFace();
}

void Lead::closeSocialLoginView() {
    if (social_) social_->closeByBack();
}

void Lead::hideBanner() {
    if (social_ && social_->webViewOpened) social_->disposed();
}

void Lead::onEvent(const AdEvent& e) {
    switch (e.kind) {
        case AdKind::InterstitialCached: {
            amInterstitialInAsteptare = true;
            log("loaded " + reclamaType);
            // Decides between keeping and showing. With preloadAds at 1 and the first load over,
            // or after a timer call, the advert stays cached and only the loading state ends.
            // Otherwise it is shown if its load is still running; after a time-out it waits for
            // the next gogo.
            if ((host_.preloadAds() == 1 && !firstLoadPending) || tryCacheCalledByTimer) {
                resetLoadingReclama();
            } else if (loadingReclama && reclamaType == "Interstitial") {
                showInterstitial();
            }
            // Cleared only after the test above has read it.
            firstLoadPending = false;
            break;
        }
        case AdKind::InterstitialShown:
            log("show " + reclamaType);
            delayAds();
            host_.doRefreshAfterAd();
            break;
        case AdKind::InterstitialError:
            failReclama(e.error);
            if (lastAdType == "reward" && host_.mainMenuOnScene()) host_.cancelRewardOffer();
            host_.hideLoading();
            break;
        case AdKind::InterstitialClicked:
        case AdKind::InterstitialHidden:
            // A click ends the advert in the same way as closing it.
            finishReclama();
            amInterstitialInAsteptare = false;
            followUpGame();
            finishReclama();
            delayAds();
            host_.doRefreshAfterAd();
            break;
        case AdKind::RewardedFetched:
            mediation_.showRewarded();
            break;
        case AdKind::RewardedShown:
            // Finishing when the advert appears, not when it closes, removes the load time-out
            // before it can fire during playback.
            finishReclama();
            host_.hideLoading();
            break;
        case AdKind::RewardedCompleted:
        case AdKind::RewardedClicked:
            // The reward is tied to these events; RewardedShown alone grants nothing.
            host_.resetBonusTime();
            break;
        case AdKind::RewardedFetchError:
        case AdKind::RewardedError:
            failReclama(e.error);
            host_.hideLoading();
            break;
        case AdKind::ConsentAccepted:
            if (lastAdType == "reward") startReward();
            break;
        case AdKind::RewardedHidden:
        case AdKind::ConsentShown:
        case AdKind::ConsentDeclined:
            break;
    }
}

}  // namespace services
