/*
 * Opens, updates and closes the chip shop window, keeping the current one in shopWin. shopf()
 * replaces an open window, fills in texts and prices, and runs firstFrame() last, because that
 * call starts billing.
 */
#include "services/shop/Shop.h"

#include "app/Scene.h"

namespace services {

Shop::Shop(app::WindowKit& kit, Purchases& purchases)
    : shopWin(kit.windows(), ShopWindow::kRules), kit_(kit), purchases_(purchases) {}

std::shared_ptr<ShopWindow> Shop::shopf() {
    if (shopWin) shopWin->removeFromParent();
    auto w = ShopWindow::create(kit_, purchases_);
    shopWin.set(w);
    kit_.scene().addChild(w);
    w->txt()->setText(kit_.lang(132));
    w->txt2()->setText("");
    w->txtPuncteTitle()->setText(kit_.lang(247));
    w->txtPuncte2Title()->setText(kit_.lang(247));
    w->confirmBut()->setLabel(kit_.lang(33));
    w->setPrices(purchases_.priceLabels());
    w->reArrangeItems(kit_.screen());
    w->firstFrame(kit_.config().androidBilling(), kit_.state().switches.arataRestoreBut);
    return w;
}

// The window's close button takes it off its parent without going through remove(), so a filled
// slot alone does not prove that the shop is showing.
bool Shop::onScene() const { return shopWin && shopWin->parentRaw() == &kit_.scene(); }

void Shop::setPrices(const std::array<std::string, 6>& labels) {
    if (shopWin) shopWin->setPrices(labels);
}

void Shop::remove() {
    if (shopWin) shopWin->removeFromParent();
    shopWin.clear();
}

}  // namespace services
