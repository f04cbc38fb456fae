// For tests: a billing service whose answers the test scripts. Each call is recorded; the
// next scripted answer for that kind of call is queued and delivered from poll(), in the
// order given; emit() delivers any event at once, for orders no call would produce.
#pragma once

#include <deque>
#include <map>

#include "platform/standins/Billing.h"

namespace platform {

class FakeBilling final : public Billing {
public:
    enum class Call { Start, Details, Purchase, Inventory, Consume };
    struct Recorded {
        Call call;
        std::string argument;  // public key, product id, or the ids joined with ","
        bool operator==(const Recorded&) const = default;
    };

    bool supported() const override { return supportedFlag; }
    void start(const std::string& publicKey) override { record(Call::Start, publicKey); }
    void loadItemDetails(const std::vector<std::string>& productIds) override;
    void purchase(const std::string& productId) override { record(Call::Purchase, productId); }
    void loadInventory() override { record(Call::Inventory, ""); }
    void consume(const std::string& productId) override { record(Call::Consume, productId); }
    void poll() override;

    // The answer (one or more events) to the next call of this kind.
    void script(Call call, std::vector<BillingEvent> answer) { scripts_[call].push_back(std::move(answer)); }
    void emit(const BillingEvent& event) { deliver(event); }

    // Ready-made events.
    static StorePurchase purchaseOf(const std::string& productId, int n = 1);
    static BillingEvent ready();
    static BillingEvent details(std::vector<ProductDetails> items);
    static BillingEvent purchased(const std::string& productId, int n = 1);
    static BillingEvent purchaseFailed(const std::string& productId, BillingError error);
    static BillingEvent inventory(std::vector<StorePurchase> owned);
    static BillingEvent consumed(const StorePurchase& purchase);

    bool supportedFlag = true;
    std::vector<Recorded> calls;

private:
    void record(Call call, std::string argument);

    std::map<Call, std::deque<std::vector<BillingEvent>>> scripts_;
    std::deque<BillingEvent> due_;
};

}  // namespace platform
