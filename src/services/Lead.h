// The advert controller `lead` (one instance, `lll`, on the root, hidden): decides whether an
// interstitial may show, loads and caches it through the ad mediation service, shows it and
// resumes the application afterwards; runs the rewarded advert that pays an early spin of
// the bonus wheel; asks the consent dialog once per installation; and writes every step to
// the diagnostics log. What it needs of the scene and the root comes through LeadHost. The
// social-login web view it shows is the SocialLogin it is given (SocialLogin.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/AdvertObject.h"
#include "platform/standins/AdMediation.h"
#include "platform/store/LocalStore.h"
#include "services/SocialLogin.h"

namespace services {

class LeadHost {
public:
    virtual ~LeadHost() = default;
    // Scene fields.
    virtual bool isVip() const = 0;
    virtual bool arataLead() const = 0;
    virtual double preloadAds() const = 0;
    virtual double timpIntreReclame() const = 0;
    virtual void setTimpIntreReclame(double ms) = 0;
    virtual bool activeWindow() const = 0;
    virtual void setActiveWindow(bool active) = 0;
    // The scene's `adTimeAllowed()` (no argument): within 15 s of the last advert moment.
    virtual bool adTimeAllowed() = 0;
    // The game view on the scene and visible; the table screen on the scene.
    virtual bool gameViewShown() const = 0;
    virtual bool tableScreenOnScene() const = 0;
    // The main menu on the scene; its notice window visible; make the menu visible.
    virtual bool mainMenuOnScene() const = 0;
    virtual bool noticeWindowShown() const = 0;
    virtual void showMainMenu() = 0;
    // The notice window's `cancelReward`, then the notice window shown.
    virtual void cancelRewardOffer() = 0;
    virtual void showLoading() = 0;
    virtual void hideLoading() = 0;
    // The root's interval queue, with this controller as the target.
    virtual void addinterval(std::string_view method, double periodMs, const platform::Value& args,
                             bool repeating) = 0;
    virtual void removeinterval(std::string_view method) = 0;
    virtual void resetBonusTime() = 0;
    // The root's `doRefreshAfterAd`.
    virtual void doRefreshAfterAd() = 0;
    virtual void addInfoReclama(const std::string& entry) = 0;
    // The scene's local store (for `showedUserConsent`).
    virtual std::shared_ptr<platform::StoredObject> localStore() = 0;
};

class Lead : public app::AdvertObject {
public:
    static constexpr double kPreloadTickMs = 120000;
    static constexpr double kLoadTimeoutMs = 11000;
    static constexpr double kDefaultGapMs = 10000;
    static constexpr const char* kConsentKey = "showedUserConsent";

    Lead(LeadHost& host, platform::AdMediation& mediation, std::string appKey);
    ~Lead() override;

    // The set-up of the first frame: flags to their defaults, the preload tick armed once.
    void firstFrame();

    void gogo();
    void startReward() override;
    void delayAds();
    void checkReset();
    void tryCacheInterstitial(bool calledByTimer);
    void initMediation();
    void startLoadingReclama(const std::string& type);
    void resetLoadingReclama();
    void showInterstitial();
    void finishReclama();
    void failReclama(const std::string& error);
    // The activation hooks of the application's lifecycle: the desktop's mediation service
    // keeps no state across a move to the background, so there is nothing to pass on.
    void activated() override {}
    void deactivated() override {}
    // The social-login web view: opened, closed by the back key, and closed when one is open.
    void useSocialLogin(std::shared_ptr<SocialLogin> social) { social_ = std::move(social); }
    void gogoFace() override;
    void closeSocialLoginView() override;
    void hideBanner() override;

    bool invoke(std::string_view name, const platform::Value& args) override;

    // Flags.
    bool loadingReclama = false;
    std::string reclamaType;
    bool secondsCheck = true;
    bool amInterstitialInAsteptare = false;
    bool firstLoadPending = true;
    bool mediationStarted = false;
    bool tryCacheCalledByTimer = false;
    std::string lastAdType;

private:
    static const platform::MethodTable<Lead>& methods();
    // The root's interval queue calls these by name.
    void tryCacheNamed(const platform::Value& args) { tryCacheInterstitial(args[0].truthy()); }
    void resetLoadingNamed(const platform::Value&) { resetLoadingReclama(); }
    void checkResetNamed(const platform::Value&) { checkReset(); }
    void startInterstitial();
    void followUpGame() { host_.setActiveWindow(true); }
    bool consentAsked();
    void markConsentAsked();
    void onEvent(const platform::AdEvent& event);
    void log(const std::string& entry) { host_.addInfoReclama(entry); }

    LeadHost& host_;
    platform::AdMediation& mediation_;
    std::string appKey_;
    bool tickArmed_ = false;
    std::shared_ptr<SocialLogin> social_;
};

}  // namespace services
