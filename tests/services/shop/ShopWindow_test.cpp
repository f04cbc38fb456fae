// The chip shop: its opener builds a fresh window with its texts and prices over the screen
// margins, the first frame starts billing and shows the restore button only where allowed,
// the pack buttons buy their products, the close removes it.
#include "services/shop/Shop.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/support/AppFixture.h"
#include "platform/render/TextLayout.h"
#include "platform/standins/Billing.h"

using namespace platform;
using services::ShopWindow;

namespace {

// Billing as the shop sees it: what was bought, how often it started.
struct FakePurchases : services::Purchases {
    // Notes the product id and buys nothing, so a test can compare the taps with the products in
    // order.
    void purchaseSpell(const std::string& id) override { bought.push_back(id); }
    void StoreKitExample() override { ++storeStarts; }
    std::array<std::string, 6> priceLabels() const override { return prices; }
    std::vector<std::string> bought;
    int storeStarts = 0;
    // Six different prices, so that a label placed on the wrong pack would be noticed.
    std::array<std::string, 6> prices = {"RON 39,99", "EUR 12.99", "EUR 59.99", "EUR 4.49", "EUR 2.29", "EUR 1.09"};
};

struct Shop : apptest::AppFixture {
    void SetUp() override {
        start();
        dropLoadingOverlay();
        // The window takes its texts from these entries when it is built, so they are set before
        // any test calls shopf.
        auto& l = scene().lists.langs;
        l[132] = "Magazin";
        l[247] = "Puncte";
        l[33] = "Confirma";
        shop = std::make_unique<services::Shop>(kit(), purchases);
    }
    // Presses and releases at the centre of the object in stage coordinates, so the tap passes
    // through the stage's own hit test and fails if something else covers the button.
    void tap(const DisplayObject& o) {
        auto b = o.getBounds(&runtime.stage());
        runtime.stage().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        runtime.stage().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    }
    // Declared before the shop, which works on this same object: members are destroyed in reverse
    // order, so the shop goes first.
    FakePurchases purchases;
    std::unique_ptr<services::Shop> shop;
};

TEST_F(Shop, OpenerBuildsAFreshWindowWithItsTextsAndPrices) {
    auto first = shop->shopf();
    // The margins are set between the two openings, because the window reads them while it is
    // built. The first window exists just to be replaced.
    root->fitting.nuMaiFacResize = true;
    root->fitting.offSetX = 20;
    root->fitting.offSetY = 10;
    auto w = shop->shopf();
    EXPECT_EQ(first->parent(), nullptr) << "an open shop is replaced";
    EXPECT_EQ(shop->shopWin.get(), w);
    EXPECT_EQ(w->parent(), root->scena());
    EXPECT_TRUE(scene().windows.table.shown(app::WindowRole::Shop)) << "the five-minute rule waits while it is open";
    EXPECT_EQ(w->txt()->text(), "Magazin");
    EXPECT_EQ(w->txt2()->text(), "");
    EXPECT_EQ(w->txtPuncteTitle()->text(), "Puncte");
    EXPECT_EQ(w->txtPuncte2Title()->text(), "Puncte");
    EXPECT_EQ(w->confirmBut()->label(), "Confirma");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(w->pretJoker(i)->text(), purchases.prices[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(w->back()->x(), -20);
    EXPECT_EQ(w->back()->y(), -10);
    // The margin is added on both sides: 20 left and 20 right make 40 more in width, 10 above and
    // 10 below make 20 more in height. The negative position moves the start into the margin.
    EXPECT_DOUBLE_EQ(w->back()->width(), app::kDesignWidth + 40);
    EXPECT_DOUBLE_EQ(w->back()->height(), app::kDesignHeight + 20);
}

TEST_F(Shop, FirstFrameStartsBillingAndShowsRestoreOnlyOffAndroidWhenAllowed) {
    struct Case {
        bool android;
        double arataRestoreBut;
        bool restoreShown;
    };
    // Android hides the button even when the value allows it; elsewhere the value decides, 0 for
    // hidden and 1 for shown.
    for (auto c : {Case{true, 1, false}, Case{false, 0, false}, Case{false, 1, true}}) {
        purchases.storeStarts = 0;
        // Built directly and not through the opener, so that the test can call firstFrame itself
        // with the platform and the value it wants.
        auto w = ShopWindow::create(kit(), purchases);
        w->firstFrame(c.android, c.arataRestoreBut);
        EXPECT_FALSE(w->confirmBut()->visible());
        EXPECT_EQ(w->restoreBut()->visible(), c.restoreShown) << c.android << " " << c.arataRestoreBut;
        EXPECT_EQ(purchases.storeStarts, 1);
    }
}

TEST_F(Shop, PackButtonsBuyTheirProductsAndCloseRemoves) {
    auto w = shop->shopf();
    std::vector<std::string> expected;
    for (int i = 0; i < 6; ++i) {
        tap(*w->bJoker(i));
        // Pack i has to buy entry i of the product table, so the button order and the table order
        // must stay the same.
        expected.emplace_back(kStoreProducts[static_cast<std::size_t>(i)].id);
        EXPECT_TRUE(scene().windows.loading) << "each purchase shows the overlay";
        // Removed at once, so that the next round's check needs an overlay of its own and the next
        // tap is not covered.
        scene().loading().removeNow();
    }
    EXPECT_EQ(purchases.bought, expected);
    tap(*w->xbut());
    EXPECT_EQ(w->parent(), nullptr);
}

TEST_F(Shop, HeadlessScreenshot) {
    auto w = shop->shopf();
    // Zero unknown glyphs means that the font can draw every character of the price labels, the
    // comma and the currency codes included.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(w->pretJoker(i)->layout().unknownGlyphs(), 0);
    EXPECT_EQ(w->txt()->layout().unknownGlyphs(), 0);
    // The directory has to exist before the screenshot is written into it.
    std::filesystem::create_directories(POKER_BINARY_DIR "/screenshots");
    std::string error;
    ASSERT_TRUE(runtime.saveScreenshot(POKER_BINARY_DIR "/screenshots/shopWindow.png", &error)) << error;
    Image img = runtime.renderToImage();
    // Asserted before the pixels are read, since the point at x 544 is chosen as the middle of a
    // 1088 pixel wide image.
    ASSERT_EQ(img.width, 1088);
    EXPECT_NE(img.at(10, 10), img.at(544, 200)) << "the panel and a pack button differ";
}

}  // namespace
