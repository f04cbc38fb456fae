/*
 * Plays back scripted billing answers and builds the events that scripts are made of. A call goes
 * through record(), which notes it and moves the next answer for that kind of call into due_;
 * poll() then delivers what is queued.
 */
#include "platform/standins/FakeBilling.h"

namespace platform {

using Kind = BillingEvent::Kind;

void FakeBilling::loadItemDetails(const std::vector<std::string>& productIds) {
    std::string joined;
    // The comma is added only once something has been joined, so ids a and b give "a,b".
    for (const auto& id : productIds) joined += (joined.empty() ? "" : ",") + id;
    record(Call::Details, joined);
}

void FakeBilling::record(Call call, std::string argument) {
    calls.push_back({call, std::move(argument)});
    auto it = scripts_.find(call);
    // A call with no script left is recorded and produces no event.
    if (it == scripts_.end() || it->second.empty()) return;
    for (auto& e : it->second.front()) due_.push_back(std::move(e));
    // One answer is used per call, however many events it holds; the next call of this kind takes
    // the next one.
    it->second.pop_front();
}

void FakeBilling::poll() {
    std::deque<BillingEvent> now;
    // Swapping first means a listener may make new calls while events are delivered; their answers
    // wait for the next poll.
    now.swap(due_);
    for (const auto& e : now) deliver(e);
}

// The same product and n give the same purchase: n = 2 yields "ORDER.2", "token2" and time
// 1700000000002. The signature is fixed text plus n, not computed from signedData.
StorePurchase FakeBilling::purchaseOf(const std::string& productId, int n) {
    StorePurchase p;
    p.orderId = "ORDER." + std::to_string(n);
    p.productId = productId;
    p.purchaseToken = "token" + std::to_string(n);
    p.purchaseTimeMs = 1700000000000 + n;
    p.signedData = "{\"orderId\":\"" + p.orderId + "\",\"productId\":\"" + productId + "\"}";
    p.signature = "c2lnbmF0dXJl" + std::to_string(n);
    return p;
}

// A default event already has the kind ServiceReady.
BillingEvent FakeBilling::ready() { return BillingEvent{}; }

BillingEvent FakeBilling::details(std::vector<ProductDetails> items) {
    BillingEvent e;
    e.kind = Kind::DetailsLoaded;
    e.items = std::move(items);
    return e;
}

BillingEvent FakeBilling::purchased(const std::string& productId, int n) {
    BillingEvent e;
    e.kind = Kind::PurchaseSucceeded;
    e.productId = productId;
    e.purchases.push_back(purchaseOf(productId, n));
    return e;
}

BillingEvent FakeBilling::purchaseFailed(const std::string& productId, BillingError error) {
    return BillingEvent::failure(Kind::PurchaseFailed, error, productId);
}

BillingEvent FakeBilling::inventory(std::vector<StorePurchase> owned) {
    BillingEvent e;
    e.kind = Kind::InventoryLoaded;
    e.purchases = std::move(owned);
    return e;
}

BillingEvent FakeBilling::consumed(const StorePurchase& purchase) {
    BillingEvent e;
    e.kind = Kind::ConsumeSucceeded;
    e.productId = purchase.productId;
    e.purchases.push_back(purchase);
    // The receipt fields are given both inside the purchase and on the event itself.
    e.signature = purchase.signature;
    e.signedData = purchase.signedData;
    return e;
}

}  // namespace platform
