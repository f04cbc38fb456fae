// What the chip shop asks of billing (services::BillingFlow answers to it): buy a pack, start
// billing, the packs' prices.
#pragma once

#include <array>
#include <string>

namespace services {

class Purchases {
public:
    virtual ~Purchases() = default;
    virtual void purchaseSpell(const std::string& productId) = 0;
    // `StoreKitExample`: billing starts (once a run) when the shop opens.
    virtual void StoreKitExample() = 0;
    // The price labels of the six packs, in the order of the pack buttons.
    virtual std::array<std::string, 6> priceLabels() const = 0;
};

}  // namespace services
