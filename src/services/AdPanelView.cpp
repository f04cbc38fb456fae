/*
 * Mirrors the ad service's current panel as display objects. A once-a-frame sync compares version
 * numbers, then panel contents, and rebuilds the children from scratch on a real change. Button
 * presses go straight to the service and leave the view untouched, so what is drawn changes in
 * sync and nowhere else.
 */
#include "services/AdPanelView.h"

#include "app/ScreenFit.h"
#include "app/ui/Blocker.h"
#include "app/ui/Label.h"
#include "app/ui/Panel.h"
#include "app/ui/Theme.h"

namespace services {

using platform::AdPanel;

namespace {

constexpr double kCardW = 620, kCardH = 380;

}  // namespace

std::shared_ptr<AdPanelView> AdPanelView::create(platform::AdMediation& ads, std::function<std::string()> limba) {
    std::shared_ptr<AdPanelView> v(new AdPanelView(ads, std::move(limba)));
    v->setName("adPanel");
    v->setVisible(false);
    return v;
}

void AdPanelView::sync() {
    if (syncedVersion_ == ads_.panelVersion()) return;
    syncedVersion_ = ads_.panelVersion();
    auto panel = ads_.panel();
    // A new version may carry an equal panel; returning here keeps the existing buttons and labels
    // instead of rebuilding them.
    if (panel == shown_) return;
    shown_ = panel;
    removeChildren();
    // These pointers would otherwise keep the removed controls alive and reachable through the
    // accessors while no panel is shown.
    primary_.reset();
    secondary_.reset();
    headline_.reset();
    hint_.reset();
    setVisible(panel.has_value());
    if (panel) build(*panel);
}

void AdPanelView::build(const AdPanel& panel) {
    using app::kDesignHeight;
    using app::kDesignWidth;
    const bool ro = limba_ && limba_() == "ro";
    // Added first so that it lies beneath the card and its controls.
    addChild(app::ui::makeBlocker(kDesignWidth, kDesignHeight, app::ui::theme::kBlockerAlpha));

    auto card = app::ui::makePanel(kCardW, kCardH);
    const double x = (kDesignWidth - kCardW) / 2, y = (kDesignHeight - kCardH) / 2;
    card->setPosition(x, y);
    addChild(card);

    headline_ = app::ui::makeLabel(panel.headline, kCardW - 40,
                                   {.size = 28, .bold = true, .align = platform::TextAlign::Center});
    headline_->setName("headline");
    headline_->setPosition(x + 20, y + 60);
    addChild(headline_);
    hint_ = app::ui::makeLabel(panel.hint, kCardW - 40, {.size = 18, .align = platform::TextAlign::Center});
    hint_->setName("hint");
    hint_->setPosition(x + 20, y + 150);
    addChild(hint_);

    const bool consent = panel.kind == AdPanel::Kind::Consent;
    std::string first, second;
    if (consent) {
        first = "Accept";
        second = ro ? "Refuz" : "Decline";
    } else {
        first = ro ? "Închide" : "Close";
        second = ro ? "Deschide" : "Open";
    }
    // The handlers only tell the service; the panel changes at the next sync.
    primary_ = app::ui::Button::create(first, 200, 56, [this, consent] {
        if (consent)
            ads_.answerConsent(true);
        else
            ads_.closePanel();
    });
    primary_->setName("primary");
    // On the 620 wide card the buttons cover 90 to 290 and 330 to 530, leaving a gap of 40 and
    // equal margins of 90.
    primary_->setPosition(x + kCardW / 2 - 220, y + kCardH - 90);
    addChild(primary_);
    secondary_ = app::ui::Button::create(second, 200, 56, [this, consent] {
        if (consent)
            ads_.answerConsent(false);
        else
            ads_.clickPanel();
    });
    secondary_->setName("secondary");
    secondary_->setPosition(x + kCardW / 2 + 20, y + kCardH - 90);
    addChild(secondary_);
}

}  // namespace services
