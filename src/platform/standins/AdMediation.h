// Ad mediation: interstitial and rewarded adverts and the consent dialog. Calls return
// false when the service refuses them outright (no app key yet); everything else comes
// back as an AdEvent from poll(). While an advert or the dialog is up, panel() describes it
// for the app layer to draw, and the app layer reports the player's answer back.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {

struct AdEvent {
    enum class Kind {
        InterstitialCached,
        InterstitialShown,
        InterstitialError,  // error
        InterstitialClicked,
        InterstitialHidden,
        RewardedFetched,
        RewardedShown,
        RewardedCompleted,
        RewardedClicked,
        RewardedHidden,
        RewardedFetchError,  // error
        RewardedError,       // error
        ConsentShown,
        ConsentAccepted,
        ConsentDeclined,
    };
    Kind kind = Kind::InterstitialCached;
    std::string error;
    bool operator==(const AdEvent&) const = default;
};
const char* adEventName(AdEvent::Kind kind);

// What is on screen: the app layer draws it over everything and offers its actions.
struct AdPanel {
    enum class Kind { Interstitial, Rewarded, Consent };
    Kind kind = Kind::Interstitial;
    std::string headline;
    std::string hint;  // what the player can do
    bool operator==(const AdPanel&) const = default;
};

class AdMediation {
public:
    using Listener = std::function<void(const AdEvent&)>;

    virtual ~AdMediation() = default;
    virtual void setAppKey(const std::string& key) = 0;
    virtual bool loadInterstitial() = 0;
    virtual bool showInterstitial() = 0;
    virtual bool fetchRewarded() = 0;
    virtual bool showRewarded() = 0;
    virtual bool askConsent() = 0;
    virtual void poll() = 0;

    // The panel showing, if any, and the player's actions on it.
    virtual std::optional<AdPanel> panel() const = 0;
    virtual void closePanel() = 0;  // an advert: closed (a rewarded one watched to the end); the dialog: declined
    virtual void clickPanel() = 0;  // the advert was clicked
    virtual void answerConsent(bool accepted) = 0;

    void setListener(Listener listener) { listener_ = std::move(listener); }
    // Grows whenever what panel() describes changes, so a view follows it only then.
    std::uint64_t panelVersion() const { return panelVersion_; }

protected:
    void panelChanged() { ++panelVersion_; }
    void deliver(const AdEvent& event) {
        if (listener_) listener_(event);
    }

private:
    Listener listener_;
    std::uint64_t panelVersion_ = 0;
};

}  // namespace platform
