/*
 * Drives the advert panel view through a headless stage with a fake advert service behind it. A
 * test sets the service's panel, calls sync() to bring the view up to date, then taps buttons and
 * reads the fake's counters.
 */
#include "services/AdPanelView.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Runtime.h"
#include "platform/render/TextLayout.h"
#include "platform/standins/FakeAdMediation.h"

using namespace platform;

namespace {

// The view is declared last because it is created from the advert service and reads the language
// through this object. The captured pointer also means a Panel must stay where it was built.
struct Panel {
    ManualClock clock;
    Runtime runtime{Runtime::Options{}, clock};
    FakeAdMediation ads;
    std::string limba = "en";
    std::shared_ptr<services::AdPanelView> view = services::AdPanelView::create(ads, [this] { return limba; });

    Panel() { runtime.stage().addChild(view); }
    // Presses and releases at the centre in stage coordinates, so the tap goes through the stage's
    // own hit testing instead of calling a handler: x = 100 with width 40 is tapped at 120.
    void tap(const DisplayObject& o) {
        auto b = o.getBounds(&runtime.stage());
        runtime.stage().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        runtime.stage().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    }
};

}  // namespace

TEST(AdPanelView, FollowsTheServicePanelAndPassesTheActionsOn) {
    Panel p;
    p.view->sync();
    EXPECT_FALSE(p.view->visible());

    p.ads.showPanel(AdPanel{AdPanel::Kind::Interstitial, "Advert", "Close it"});
    p.view->sync();
    ASSERT_TRUE(p.view->visible());
    EXPECT_EQ(p.view->headline()->text(), "Advert");
    EXPECT_EQ(p.view->primary()->label(), "Close");
    p.tap(*p.view->secondary());
    EXPECT_EQ(p.ads.panelClicks, 1);
    p.tap(*p.view->primary());
    EXPECT_EQ(p.ads.panelCloses, 1);

    // The new language is picked up by the next sync(), without building the view again.
    p.limba = "ro";
    p.ads.showPanel(AdPanel{AdPanel::Kind::Consent, "Reclame", "Accepti?"});
    p.view->sync();
    EXPECT_EQ(p.view->secondary()->label(), "Refuz");
    // For consent, primary answers true and secondary false, in tap order.
    p.tap(*p.view->primary());
    p.tap(*p.view->secondary());
    EXPECT_EQ(p.ads.consentAnswers, (std::vector<bool>{true, false}));

    p.ads.showPanel(std::nullopt);
    p.view->sync();
    EXPECT_FALSE(p.view->visible());
}

TEST(AdPanelView, HeadlessScreenshot) {
    Panel p;
    p.ads.showPanel(AdPanel{AdPanel::Kind::Rewarded, "Rewarded advert", "Close the advert to collect the reward"});
    p.view->sync();
    // Every character of the headline must have a glyph in the font.
    EXPECT_EQ(p.view->headline()->layout().unknownGlyphs(), 0);
    std::filesystem::create_directories(POKER_BINARY_DIR "/screenshots");
    std::string error;
    ASSERT_TRUE(p.runtime.saveScreenshot(POKER_BINARY_DIR "/screenshots/advertPanel.png", &error)) << error;
    Image img = p.runtime.renderToImage();
    EXPECT_NE(img.at(5, 5), img.at(544, 320)) << "the dimmed margin and the card differ";
}
