/*
 * Opens the shop window on a bare runtime, with no app around it, and checks its texts, its
 * buttons and what a tap sets off. A small fixture owns the stage, the slot that holds the open
 * window and the records that the window's callbacks write to. Taps travel through the stage as
 * pointer events, so a button has to be reachable there and not merely present. The tests that tap
 * or render call firstFrame themselves right after opening.
 */
#include "services/ShopWindow.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Runtime.h"
#include "platform/render/TextLayout.h"
#include "platform/standins/Billing.h"

using namespace platform;
using services::ShopWindow;

namespace {

struct Shop {
    ManualClock clock;
    Runtime runtime{Runtime::Options{}, clock};
    SpritePtr scene = std::make_shared<Sprite>();
    DisplayObjectPtr shopWin;
    std::vector<std::string> bought;
    int loadingShows = 0, storeStarts = 0;

    Shop() { runtime.stage().addChild(scene); }
    std::shared_ptr<ShopWindow> open(const app::ScreenOffsets& fit = {}) {
        // The opener gets the slot of the current window, so a second call finds the first window
        // there and can replace it. The callbacks capture this fixture and must not run after it
        // is gone.
        auto w = services::shopf(*scene, shopWin,
                                 {[this] { ++loadingShows; }, [this](const std::string& id) { bought.push_back(id); },
                                  [this] { ++storeStarts; }},
                                 {"Magazin", "Puncte", "Confirma"}, prices, fit);
        return w;
    }
    void tap(const DisplayObject& o) {
        // The bounds are taken in stage coordinates, and press and release both fall on their
        // centre.
        auto b = o.getBounds(&runtime.stage());
        runtime.stage().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        runtime.stage().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    }
    std::array<std::string, 6> prices = {"RON 39,99", "EUR 12.99", "EUR 59.99", "EUR 4.49", "EUR 2.29", "EUR 1.09"};
};

}  // namespace

TEST(ShopWindow, OpenerBuildsAFreshWindowWithItsTextsAndPrices) {
    Shop s;
    auto first = s.open();
    auto w = s.open({true, 20, 10});
    EXPECT_EQ(first->parent(), nullptr) << "an open shop is replaced";
    EXPECT_EQ(s.shopWin, w);
    EXPECT_EQ(w->parent(), s.scene);
    EXPECT_EQ(w->txt()->text(), "Magazin");
    EXPECT_EQ(w->txt2()->text(), "");
    EXPECT_EQ(w->txtPuncteTitle()->text(), "Puncte");
    EXPECT_EQ(w->txtPuncte2Title()->text(), "Puncte");
    EXPECT_EQ(w->confirmBut()->label(), "Confirma");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(w->pretJoker(i)->text(), s.prices[static_cast<std::size_t>(i)]) << i;
    // The offsets 20 and 10 extend the background on both sides: it starts at -20 and -10 and
    // grows by twice the offset, 40 in width and 20 in height.
    EXPECT_EQ(w->back()->x(), -20);
    EXPECT_EQ(w->back()->y(), -10);
    EXPECT_DOUBLE_EQ(w->back()->width(), app::kDesignWidth + 40);
    EXPECT_DOUBLE_EQ(w->back()->height(), app::kDesignHeight + 20);
}

TEST(ShopWindow, FirstFrameStartsBillingAndShowsRestoreOnlyOffAndroidWhenAllowed) {
    struct Case {
        bool android;
        double arataRestoreBut;
        bool restoreShown;
    };
    // The first two cases each miss one condition and only the last meets both, so neither
    // condition alone may show the button.
    for (auto c : {Case{true, 1, false}, Case{false, 0, false}, Case{false, 1, true}}) {
        Shop s;
        auto w = s.open();
        w->firstFrame(c.android, c.arataRestoreBut);
        EXPECT_FALSE(w->confirmBut()->visible());
        EXPECT_EQ(w->restoreBut()->visible(), c.restoreShown) << c.android << " " << c.arataRestoreBut;
        EXPECT_EQ(s.storeStarts, 1);
    }
}

TEST(ShopWindow, PackButtonsBuyTheirProductsAndCloseRemoves) {
    Shop s;
    auto w = s.open();
    w->firstFrame(true, 1);
    std::vector<std::string> expected;
    for (int i = 0; i < 6; ++i) {
        s.tap(*w->bJoker(i));
        // Button i has to buy the product at index i, so the comparison below checks the order as
        // well as the ids.
        expected.emplace_back(kStoreProducts[static_cast<std::size_t>(i)].id);
    }
    EXPECT_EQ(s.bought, expected);
    EXPECT_EQ(s.loadingShows, 6);
    s.tap(*w->xbut());
    EXPECT_EQ(w->parent(), nullptr);
}

TEST(ShopWindow, HeadlessScreenshot) {
    Shop s;
    auto w = s.open();
    w->firstFrame(true, 1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(w->pretJoker(i)->layout().unknownGlyphs(), 0);
    EXPECT_EQ(w->txt()->layout().unknownGlyphs(), 0);
    std::filesystem::create_directories(POKER_BINARY_DIR "/screenshots");
    std::string error;
    ASSERT_TRUE(s.runtime.saveScreenshot(POKER_BINARY_DIR "/screenshots/shopWindow.png", &error)) << error;
    Image img = s.runtime.renderToImage();
    ASSERT_EQ(img.width, 1088);
    // One pixel near the corner against one in the middle column (544 is half of 1088): a coarse
    // check, but a blank picture fails it.
    EXPECT_NE(img.at(10, 10), img.at(544, 200)) << "the panel and a pack button differ";
}
