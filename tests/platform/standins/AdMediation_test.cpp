#include "platform/standins/LocalAdMediation.h"

#include <gtest/gtest.h>

#include "platform/standins/FakeAdMediation.h"

using namespace platform;
using Kind = AdEvent::Kind;

namespace {
struct Step {
    const char* what;
    std::function<bool(AdMediation&)> action;  // the call's own result
    std::vector<AdEvent> expected;               // what the next poll delivers
    // Empty means that no panel may be open, not that the panel goes unchecked.
    std::optional<AdPanel::Kind> panelAfter;
};

bool load(AdMediation& a) { return a.loadInterstitial(); }
bool show(AdMediation& a) { return a.showInterstitial(); }
bool fetch(AdMediation& a) { return a.fetchRewarded(); }
bool showReward(AdMediation& a) { return a.showRewarded(); }
bool consent(AdMediation& a) { return a.askConsent(); }
bool closeIt(AdMediation& a) {
    a.closePanel();
    return true;
}
bool clickIt(AdMediation& a) {
    a.clickPanel();
    return true;
}
bool accept(AdMediation& a) {
    a.answerConsent(true);
    return true;
}

void run(bool adsAvailable, const std::vector<Step>& steps) {
    Settings settings;
    settings.set("adsAvailable", adsAvailable ? "true" : "false");
    LocalAdMediation ads(settings);
    std::vector<AdEvent> heard;
    ads.setListener([&](const AdEvent& e) { heard.push_back(e); });
    ads.setAppKey("key-from-settings");
    for (const auto& s : steps) {
        // Cleared before the call, so that the check before poll() catches an event sent straight
        // from the call and the check after it sees this step's events alone.
        heard.clear();
        EXPECT_TRUE(s.action(ads)) << s.what;
        EXPECT_TRUE(heard.empty()) << s.what << ": events wait for poll()";
        ads.poll();
        EXPECT_EQ(heard, s.expected) << s.what;
        EXPECT_EQ(ads.panel().has_value(), s.panelAfter.has_value()) << s.what;
        if (ads.panel() && s.panelAfter) {
            EXPECT_EQ(ads.panel()->kind, *s.panelAfter) << s.what;
        }
    }
}
}  // namespace

TEST(LocalAdMediation, InterstitialLoadShowClickClose) {
    // A show that cannot go ahead still returns true here: the failure arrives as an
    // InterstitialError event. One load pays for one show, so the last step fails as the first
    // did.
    run(true, {
                  {"show before load", show, {{Kind::InterstitialError, "not loaded"}}, {}},
                  {"load", load, {{Kind::InterstitialCached, ""}}, {}},
                  {"show", show, {{Kind::InterstitialShown, ""}}, AdPanel::Kind::Interstitial},
                  {"click", clickIt, {{Kind::InterstitialClicked, ""}}, AdPanel::Kind::Interstitial},
                  {"close", closeIt, {{Kind::InterstitialHidden, ""}}, {}},
                  {"shown once per load", show, {{Kind::InterstitialError, "not loaded"}}, {}},
              });
}

TEST(LocalAdMediation, RewardedAdvertWatchedToTheEnd) {
    // An interstitial may load behind the rewarded panel but not show over it. Closing that panel
    // yields two events from one poll, completed before hidden, and the order counts because whole
    // vectors are compared.
    run(true, {
                  {"fetch", fetch, {{Kind::RewardedFetched, ""}}, {}},
                  {"show", showReward, {{Kind::RewardedShown, ""}}, AdPanel::Kind::Rewarded},
                  {"while showing", load, {{Kind::InterstitialCached, ""}}, AdPanel::Kind::Rewarded},
                  {"no second panel", show, {{Kind::InterstitialError, "another advert is showing"}}, AdPanel::Kind::Rewarded},
                  {"close", closeIt, {{Kind::RewardedCompleted, ""}, {Kind::RewardedHidden, ""}}, {}},
              });
}

TEST(LocalAdMediation, WithoutAdvertsEveryLoadFails) {
    run(false, {
                   {"load", load, {{Kind::InterstitialError, "no fill"}}, {}},
                   {"fetch", fetch, {{Kind::RewardedFetchError, "no fill"}}, {}},
                   {"show", showReward, {{Kind::RewardedError, "not loaded"}}, {}},
               });
}

TEST(LocalAdMediation, ConsentDialogAnswered) {
    run(false, {
                   {"ask", consent, {{Kind::ConsentShown, ""}}, AdPanel::Kind::Consent},
                   {"accept", accept, {{Kind::ConsentAccepted, ""}}, {}},
                   {"ask again", consent, {{Kind::ConsentShown, ""}}, AdPanel::Kind::Consent},
                   {"dismissed", closeIt, {{Kind::ConsentDeclined, ""}}, {}},
               });
}

TEST(LocalAdMediation, RefusesEverythingBeforeTheAppKey) {
    // Built by hand because run() sets the app key. Adverts are available here, so the missing key
    // alone can explain the four refusals, which show in the return value.
    Settings settings;
    settings.set("adsAvailable", "true");
    LocalAdMediation ads(settings);
    EXPECT_FALSE(ads.loadInterstitial());
    EXPECT_FALSE(ads.showInterstitial());
    EXPECT_FALSE(ads.fetchRewarded());
    EXPECT_FALSE(ads.showRewarded());
}

TEST(FakeAdMediation, ScriptsOutcomesAndTheirOrder) {
    FakeAdMediation ads;
    std::vector<AdEvent> heard;
    ads.setListener([&](const AdEvent& e) { heard.push_back(e); });
    // Scripts for one call queue up: the first load takes the timeout and the second the cached
    // advert.
    ads.script(FakeAdMediation::Call::LoadInterstitial, {{Kind::InterstitialError, "timeout"}});
    ads.script(FakeAdMediation::Call::LoadInterstitial, {{Kind::InterstitialCached, ""}});
    ads.refuse(FakeAdMediation::Call::ShowInterstitial);
    ads.setAppKey("k");
    EXPECT_TRUE(ads.loadInterstitial());
    EXPECT_TRUE(ads.loadInterstitial());
    EXPECT_FALSE(ads.showInterstitial());
    ads.poll();
    // emit() reaches the listener at once, with no further poll(), so these two follow the
    // scripted events that poll() has already delivered.
    ads.emit(Kind::RewardedClicked);  // e.g. a click reported before completion
    ads.emit(Kind::RewardedCompleted);
    EXPECT_EQ(heard, (std::vector<AdEvent>{{Kind::InterstitialError, "timeout"},
                                           {Kind::InterstitialCached, ""},
                                           {Kind::RewardedClicked, ""},
                                           {Kind::RewardedCompleted, ""}}));
    EXPECT_EQ(ads.calls.size(), 4u);
    EXPECT_EQ(ads.appKey, "k");
}
