// In-app billing of the chip packs, the root's billing flow: starts the store once a run,
// loads the six products' prices, buys, loads the owned purchases and consumes one per
// inventory load, and hands each consumed purchase's receipt to the purchase gateway script.
//
// A paid purchase is never lost: before a purchase is consumed its record is written to the
// local store (the receipt itself, a secret, to the protected credential storage); once
// consumed it is marked so, and every start of the application sends the marked receipts
// again until the gateway answers them, credited or refused. A refused receipt is written to
// the log and dropped. Receipts reach neither the purchase log nor the client's log: the
// purchase log names only the product and the state.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/net/Gateway.h"
#include "platform/standins/Billing.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/LocalStore.h"
#include "services/shop/Purchases.h"

namespace services {

// One consumed purchase, handed from the billing flow to the receipt request.
struct PurchaseRecord {
    struct Receipt {
        std::string signature;
        std::string signedData;  // the store's JSON text
    };
    std::optional<Receipt> receipt;
    std::string productId;
    double internalOrderId = 0;  // not above 0: the request makes one
};

class BillingHost {
public:
    virtual ~BillingHost() = default;
    virtual void showLoading() = 0;
    virtual void hideLoading() = 0;
    // The root's `log`: the purchase log in the scene's debug field.
    virtual void log(const std::string& text) = 0;
    virtual bool shopOnScene() const = 0;
    // The shop's labels `pretJoker1` to `pretJoker6`.
    virtual void setShopPrices(const std::array<std::string, 6>& labels) = 0;
    virtual void removeShop() = 0;
    virtual void setStatusLine(const std::string& text) = 0;
    virtual std::string useru() const = 0;
    virtual std::string username() const = 0;
    // The shared transport-failure rule of the gateway requests.
    virtual void onIOError() = 0;
    // A credited receipt: `lastCallToGateway` = 0, `GOTDATA` = false, `lll.delayAds()`, `mobilInit()`.
    virtual void purchaseCredited() = 0;
    virtual std::shared_ptr<platform::StoredObject> localStore() = 0;
    // The price labels or the started state changed (the root keeps them under its names).
    virtual void billingChanged() = 0;
};

class BillingFlow : public Purchases {
public:
    static constexpr const char* kPurchasePath = "/php/gatewayPurchaseAndroid.php";
    static constexpr const char* kPendingKey = "pendingPurchases";
    static constexpr double kOrderIdOffset = 10000000000.0;

    BillingFlow(BillingHost& host, platform::Billing& billing, platform::Gateway& gateway,
                platform::CredentialStore& credentials, const platform::Clock& clock, std::string publicKey,
                int versionNumber);
    ~BillingFlow() override;
    BillingFlow(const BillingFlow&) = delete;
    BillingFlow& operator=(const BillingFlow&) = delete;

    // `StoreKitExample`: start billing once a run; the first call also sends the receipts
    // that an earlier run left unanswered.
    void StoreKitExample() override;
    void purchaseSpell(const std::string& productId) override;
    void consumeSpell(const std::string& productId);
    void reloadInventory();
    void loadItemDetails();
    // The scene's receipt request and its reply handler.
    void sendTransAndroid(PurchaseRecord record);
    void completeHandlerPurchaseAndroid(const platform::FormData& reply, double internalOrderId);

    // The price labels of the six packs, in the order of the pack buttons.
    std::array<std::string, 6> priceLabels() const override;
    const std::map<std::string, std::string>& productPrice() const { return productPrice_; }
    bool storeInitialized() const { return storeInitialized_; }
    const std::vector<platform::StorePurchase>& myPurchases() const { return myPurchases_; }
    // The records not yet answered by the gateway.
    platform::Value pendingPurchases() const;

private:
    void onEvent(const platform::BillingEvent& e);
    void onInventory(const platform::BillingEvent& e);
    void onConsumed(const platform::BillingEvent& e);
    void plog(const std::string& text);

    // Pending receipts.
    platform::Value* findPending(const std::string& field, const platform::Value& value);
    bool keepPending(const platform::StorePurchase& purchase);
    double markConsumed(const std::string& orderId, const PurchaseRecord::Receipt& receipt);
    void forgetPending(double internalOrderId);
    void resendPending();
    bool saveReceipt(double internalOrderId, const PurchaseRecord::Receipt& receipt);
    std::optional<PurchaseRecord::Receipt> loadReceipt(double internalOrderId, bool* gone);
    bool flushStore();

    BillingHost& host_;
    platform::Billing& billing_;
    platform::Gateway& gateway_;
    platform::CredentialStore& credentials_;
    const platform::Clock& clock_;
    std::string publicKey_;
    int versionNumber_;

    std::map<std::string, std::string> productPrice_;
    bool storeInitialized_ = false;
    bool resentThisRun_ = false;
    std::vector<platform::StorePurchase> myPurchases_;
    std::vector<platform::HttpClient::Id> requests_;
};

}  // namespace services
