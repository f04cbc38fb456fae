// The billing service of the desktop: a local sandbox store with the six products at their
// default prices. Purchases always succeed (unless the product is unknown or still owned),
// are signed with the sandbox's private key (setting `storeSandboxPrivateKey`) and stay
// owned until consumed. Owned purchases live in a small file of their own in the user data
// folder, so a purchase interrupted before its consumption is still owned after a restart.
// The file holds no receipt: each line carries order id, product and time, sealed with a
// key derived from the private key; tokens and signatures are made again on reading, and
// lines whose seal does not match are dropped.
#pragma once

#include <deque>
#include <optional>

#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/standins/Billing.h"
#include "platform/standins/StoreSignature.h"

namespace platform {

class SandboxBilling final : public Billing {
public:
    // `storeFile` defaults to store-sandbox.txt in the user data folder.
    SandboxBilling(const Settings& settings, const Clock& clock, std::string storeFile = {});
    ~SandboxBilling() override;
    SandboxBilling(const SandboxBilling&) = delete;
    SandboxBilling& operator=(const SandboxBilling&) = delete;

    bool supported() const override { return signer_.has_value(); }
    void start(const std::string& publicKey) override;
    void loadItemDetails(const std::vector<std::string>& productIds) override;
    void purchase(const std::string& productId) override;
    void loadInventory() override;
    void consume(const std::string& productId) override;
    void poll() override;

    // The text the sandbox signs for a purchase.
    static std::string signedDataOf(const StorePurchase& purchase);

private:
    void queue(BillingEvent event) { events_.push_back(std::move(event)); }
    void loadOwned();
    bool saveOwned();
    std::string randomToken(std::size_t bytes) const;
    std::string seal(const std::string& text) const;
    static std::string sealedText(const std::string& orderId, const std::string& productId, const std::string& time);
    // Fills in token, signed data and signature from order id, product and time.
    bool complete(StorePurchase& purchase) const;

    const Clock& clock_;
    std::string storeFile_;
    std::optional<StoreSigner> signer_;
    std::vector<unsigned char> fileKey_;
    bool started_ = false;
    std::vector<StorePurchase> owned_;
    std::deque<BillingEvent> events_;
};

}  // namespace platform
