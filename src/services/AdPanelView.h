// The advert panel: what the ad mediation service has on screen (an interstitial, a rewarded
// advert or the consent dialog), drawn over everything with a blocker below it, and the
// player's actions on it: close or open an advert; accept or decline the consent dialog.
// sync() runs once a frame and follows the service's panel when it has changed.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ui/Button.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"
#include "platform/standins/AdMediation.h"

namespace services {

class AdPanelView : public platform::Sprite {
public:
    // `limba` gives the interface language ("ro" picks the Romanian labels).
    static std::shared_ptr<AdPanelView> create(platform::AdMediation& ads, std::function<std::string()> limba);

    // Shows, changes or hides the panel to match the service.
    void sync();

    const std::optional<platform::AdPanel>& shown() const { return shown_; }
    const std::shared_ptr<app::ui::Button>& primary() const { return primary_; }
    const std::shared_ptr<app::ui::Button>& secondary() const { return secondary_; }
    const platform::TextFieldPtr& headline() const { return headline_; }

private:
    AdPanelView(platform::AdMediation& ads, std::function<std::string()> limba)
        : ads_(ads), limba_(std::move(limba)) {}
    void build(const platform::AdPanel& panel);

    platform::AdMediation& ads_;
    std::function<std::string()> limba_;
    std::optional<platform::AdPanel> shown_;
    std::uint64_t syncedVersion_ = 0;  // the service's panel version shown
    std::shared_ptr<app::ui::Button> primary_, secondary_;
    platform::TextFieldPtr headline_, hint_;
};

}  // namespace services
