// In-app billing of consumable products: item details, purchase, inventory and consume.
// Every answer comes back as a BillingEvent from poll(), never from inside the call that
// asked. The store's own product ids and default price labels are listed here in the order
// of the shop's pack buttons.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct StoreProduct {
    std::string_view id;
    std::string_view defaultPrice;
};

inline constexpr std::array<StoreProduct, 6> kStoreProducts = {{
    {"com.brivonta.poker.points500k", "EUR 7.99"},
    {"com.brivonta.poker.points1000k", "EUR 12.99"},
    {"com.brivonta.poker.points5000k", "EUR 59.99"},
    {"com.brivonta.poker.points250k", "EUR 4.49"},
    {"com.brivonta.poker.points100k", "EUR 2.29"},
    {"com.brivonta.poker.points50k", "EUR 1.09"},
}};
const StoreProduct* findStoreProduct(std::string_view id);

struct ProductDetails {
    std::string productId;
    std::string title;
    std::string description;
    std::string price;  // the store's price text
    bool operator==(const ProductDetails&) const = default;
};

// One owned purchase with its receipt: `signedData` is the JSON text the store signed,
// `signature` its Base64 RSA-SHA256 signature.
struct StorePurchase {
    std::string orderId;
    std::string productId;
    std::string purchaseToken;
    std::int64_t purchaseTimeMs = 0;
    std::string signedData;
    std::string signature;
    bool operator==(const StorePurchase&) const = default;
};

enum class BillingError {
    None = 0,
    NotStarted = 1,
    Unsupported = 2,
    Cancelled = 3,     // the player backed out
    Failed = 4,        // the store could not complete it
    AlreadyOwned = 5,  // an earlier purchase of it is not consumed yet
    NotOwned = 6,      // consume of something not owned
    UnknownProduct = 7,
};
const char* billingErrorText(BillingError error);

struct BillingEvent {
    enum class Kind {
        ServiceReady,
        ServiceNotSupported,
        DetailsLoaded,     // items
        DetailsFailed,     // error
        PurchaseSucceeded, // productId, purchases (the new one first)
        PurchaseFailed,    // productId, error
        InventoryLoaded,   // purchases (owned, not consumed)
        InventoryFailed,   // error
        ConsumeSucceeded,  // productId, purchases (the consumed one), signature, signedData
        ConsumeFailed,     // productId, error
    };
    Kind kind = Kind::ServiceReady;
    std::string productId;
    std::vector<ProductDetails> items;
    std::vector<StorePurchase> purchases;
    BillingError error = BillingError::None;
    std::string errorText;
    std::string signature;
    std::string signedData;

    int errorId() const { return static_cast<int>(error); }
    static BillingEvent failure(Kind kind, BillingError error, std::string productId = {});
};

class Billing {
public:
    using Listener = std::function<void(const BillingEvent&)>;

    virtual ~Billing() = default;
    virtual bool supported() const = 0;
    // Starts the service with the store's public key (PEM or bare Base64): ServiceReady or
    // ServiceNotSupported.
    virtual void start(const std::string& publicKey) = 0;
    virtual void loadItemDetails(const std::vector<std::string>& productIds) = 0;
    virtual void purchase(const std::string& productId) = 0;
    virtual void loadInventory() = 0;
    virtual void consume(const std::string& productId) = 0;
    virtual void poll() = 0;
    void setListener(Listener listener) { listener_ = std::move(listener); }

protected:
    void deliver(const BillingEvent& event) {
        if (listener_) listener_(event);
    }

private:
    Listener listener_;
};

}  // namespace platform
