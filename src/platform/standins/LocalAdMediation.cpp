/*
 * Simulates adverts with two ready flags, one optional panel and a queue of events. A load sets
 * its ready flag, a show spends that flag and opens the panel, and closing, clicking or answering
 * the panel queues the matching events. Requests hand nothing to deliver() themselves; poll()
 * does, while panel changes are announced at once through panelChanged(). Adverts need a non-empty
 * app key first, but the consent panel does not.
 */
#include "platform/standins/LocalAdMediation.h"

namespace platform {

using Kind = AdEvent::Kind;

LocalAdMediation::LocalAdMediation(const Settings& settings) : available_(settings.getBool("adsAvailable", false)) {}

bool LocalAdMediation::loadInterstitial() {
    // False means refused with no event to follow; true means that an event will tell the outcome,
    // even when that is an error.
    if (!started_) return false;
    if (!available_) {
        queue(Kind::InterstitialError, "no fill");
        return true;
    }
    interstitialReady_ = true;
    queue(Kind::InterstitialCached);
    return true;
}

bool LocalAdMediation::showInterstitial() {
    if (!started_) return false;
    if (!interstitialReady_ || panel_) {
        queue(Kind::InterstitialError, panel_ ? "another advert is showing" : "not loaded");
        return true;
    }
    // One load pays for one show, so the next show needs a new load.
    interstitialReady_ = false;
    setPanel(AdPanel{AdPanel::Kind::Interstitial, "Advert", "Close the advert to continue"});
    queue(Kind::InterstitialShown);
    return true;
}

bool LocalAdMediation::fetchRewarded() {
    if (!started_) return false;
    if (!available_) {
        queue(Kind::RewardedFetchError, "no fill");
        return true;
    }
    rewardedReady_ = true;
    queue(Kind::RewardedFetched);
    return true;
}

bool LocalAdMediation::showRewarded() {
    if (!started_) return false;
    if (!rewardedReady_ || panel_) {
        queue(Kind::RewardedError, panel_ ? "another advert is showing" : "not loaded");
        return true;
    }
    rewardedReady_ = false;
    setPanel(AdPanel{AdPanel::Kind::Rewarded, "Rewarded advert", "Close the advert to collect the reward"});
    queue(Kind::RewardedShown);
    return true;
}

bool LocalAdMediation::askConsent() {
    // One panel at a time: opening consent over an advert would lose that advert's hidden event.
    if (panel_) return false;
    setPanel(AdPanel{AdPanel::Kind::Consent, "Personalised adverts", "Accept or decline"});
    queue(Kind::ConsentShown);
    return true;
}

// The events depend on the panel's kind, so they are queued before the panel is cleared. A
// rewarded advert reports completion before it reports being hidden, and closing the consent panel
// without an answer counts as declining.
void LocalAdMediation::closePanel() {
    if (!panel_) return;
    switch (panel_->kind) {
        case AdPanel::Kind::Interstitial: queue(Kind::InterstitialHidden); break;
        case AdPanel::Kind::Rewarded:
            queue(Kind::RewardedCompleted);
            queue(Kind::RewardedHidden);
            break;
        case AdPanel::Kind::Consent: queue(Kind::ConsentDeclined); break;
    }
    setPanel(std::nullopt);
}

void LocalAdMediation::clickPanel() {
    if (!panel_) return;
    if (panel_->kind == AdPanel::Kind::Interstitial) queue(Kind::InterstitialClicked);
    if (panel_->kind == AdPanel::Kind::Rewarded) queue(Kind::RewardedClicked);
}

void LocalAdMediation::answerConsent(bool accepted) {
    if (!panel_ || panel_->kind != AdPanel::Kind::Consent) return;
    queue(accepted ? Kind::ConsentAccepted : Kind::ConsentDeclined);
    setPanel(std::nullopt);
}

void LocalAdMediation::setPanel(std::optional<AdPanel> panel) {
    // Stored before the announcement, so that whoever reacts to it reads the new state from
    // panel().
    panel_ = std::move(panel);
    panelChanged();
}

void LocalAdMediation::poll() {
    std::deque<AdEvent> due;
    // Events queued during delivery land in the emptied queue and go out with the next poll.
    due.swap(events_);
    for (const auto& e : due) deliver(e);
}

}  // namespace platform
