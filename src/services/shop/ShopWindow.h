// The chip shop window `shopWindow`: six pack buttons `bJoker1` to `bJoker6` with their price
// labels `pretJoker1` to `pretJoker6`, the title `txt`, the message line `txt2`, the section
// titles `txtPuncteTitle` and `txtPuncte2Title`, the close button `xbut`, the hidden confirm
// button `confirmBut` (label `txt3`) and the restore button `restoreBut`. A pack button
// starts the purchase of its product; the opener `shopf` (Shop.h) builds and attaches a fresh
// window.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "app/ui/Button.h"
#include "app/windows/Window.h"
#include "app/windows/WindowRules.h"
#include "platform/display/TextField.h"
#include "services/shop/Purchases.h"

namespace services {

class ShopWindow : public app::Window {
public:
    // The chip shop: removed 19th when all windows close; while it is open the five-minute
    // rule waits (the store's purchase screen takes the application to the background).
    static constexpr app::WindowRules kRules{.field = "shopWin", .closeOrder = 19, .role = app::WindowRole::Shop};

    static std::shared_ptr<ShopWindow> create(app::WindowKit& kit, Purchases& purchases);

    // The first frame script: hides `confirmBut`, starts billing, hides `restoreBut` on
    // Android or when the start-up switch `arataRestoreBut` is 0.
    void firstFrame(bool android, double arataRestoreBut);
    void setPrices(const std::array<std::string, 6>& labels);
    void reArrangeItems(const app::ScreenOffsets& fit) override;

    // A pack button's tap: the purchase of its product.
    void packf(int index);

    const platform::SpritePtr& back() const { return back_; }
    const platform::TextFieldPtr& txt() const { return txt_; }
    const platform::TextFieldPtr& txt2() const { return txt2_; }
    const platform::TextFieldPtr& txtPuncteTitle() const { return txtPuncteTitle_; }
    const platform::TextFieldPtr& txtPuncte2Title() const { return txtPuncte2Title_; }
    const std::shared_ptr<app::ui::Button>& bJoker(int i) const { return bJoker_.at(static_cast<std::size_t>(i)); }
    const platform::TextFieldPtr& pretJoker(int i) const { return pretJoker_.at(static_cast<std::size_t>(i)); }
    const std::shared_ptr<app::ui::Button>& confirmBut() const { return confirmBut_; }
    const std::shared_ptr<app::ui::Button>& restoreBut() const { return restoreBut_; }
    const std::shared_ptr<app::ui::CloseButton>& xbut() const { return xbut_; }

private:
    ShopWindow(app::WindowKit& kit, Purchases& purchases) : app::Window(kit), purchases_(purchases) {}
    void build() override;

    Purchases& purchases_;
    platform::SpritePtr back_;
    platform::TextFieldPtr txt_, txt2_, txtPuncteTitle_, txtPuncte2Title_;
    std::array<std::shared_ptr<app::ui::Button>, 6> bJoker_;
    std::array<platform::TextFieldPtr, 6> pretJoker_;
    std::shared_ptr<app::ui::Button> confirmBut_, restoreBut_;
    std::shared_ptr<app::ui::CloseButton> xbut_;
};

}  // namespace services
