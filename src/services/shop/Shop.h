// The chip shop: its window field `shopWin` and its opener `shopf`, which removes an open
// shop window and attaches a new one to the scene (no drop-in) with its texts (132 the title,
// 247 the section titles, 33 the confirm button) and prices, its background stretched by the
// screen offsets; then billing starts.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "app/windows/WindowTable.h"
#include "services/shop/ShopWindow.h"

namespace services {

class Shop {
public:
    Shop(app::WindowKit& kit, Purchases& purchases);

    std::shared_ptr<ShopWindow> shopf();
    // The shop on the scene, its price labels, its removal (a completed purchase closes it).
    bool onScene() const;
    void setPrices(const std::array<std::string, 6>& labels);
    void remove();

    app::WindowSlot<ShopWindow> shopWin;

private:
    app::WindowKit& kit_;
    Purchases& purchases_;
};

}  // namespace services
