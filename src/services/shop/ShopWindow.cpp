/*
 * Lays out the chip shop and turns a tap on a pack into a purchase. build() creates the controls
 * at design coordinates, after which the opener sets texts and prices and calls firstFrame() to
 * start billing. One index from 0 to 5 ties together a pack's caption, button, price label and
 * store product, so these arrays must keep the same order.
 */
#include "services/shop/ShopWindow.h"

#include "app/windows/WindowKit.h"

#include "app/ui/Label.h"
#include "app/ui/Panel.h"
#include "app/ui/Theme.h"
#include "platform/standins/Billing.h"

namespace services {

namespace {

// The captions drawn on the pack buttons, in the order of the products.
constexpr std::array<const char*, 6> kPackArt = {"500 000", "1 000 000", "5 000 000", "250 000", "100 000", "50 000"};
constexpr double kPackW = 230, kPackH = 96, kPackGap = 40;
constexpr double kTop = 150, kRowGap = 190;

}  // namespace

std::shared_ptr<ShopWindow> ShopWindow::create(app::WindowKit& kit, Purchases& purchases) {
    return built(new ShopWindow(kit, purchases));
}

void ShopWindow::build() {
    setName("shopWindow");
    using app::kDesignHeight;
    using app::kDesignWidth;
    back_ = app::ui::makePanel(kDesignWidth, kDesignHeight);
    back_->setName("back");
    addChild(back_);

    const app::ui::LabelStyle title{.size = 30, .bold = true, .align = platform::TextAlign::Center};
    txt_ = app::ui::makeLabel("", kDesignWidth, title);
    txt_->setName("txt");
    txt_->setY(24);
    addChild(txt_);
    txt2_ = app::ui::makeLabel("", kDesignWidth, {.size = 18, .align = platform::TextAlign::Center});
    txt2_->setName("txt2");
    txt2_->setY(kDesignHeight - 60);
    addChild(txt2_);

    const double rowWidth = 3 * kPackW + 2 * kPackGap;
    // Three packs and two gaps make 3 * 230 + 2 * 40 = 770, and the remaining width is split
    // evenly on both sides.
    const double left = (kDesignWidth - rowWidth) / 2;
    const app::ui::LabelStyle section{.size = 20, .color = app::ui::theme::kButtonTop, .bold = true};
    txtPuncteTitle_ = app::ui::makeLabel("", rowWidth, section);
    txtPuncteTitle_->setName("txtPuncteTitle");
    txtPuncteTitle_->setPosition(left, kTop - 40);
    addChild(txtPuncteTitle_);
    txtPuncte2Title_ = app::ui::makeLabel("", rowWidth, section);
    txtPuncte2Title_->setName("txtPuncte2Title");
    txtPuncte2Title_->setPosition(left, kTop + kRowGap - 40);
    addChild(txtPuncte2Title_);

    for (int i = 0; i < 6; ++i) {
        // Three packs to a row: i = 4 is column 1 of row 1, so x is left + 270 and y is 150 + 190
        // = 340.
        const double x = left + (i % 3) * (kPackW + kPackGap);
        const double y = kTop + (i / 3) * kRowGap;
        auto b = app::ui::Button::create(kPackArt[static_cast<std::size_t>(i)], kPackW, kPackH, [this, i] { packf(i); });
        b->setName("bJoker" + std::to_string(i + 1));
        b->setPosition(x, y);
        addChild(b);
        bJoker_[static_cast<std::size_t>(i)] = b;
        // The product's default price stands here until setPrices() overwrites it.
        auto price = app::ui::makeLabel(platform::kStoreProducts[static_cast<std::size_t>(i)].defaultPrice, kPackW,
                                        {.size = 20, .bold = true, .align = platform::TextAlign::Center});
        price->setName("pretJoker" + std::to_string(i + 1));
        price->setPosition(x, y + kPackH + 8);
        addChild(price);
        pretJoker_[static_cast<std::size_t>(i)] = price;
    }

    confirmBut_ = app::ui::Button::create("", 200, 56);
    confirmBut_->setName("confirmBut");
    confirmBut_->labelField()->setName("txt3");
    confirmBut_->setPosition((kDesignWidth - 200) / 2, kDesignHeight - 130);
    addChild(confirmBut_);
    restoreBut_ = app::ui::Button::create("Restore", 160, 44);
    restoreBut_->setName("restoreBut");
    restoreBut_->setPosition(24, kDesignHeight - 68);
    addChild(restoreBut_);
    // Only detaches the window; Shop::onScene() therefore checks the parent as well as the slot.
    xbut_ = app::ui::CloseButton::create([this] { removeFromParent(); });
    xbut_->setName("xbut");
    xbut_->setPosition(kDesignWidth - app::ui::theme::kCloseSize - 16, 16);
    addChild(xbut_);
}

void ShopWindow::firstFrame(bool android, double arataRestoreBut) {
    confirmBut_->setVisible(false);
    purchases_.StoreKitExample();
    // This only ever hides the button, which build() leaves visible: it stays when `android` is
    // false and the switch is, say, 1.
    if (android || arataRestoreBut == 0) restoreBut_->setVisible(false);
}

// Clears what an earlier attempt left on the window and raises the overlay before the purchase
// call, so whatever that call does to the overlay comes afterwards. The index must be 0 to 5; at()
// throws for others, including a negative one, which the cast turns into a huge value.
void ShopWindow::packf(int index) {
    confirmBut_->setVisible(false);
    txt2_->setText("");
    kit().showLoading();
    purchases_.purchaseSpell(std::string(platform::kStoreProducts.at(static_cast<std::size_t>(index)).id));
}

// Needs the labels made by build(). Both arrays hold six entries, so the index stays in range.
void ShopWindow::setPrices(const std::array<std::string, 6>& labels) {
    for (std::size_t i = 0; i < labels.size(); ++i) pretJoker_[i]->setText(labels[i]);
}

// Only the background is stretched to the screen; the controls keep their design positions.
void ShopWindow::reArrangeItems(const app::ScreenOffsets& fit) {
    app::stretchBackground(*back_, fit, 0, 0, app::kDesignWidth, app::kDesignHeight);
}

}  // namespace services
