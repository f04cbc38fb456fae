/*
 * Drives Lead, the advert service, with a scripted provider and a manual clock. The Scene host
 * answers Lead's questions from plain fields that a test sets, and counts what Lead asks of it.
 * Time moves through advance(), which runs due intervals and then delivers pending provider
 * events, so a request made by an interval can be answered in the same step. Events come from
 * scripted answers, delivered by a poll, or directly from emit(). The tests follow a request
 * through its gates, load, cache, show and close, and read the outcome from recorded calls, flags
 * and log entries.
 */
#include "services/Lead.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/Timers.h"
#include "platform/standins/FakeAdMediation.h"
#include "services/AdDiagnostics.h"
#include "services/AdvertScene.h"

using namespace platform;
using services::Lead;
using Call = FakeAdMediation::Call;
using AdKind = AdEvent::Kind;

namespace {

// The scene and root as the advert controller sees them: the interval queue runs on the
// manual clock, the diagnostics log is the real one.
struct Scene : services::LeadHost {
    ManualClock clock{0, 1.7e12};
    TimerQueue timers{clock};
    FakeLocalStore backend;
    std::shared_ptr<StoredObject> store = backend.open("tolvarinec2");
    services::AdDiagnostics diagnostics{store, clock};
    FakeAdMediation ads;
    // Declared after the timers, store and provider, so it is destroyed before them.
    std::shared_ptr<Lead> lll;

    bool vip = false, arata = true, active = true;
    // The gap is in milliseconds, while adTime is written by adTimeAllowed in seconds. With
    // preload at 0 the tick loads nothing.
    double preload = 0, gap = 20000, adTime = 0;
    bool gameView = false, table = false, menu = true, notice = false, wheel = false;
    int loadingShows = 0, loadingHides = 0, wheelOpens = 0, refreshes = 0, rewardCancels = 0, menuShows = 0;
    std::map<std::string, TimerQueue::Id> intervals;

    explicit Scene(bool consentAsked = true) {
        // Without this key the first request asks for consent and goes no further, so the default
        // scene has it set.
        if (consentAsked) store->data.set(Lead::kConsentKey, 1);
        // Passing true records the present as the last advert moment, which opens the 15 s window
        // that gogo needs.
        services::adTimeAllowed(adTime, clock, true);  // scene start
        // Lead is made in the constructor body because it calls back into this host, whose
        // members, repeating_ included, must exist by then.
        lll = std::make_shared<Lead>(*this, ads, "app-key");
        lll->firstFrame();
    }

    bool isVip() const override { return vip; }
    bool arataLead() const override { return arata; }
    double preloadAds() const override { return preload; }
    double timpIntreReclame() const override { return gap; }
    void setTimpIntreReclame(double ms) override { gap = ms; }
    bool activeWindow() const override { return active; }
    void setActiveWindow(bool a) override { active = a; }
    bool adTimeAllowed() override { return services::adTimeAllowed(adTime, clock); }
    bool gameViewShown() const override { return gameView; }
    bool tableScreenOnScene() const override { return table; }
    bool mainMenuOnScene() const override { return menu; }
    bool noticeWindowShown() const override { return notice; }
    void showMainMenu() override { ++menuShows; }
    void cancelRewardOffer() override { ++rewardCancels; }
    void showLoading() override { ++loadingShows; }
    void hideLoading() override { ++loadingHides; }
    void addinterval(std::string_view method, double ms, const Value& args, bool repeating) override {
        // An interval is known by its method name, so adding one replaces a pending one of that
        // name instead of running both.
        removeinterval(method);
        std::string name(method);
        // The name and arguments are copied, since the view and the reference may be gone when the
        // timer fires.
        auto call = [this, name, args] {
            // A one-shot gives up its name before the call. Erasing it afterwards would lose the
            // new id when the method arms itself again under the same name.
            if (!repeating_.count(name)) intervals.erase(name);
            lll->invoke(name, args);
        };
        if (repeating) repeating_.insert(name);
        intervals[name] = repeating ? timers.repeat(static_cast<std::int64_t>(ms), call)
                                    : timers.once(static_cast<std::int64_t>(ms), call);
    }
    void removeinterval(std::string_view method) override {
        auto it = intervals.find(std::string(method));
        if (it == intervals.end()) return;
        timers.cancel(it->second);
        intervals.erase(it);
    }
    void resetBonusTime() override {
        // The shared rule gets three callbacks: hide the loading sign, tell whether the wheel is
        // open, and open it. Setting wheel on opening makes a second reward find it open.
        services::resetBonusTime({[this] { hideLoading(); }, [this] { return wheel; }, [this] {
                                      wheel = true;
                                      ++wheelOpens;
                                  }});
    }
    void doRefreshAfterAd() override { ++refreshes; }
    void addInfoReclama(const std::string& entry) override { diagnostics.addInfoReclama(entry); }
    std::shared_ptr<StoredObject> localStore() override { return store; }

    void advance(std::int64_t ms) {
        clock.advance(ms);
        timers.runDue();
        ads.poll();
    }
    void markAdMoment() { services::adTimeAllowed(adTime, clock, true); }
    // The log's entries, without their time stamps.
    std::vector<std::string> entries() const {
        // The log reads as "@stamp#entry@stamp#entry", and an entry runs from a '#' to the next
        // '@' or to the end of the text. For example "@a#initads@b#load Interstitial" gives
        // "initads" and "load Interstitial".
        std::vector<std::string> out;
        std::string text = diagnostics.text();
        for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1)) {
            auto hash = text.find('#', at);
            if (hash == std::string::npos) break;
            auto next = text.find('@', hash);
            out.push_back(text.substr(hash + 1, next == std::string::npos ? std::string::npos : next - hash - 1));
        }
        return out;
    }
    int count(Call call) const { return static_cast<int>(std::count(ads.calls.begin(), ads.calls.end(), call)); }
    // The service started by the preload tick (which with preloadAds 0 loads nothing).
    void startServiceByTick() {
        advance(static_cast<std::int64_t>(Lead::kPreloadTickMs));
        // The tick comes 120 s after the scene's start, when the 15 s window has long closed, so
        // the advert moment is renewed for the request that follows.
        markAdMoment();
    }

private:
    std::set<std::string> repeating_;
};

}  // namespace

TEST(Lead, FirstRequestAfterInstallationOnlyAsksForConsent) {
    Scene s(false);
    s.lll->gogo();
    EXPECT_EQ(s.ads.calls, std::vector<Call>{Call::AskConsent});
    // The key is already flushed to the backend when the question is put, before an answer has
    // come.
    EXPECT_EQ(s.backend.flushed("tolvarinec2")[Lead::kConsentKey].toNumber(), 1);
    // Whatever the answer, that request shows nothing; the next one goes on past the consent.
    s.ads.emit(AdKind::ConsentAccepted);
    s.advance(1000);
    s.lll->gogo();
    EXPECT_EQ(s.count(Call::AskConsent), 1);
    // Nothing loads at 1 s because the service is not started yet: the tick is due at 120 s and no
    // rewarded request was made.
    EXPECT_EQ(s.count(Call::LoadInterstitial), 0);
}

TEST(Lead, InterstitialGates) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> before;
        int loads;
        std::string lastEntry;  // "" when the refusal leaves none
    };
    // A closed 15 s window and a running gap leave the same entry, gogo-secondsCheck. In the last
    // row startLoadingReclama marks a load as running without calling the provider, so the
    // expected number of loads is still 0.
    const std::vector<Case> cases = {
        {"within the first 120 s the service is not started", [](Scene& s) { s.advance(5000); }, 0, ""},
        {"more than 15 s after the last advert moment",
         [](Scene& s) {
             s.startServiceByTick();
             s.advance(15000);
         },
         0, "cannotLoad gogo-secondsCheck"},
        {"14 s after the last advert moment",
         [](Scene& s) {
             s.startServiceByTick();
             s.advance(14000);
         },
         1, "load Interstitial"},
        {"premium account",
         [](Scene& s) {
             s.startServiceByTick();
             s.vip = true;
         },
         0, "cannotLoad gogo-isVip"},
        {"table screen on the scene",
         [](Scene& s) {
             s.startServiceByTick();
             s.table = true;
         },
         0, "cannotLoad ad-nulamasa"},
        {"inside the gap after an advert",
         [](Scene& s) {
             s.startServiceByTick();
             s.lll->delayAds();
         },
         0, "cannotLoad gogo-secondsCheck"},
        {"a load already running",
         [](Scene& s) {
             s.startServiceByTick();
             s.lll->startLoadingReclama("Interstitial");
         },
         0, "cannotLoad gogo-isloading"},
    };
    for (const auto& c : cases) {
        Scene s;
        c.before(s);
        // Taken after the row's preparation, which may have written entries of its own.
        const auto before = s.entries().size();
        // Starting from inactive makes the resume visible, since a refusal has to set it back to
        // true.
        s.active = false;
        s.lll->gogo();
        EXPECT_EQ(s.count(Call::LoadInterstitial), c.loads) << c.what;
        if (c.lastEntry.empty()) {
            EXPECT_EQ(s.entries().size(), before) << c.what;
        } else {
            EXPECT_EQ(s.entries().back(), c.lastEntry) << c.what;
        }
        // The table screen is the one refusal not held to resuming the application.
        if (c.loads == 0 && std::string(c.what) != "table screen on the scene") {
            EXPECT_TRUE(s.active) << c.what << ": a refusal resumes the application";
        }
    }
}

TEST(Lead, RewardedRequestStartsTheServiceSoInterstitialsCanFollow) {
    Scene s;
    s.advance(5000);
    s.lll->startReward();
    EXPECT_EQ(s.ads.calls, (std::vector<Call>{Call::SetAppKey, Call::FetchRewarded}));
    EXPECT_EQ(s.ads.appKey, "app-key");
    EXPECT_EQ(s.entries()[0], "initads");
    // The error ends the rewarded load, which would otherwise still count as running when gogo is
    // called.
    s.ads.emit(AdKind::RewardedError, "no fill");
    s.markAdMoment();
    s.lll->gogo();
    EXPECT_EQ(s.count(Call::LoadInterstitial), 1);
}

TEST(Lead, PreloadTick) {
    {
        Scene s;  // preloadAds 0: the tick only writes its refusal, every 120 s
        s.advance(120000);
        s.advance(120000);
        EXPECT_EQ(s.entries(), (std::vector<std::string>{"initads", "cannotTrycache;NoPreload", "cannotTrycache;NoPreload"}));
        EXPECT_EQ(s.count(Call::LoadInterstitial), 0);
    }
    {
        Scene s;  // preloadAds 1: loads silently, a later request shows the cached one at once
        s.preload = 1;
        s.ads.script(Call::LoadInterstitial, {{AdKind::InterstitialCached, ""}});
        s.advance(120000);
        EXPECT_EQ(s.count(Call::LoadInterstitial), 1);
        EXPECT_EQ(s.loadingShows, 0);
        EXPECT_TRUE(s.lll->amInterstitialInAsteptare);
        EXPECT_FALSE(s.lll->loadingReclama);
        EXPECT_EQ(s.count(Call::ShowInterstitial), 0);
        // The last advert moment is 120 s old here, so it is renewed to put the request inside the
        // 15 s window.
        s.markAdMoment();
        s.lll->gogo();
        EXPECT_EQ(s.count(Call::ShowInterstitial), 1);
        // The count of loads is still the tick's own, so the request used the cached advert.
        EXPECT_EQ(s.count(Call::LoadInterstitial), 1);
        EXPECT_EQ(s.entries().back(), "show Interstitial");
    }
    {
        Scene s;  // a premium account: the tick (armed at set-up, when nobody is premium yet) only logs
        s.vip = true;
        s.preload = 1;
        s.advance(120000);
        EXPECT_EQ(s.entries().back(), "cannotTrycache;isVip");
        EXPECT_EQ(s.count(Call::LoadInterstitial), 0);
    }
}

TEST(Lead, RequestedInterstitialShowsOnArrivalAndTheGapRunsFromShownAndClosed) {
    Scene s;
    s.startServiceByTick();
    s.ads.script(Call::LoadInterstitial, {{AdKind::InterstitialCached, ""}});
    s.ads.script(Call::ShowInterstitial, {{AdKind::InterstitialShown, ""}});
    s.lll->gogo();
    // The first poll delivers the cached event, on which Lead calls ShowInterstitial; the shown
    // event has arrived by the end of the second.
    s.ads.poll();  // cached -> shown
    s.ads.poll();
    EXPECT_EQ(s.count(Call::ShowInterstitial), 1);
    EXPECT_FALSE(s.lll->secondsCheck);
    EXPECT_FALSE(s.lll->visible());
    s.ads.emit(AdKind::InterstitialHidden);
    EXPECT_FALSE(s.lll->amInterstitialInAsteptare);
    // One advert refreshes twice and leaves two finish entries, because being shown and being
    // closed are both handled.
    EXPECT_EQ(s.refreshes, 2);
    // The clock has stood still since the advert was shown, so the 20000 ms gap ends at the same
    // moment whether counted from shown or from closed.
    s.advance(19999);
    EXPECT_FALSE(s.lll->secondsCheck);
    s.advance(1);
    EXPECT_TRUE(s.lll->secondsCheck);
    const auto all = s.entries();
    ASSERT_GE(all.size(), 6u);
    // The tick that started the service wrote entries earlier, so the comparison takes the last
    // six.
    const std::vector<std::string> tail(all.end() - 6, all.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"load Interstitial", "loaded Interstitial", "show Interstitial",
                                              "show Interstitial", "finish Interstitial", "finish Interstitial"}));
}

TEST(Lead, GapOutsideItsRangeBecomesTenSeconds) {
    // The range excludes both ends: 1000 and 500000 are replaced by 10000, while 1001 and 499999
    // are kept. The replacement is written back to the host through setTimpIntreReclame.
    for (auto [given, used] : std::vector<std::pair<double, double>>{{1000, 10000}, {1001, 1001}, {500000, 10000},
                                                                      {499999, 499999}}) {
        Scene s;
        s.gap = given;
        s.lll->delayAds();
        EXPECT_EQ(s.gap, used) << given;
        s.advance(static_cast<std::int64_t>(used) - 1);
        EXPECT_FALSE(s.lll->secondsCheck) << given;
        s.advance(1);
        EXPECT_TRUE(s.lll->secondsCheck) << given;
    }
}

TEST(Lead, InterstitialArrivingAfterTheTimeOutIsOnlyCached) {
    Scene s;
    s.startServiceByTick();
    s.lll->gogo();
    EXPECT_TRUE(s.lll->loadingReclama);
    // Hides that happened before the time-out are noted here, so the later check proves a new one.
    const int hides = s.loadingHides;
    // No answer is scripted, so the load runs into its limit: still loading at 10999 ms, given up
    // at 11000 ms.
    s.advance(10999);
    EXPECT_TRUE(s.lll->loadingReclama);
    s.advance(1);
    EXPECT_FALSE(s.lll->loadingReclama);
    EXPECT_GT(s.loadingHides, hides);
    // The late advert is kept for a later request and not shown, as nobody is waiting for it now.
    s.ads.emit(AdKind::InterstitialCached);
    EXPECT_TRUE(s.lll->amInterstitialInAsteptare);
    EXPECT_EQ(s.count(Call::ShowInterstitial), 0);
}

TEST(Lead, ServiceErrorEndsTheLoadWithItsText) {
    Scene s;
    s.startServiceByTick();
    s.lll->gogo();
    s.ads.emit(AdKind::InterstitialError, "no fill");
    EXPECT_FALSE(s.lll->loadingReclama);
    EXPECT_EQ(s.entries().back(), "fail Interstitial_no fill");
    // A failed interstitial leaves the bonus offer on the menu alone.
    EXPECT_EQ(s.rewardCancels, 0);
}

TEST(Lead, RewardCompletedAndClickedOpensTheWheelOnce) {
    Scene s;
    s.ads.script(Call::FetchRewarded, {{AdKind::RewardedFetched, ""}});
    // All three events follow one show call. Completion and click both belong to the same reward,
    // so the wheel may open once between them.
    s.ads.script(Call::ShowRewarded, {{AdKind::RewardedShown, ""}, {AdKind::RewardedCompleted, ""}, {AdKind::RewardedClicked, ""}});
    s.vip = true;  // a premium account may still watch one
    s.gap = 20000;
    s.lll->startReward();
    s.ads.poll();
    s.ads.poll();
    EXPECT_EQ(s.wheelOpens, 1);
    EXPECT_TRUE(s.lll->secondsCheck) << "a rewarded advert does not start the gap";
    EXPECT_FALSE(s.lll->loadingReclama);
}

TEST(Lead, RewardWithoutConsentAsksFirstAndFetchesOnAcceptance) {
    Scene s(false);
    s.lll->startReward();
    EXPECT_EQ(s.count(Call::FetchRewarded), 0);
    EXPECT_EQ(s.count(Call::AskConsent), 1);
    // The kind of advert is remembered across the consent question, so that acceptance can go on
    // with the rewarded fetch without a new request.
    EXPECT_EQ(s.lll->lastAdType, "reward");
    s.ads.emit(AdKind::ConsentAccepted);
    EXPECT_EQ(s.count(Call::FetchRewarded), 1);
    // A second request while that one loads cancels the bonus offer on the menu.
    s.lll->startReward();
    EXPECT_EQ(s.rewardCancels, 1);
    EXPECT_EQ(s.count(Call::FetchRewarded), 1);
}

TEST(AdTimeAllowed, FifteenSecondWindow) {
    // The extra 400 ms show that the moment is kept in whole seconds: 1.7e12 + 400 ms becomes
    // 1.7e9.
    ManualClock clock(0, 1.7e12 + 400);
    double adTime = 0;
    // The call that records the moment itself returns false.
    EXPECT_FALSE(services::adTimeAllowed(adTime, clock, true));
    EXPECT_EQ(adTime, 1.7e9);
    // The wall clock is now 14.999 s past the recorded second and still inside the window; one
    // more millisecond makes it 15 s and closes it.
    clock.advance(14599);
    EXPECT_TRUE(services::adTimeAllowed(adTime, clock));
    clock.advance(1);
    EXPECT_FALSE(services::adTimeAllowed(adTime, clock));
}
