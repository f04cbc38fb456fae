// The ad mediation of the desktop: an in-app advert panel. The setting `adsAvailable`
// decides whether adverts load (true) or every load fails with "no fill" (false, the default).
#pragma once

#include <deque>

#include "platform/Settings.h"
#include "platform/standins/AdMediation.h"

namespace platform {

class LocalAdMediation final : public AdMediation {
public:
    explicit LocalAdMediation(const Settings& settings);

    void setAppKey(const std::string& key) override { started_ = !key.empty(); }
    bool loadInterstitial() override;
    bool showInterstitial() override;
    bool fetchRewarded() override;
    bool showRewarded() override;
    bool askConsent() override;
    void poll() override;

    std::optional<AdPanel> panel() const override { return panel_; }
    void closePanel() override;
    void clickPanel() override;
    void answerConsent(bool accepted) override;

private:
    void queue(AdEvent::Kind kind, std::string error = {}) { events_.push_back({kind, std::move(error)}); }

    bool available_;
    bool started_ = false;
    bool interstitialReady_ = false;
    bool rewardedReady_ = false;
    void setPanel(std::optional<AdPanel> panel);
    std::optional<AdPanel> panel_;
    std::deque<AdEvent> events_;
};

}  // namespace platform
