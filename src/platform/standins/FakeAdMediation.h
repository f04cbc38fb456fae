// For tests: an ad mediation service whose answers the test scripts. Each call is recorded;
// the next scripted answer for that kind of call is delivered from poll(), in the order
// given; emit() delivers any event at once. refuse() makes a kind of call return false.
#pragma once

#include <deque>
#include <map>
#include <set>
#include <vector>

#include "platform/standins/AdMediation.h"

namespace platform {

class FakeAdMediation final : public AdMediation {
public:
    enum class Call { SetAppKey, LoadInterstitial, ShowInterstitial, FetchRewarded, ShowRewarded, AskConsent };

    void setAppKey(const std::string& key) override {
        appKey = key;
        record(Call::SetAppKey);
    }
    bool loadInterstitial() override { return record(Call::LoadInterstitial); }
    bool showInterstitial() override { return record(Call::ShowInterstitial); }
    bool fetchRewarded() override { return record(Call::FetchRewarded); }
    bool showRewarded() override { return record(Call::ShowRewarded); }
    bool askConsent() override { return record(Call::AskConsent); }
    void poll() override;

    std::optional<AdPanel> panel() const override {
        ++panelReads;
        return panelShown_;
    }
    void closePanel() override { ++panelCloses; }
    void clickPanel() override { ++panelClicks; }
    void answerConsent(bool accepted) override { consentAnswers.push_back(accepted); }

    void script(Call call, std::vector<AdEvent> answer) { scripts_[call].push_back(std::move(answer)); }
    void emit(AdEvent::Kind kind, std::string error = {}) { deliver({kind, std::move(error)}); }
    void refuse(Call call) { refused_.insert(call); }

    std::vector<Call> calls;
    std::string appKey;
    // What panel() shows from now on.
    void showPanel(std::optional<AdPanel> panel) {
        panelShown_ = std::move(panel);
        panelChanged();
    }
    mutable int panelReads = 0;
    int panelCloses = 0;
    int panelClicks = 0;
    std::vector<bool> consentAnswers;

private:
    bool record(Call call);

    std::map<Call, std::deque<std::vector<AdEvent>>> scripts_;
    std::set<Call> refused_;
    std::deque<AdEvent> due_;
    std::optional<AdPanel> panelShown_;
};

}  // namespace platform
