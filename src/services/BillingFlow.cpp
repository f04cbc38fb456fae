/*
 * Turns store events into a chain of steps: service ready leads to item details, details to an
 * inventory load, and the inventory to one consumption, whose receipt is posted to the gateway. A
 * successful purchase joins the chain at the inventory load. Along the way a pending record goes
 * from kept to consumed to forgotten; its order id links the record in the local store, the two
 * receipt texts in the credential storage and the gateway request. StoreKitExample begins both
 * this chain and the resending of receipts from an earlier run.
 */
#include "services/BillingFlow.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "services/JsonText.h"

namespace services {

using platform::BillingEvent;
using platform::Value;
using Kind = platform::BillingEvent::Kind;

namespace {

// Builds the credential name of one half of a receipt, "receipt.", the id and ".sig" or ".data".
// Saving, loading and erasing all go through here, so they agree on how the number is written.
std::string receiptName(double internalOrderId, const char* part) {
    return "receipt." + platform::numberToText(internalOrderId) + "." + part;
}

std::string joined(const std::vector<std::string>& items, const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? separator : "") + items[i];
    return out;
}

std::vector<std::string> productIds() {
    std::vector<std::string> ids;
    for (const auto& p : platform::kStoreProducts) ids.emplace_back(p.id);
    return ids;
}

}  // namespace

BillingFlow::BillingFlow(BillingHost& host, platform::Billing& billing, platform::Gateway& gateway,
                         platform::CredentialStore& credentials, const platform::Clock& clock, std::string publicKey,
                         int versionNumber)
    : host_(host),
      billing_(billing),
      gateway_(gateway),
      credentials_(credentials),
      clock_(clock),
      publicKey_(std::move(publicKey)),
      versionNumber_(versionNumber) {
    // Gives each known product a label before the store has answered. priceLabels and the price
    // update in onEvent both rely on these keys being present.
    for (const auto& p : platform::kStoreProducts) productPrice_[std::string(p.id)] = std::string(p.defaultPrice);
}

// The store listener and the gateway callbacks hold a raw this, so both are detached before the
// object goes away.
BillingFlow::~BillingFlow() {
    if (storeInitialized_) billing_.setListener({});
    for (auto id : requests_) gateway_.cancel(id);
}

void BillingFlow::plog(const std::string& text) {
    host_.log(text);
    platform::log::debug("billing", text);
}

// Takes the first six entries of kStoreProducts in their order. The at() call throws for an
// unknown id, but the constructor has entered each of them.
std::array<std::string, 6> BillingFlow::priceLabels() const {
    std::array<std::string, 6> labels;
    for (std::size_t i = 0; i < labels.size(); ++i) labels[i] = productPrice_.at(std::string(platform::kStoreProducts[i].id));
    return labels;
}

void BillingFlow::StoreKitExample() {
    // This stands before the billing checks, so old receipts are sent even on a platform without
    // billing. Its own flag is needed because storeInitialized_ stays false there, and repeated
    // calls would send the same receipts again.
    if (!resentThisRun_) {
        resentThisRun_ = true;
        resendPending();
    }
    if (storeInitialized_) return;
    if (!billing_.supported()) {
        plog("Store Kit iOS purchases is not supported on this platform.");
        return;
    }
    plog("initializing StoreKit..");
    // Set before start, so that the first event already has a receiver.
    billing_.setListener([this](const BillingEvent& e) { onEvent(e); });
    plog("StoreKit Initialized.");
    plog("starting billing service...");
    billing_.start(publicKey_);
    storeInitialized_ = true;
    host_.billingChanged();
    plog("Waiting for biling response...");
}

void BillingFlow::purchaseSpell(const std::string& productId) { billing_.purchase(productId); }

// Raises the loading overlay; the consume events, succeeded or failed, take it down again.
void BillingFlow::consumeSpell(const std::string& productId) {
    host_.showLoading();
    billing_.consume(productId);
}

void BillingFlow::reloadInventory() {
    if (!billing_.supported()) return;
    plog("Loading inventory...");
    billing_.loadInventory();  // before the start this ends in a failure event, which is only logged
    plog("Waiting for inventory...");
}

void BillingFlow::loadItemDetails() {
    host_.hideLoading();
    const auto ids = productIds();
    plog("Loading item details for " + joined(ids, ","));
    billing_.loadItemDetails(ids);
    plog("Waiting for item details...");
}

// Drives the flow: most steps are started by the event that ends the step before. Failure events
// are logged and start no further step; the pending records stay as they are, so a later inventory
// load or start can pick them up.
void BillingFlow::onEvent(const BillingEvent& e) {
    switch (e.kind) {
        case Kind::ServiceReady:
            plog("Service ready. Loading inventory...");
            loadItemDetails();
            break;
        case Kind::ServiceNotSupported:
            host_.hideLoading();
            plog("billing service not supported.");
            break;
        case Kind::DetailsLoaded: {
            std::vector<std::string> ids;
            for (const auto& item : e.items) ids.push_back(item.productId);
            plog("details: [" + std::to_string(e.items.size()) + "]=" + joined(ids, ","));
            for (const auto& item : e.items) {
                plog("item id:" + item.productId);
                plog("title:" + item.title);
                plog("description:" + item.description);
                plog("price:" + item.price);
                // Only the six known packs have a label to change.
                auto it = productPrice_.find(item.productId);
                // An empty price from the store keeps the label already there, at first the
                // default one.
                if (it != productPrice_.end() && !item.price.empty()) it->second = item.price;
            }
            host_.billingChanged();
            if (host_.shopOnScene()) host_.setShopPrices(priceLabels());
            reloadInventory();
            host_.hideLoading();
            break;
        }
        case Kind::DetailsFailed:
            plog("Error loading details: " + std::to_string(e.errorId()) + "/" + e.errorText);
            break;
        case Kind::InventoryLoaded:
            onInventory(e);
            break;
        case Kind::InventoryFailed:
            plog("Failed loading inventory: " + std::to_string(e.errorId()) + "/" + e.errorText);
            break;
        case Kind::PurchaseSucceeded:
            // The purchase itself (token, receipt) stays out of the log.
            plog("Successful purchase of '" + e.productId + "'=purchased");
            // The purchase is not consumed directly from this event. The inventory load lists it,
            // and onInventory then records it before consuming it.
            reloadInventory();
            break;
        case Kind::PurchaseFailed:
            host_.hideLoading();
            plog("Failure purchasing '" + e.productId + "', reason:" + e.errorText);
            break;
        case Kind::ConsumeSucceeded:
            onConsumed(e);
            break;
        case Kind::ConsumeFailed:
            host_.hideLoading();
            plog("Consume spell failed:" + std::to_string(e.errorId()) + "/" + e.errorText);
            break;
    }
}

// Works in two passes: first it settles records whose purchase has left the store's list, then it
// takes up at most one purchase that is still owned.
void BillingFlow::onInventory(const BillingEvent& e) {
    plog("Inventory updated.");
    myPurchases_ = e.purchases;

    // A record kept before a consumption whose answer never came (the run stopped in
    // between): the store no longer lists the purchase, so it was consumed; report it now.
    std::vector<double> orphans;
    // Only ids are gathered in this scan; each record is looked up again below, so records are not
    // changed while the list is being walked.
    const Value pending = pendingPurchases();
    for (const Value& entry : pending.arrayRef()) {
        // A record already marked belongs to a request in flight or to the next start's resend;
        // taking it here would send the receipt twice.
        if (entry["consumed"].truthy()) continue;
        const std::string orderId = entry.text("orderId");
        bool owned = std::any_of(e.purchases.begin(), e.purchases.end(),
                                 [&](const platform::StorePurchase& p) { return p.orderId == orderId; });
        if (!owned) orphans.push_back(entry.number("internalOrderId"));
    }
    for (double id : orphans) {
        if (Value* entry = findPending("internalOrderId", id)) {
            entry->set("consumed", true);
            flushStore();
            // If the receipt cannot be loaded now, nothing is sent, but the record is already
            // marked consumed, so resendPending tries it at the next start and drops it if the
            // receipt is gone.
            bool gone = false;
            if (auto receipt = loadReceipt(id, &gone))
                sendTransAndroid({receipt, entry->text("productId"), id});
        }
    }

    std::vector<std::string> ids;
    bool consuming = false;
    for (const auto& p : e.purchases) {
        plog("You own the item:" + p.productId);
        ids.push_back(p.productId);
        if (consuming) continue;
        // Set before the record is written, so a failed write does not move on to the next
        // purchase. With A and B owned, A is tried in this load and B is just logged, to wait for
        // a later one.
        consuming = true;  // one consumption per inventory load
        // The record must be on disk before consumption: once consumed, the purchase is no longer
        // listed by the store, and the record is what still leads to its receipt.
        if (!keepPending(p)) {
            // Without its record the purchase stays owned in the store, to be taken up later.
            platform::log::warning("billing", "purchase of " + p.productId + " not recorded; it is not consumed now");
            continue;
        }
        plog("Consuming spell..." + p.productId);
        consumeSpell(p.productId);
        plog("Waiting for consume response...");
    }
    plog("Inventory: {" + joined(ids, ", ") + "}");
}

// Marks the record first and sends afterwards, so a run that stops before the gateway answers
// leaves a record that the next start sends again.
void BillingFlow::onConsumed(const BillingEvent& e) {
    host_.hideLoading();
    PurchaseRecord record;
    record.receipt = PurchaseRecord::Receipt{e.signature, e.signedData};
    record.productId = e.purchases.empty() ? e.productId : e.purchases.front().productId;
    // Gives 0 when no record has this order id; sendTransAndroid then makes a fresh id.
    if (!e.purchases.empty()) record.internalOrderId = markConsumed(e.purchases.front().orderId, *record.receipt);
    plog("Did consume item:" + record.productId);
    plog("send items to db");
    sendTransAndroid(record);
    if (host_.shopOnScene()) host_.removeShop();
    host_.hideLoading();
    host_.setStatusLine("Processing purchase..Please wait..");
}

// Posts one receipt under its order id. The reply handler gets the same id, which is how the
// answer finds its pending record.
void BillingFlow::sendTransAndroid(PurchaseRecord record) {
    // Written as a negated comparison so that NaN gets a new id too. For example, a clock at
    // 1700000000000 ms gives 1710000000000. Such an id has no pending record, so that receipt is
    // not resent later.
    if (!(record.internalOrderId > 0)) record.internalOrderId = clock_.epochMs() + kOrderIdOffset;
    platform::FormPairs fields = {
        {"uid", host_.useru()},
        {"username", host_.username()},
        {"version", std::to_string(versionNumber_)},
        {"internalOrderId", platform::numberToText(record.internalOrderId)},
    };
    if (record.receipt) {
        // Both texts are registered with the log before they are put into the request fields.
        platform::log::registerSecret(record.receipt->signature);
        platform::log::registerSecret(record.receipt->signedData);
        fields.emplace_back("receipt", json::object({{"signature", record.receipt->signature},
                                                     {"signedData", record.receipt->signedData}}));
        fields.emplace_back("productId", record.productId);
        fields.emplace_back("signature", record.receipt->signature);
        fields.emplace_back("signedData", json::quote(record.receipt->signedData));
    }
    const double orderId = record.internalOrderId;
    // The callbacks are built before post returns the request id, so they share this cell, which
    // is filled in afterwards. When an answer arrives, done uses it to take the request off the
    // list that the destructor cancels.
    auto id = std::make_shared<platform::HttpClient::Id>(0);
    auto done = [this, id] { std::erase(requests_, *id); };
    *id = gateway_.post(
        kPurchasePath, fields,
        [this, orderId, done](const platform::FormData& reply) {
            done();
            completeHandlerPurchaseAndroid(reply, orderId);
        },
        [this, done](const platform::GatewayError&) {
            done();
            host_.onIOError();  // the record stays pending and goes again at the next start
        });
    requests_.push_back(*id);
    plog("sent..");
}

// Settles a record by the gateway's status: "1" is credited and "0" is refused, and both forget
// the record. Any other number changes nothing, so the record stays for the next start.
void BillingFlow::completeHandlerPurchaseAndroid(const platform::FormData& reply, double internalOrderId) {
    const std::string status = reply.get("errortxt");
    plog("sent..OK");
    plog("sent..err." + status);
    const double code = platform::textToNumber(status);
    // The empty text is tested on its own, so that a missing answer cannot count as 0, a refusal,
    // whatever the conversion makes of it.
    if (status.empty() || std::isnan(code)) return;  // no answer on the receipt: it goes again
    if (code == 1) {
        forgetPending(internalOrderId);
        host_.purchaseCredited();
    } else if (code == 0) {
        // The product name is read here because forgetPending erases the entry.
        if (Value* entry = findPending("internalOrderId", internalOrderId))
            platform::log::warning("billing", "receipt refused: product " + entry->text("productId") + ", order " +
                                                  platform::numberToText(internalOrderId));
        forgetPending(internalOrderId);
        host_.hideLoading();
    }
}

// ---- pending receipts ------------------------------------------------------------------

platform::Value BillingFlow::pendingPurchases() const {
    auto store = host_.localStore();
    return store ? store->data[kPendingKey] : Value::array();
}

// Returns a pointer into the live list in the local store, so a change through it changes the
// stored record, to be followed by flushStore. The pointer must not be used after an entry is
// added or erased. Null means no store, no list yet or no match.
Value* BillingFlow::findPending(const std::string& field, const Value& value) {
    auto store = host_.localStore();
    if (!store || !store->data[kPendingKey].isArray()) return nullptr;
    for (Value& entry : store->data.mutableObject().find(kPendingKey)->mutableArray())
        if (entry[field].looseEquals(value)) return &entry;
    return nullptr;
}

// The result tells whether the records reached the disk, which keepPending depends on. No store
// counts as failure.
bool BillingFlow::flushStore() {
    auto store = host_.localStore();
    if (!store) return false;
    auto r = store->flush();
    if (r.failedUnlogged()) platform::log::warning("billing", "purchase records not flushed: " + r.error);
    return r.ok;
}

// True only if both halves were saved; when the signature fails, the data is not tried.
bool BillingFlow::saveReceipt(double internalOrderId, const PurchaseRecord::Receipt& receipt) {
    return credentials_.save(receiptName(internalOrderId, "sig"), receipt.signature).ok() &&
           credentials_.save(receiptName(internalOrderId, "data"), receipt.signedData).ok();
}

// Gives a receipt only when both halves load. The flag gone separates a half that does not exist,
// where retrying is pointless, from another failure such as storage that cannot be read now, where
// the record should be kept.
std::optional<PurchaseRecord::Receipt> BillingFlow::loadReceipt(double internalOrderId, bool* gone) {
    auto sig = credentials_.load(receiptName(internalOrderId, "sig"));
    auto data = credentials_.load(receiptName(internalOrderId, "data"));
    if (gone) *gone = sig.notFound() || data.notFound();
    if (!sig.ok() || !data.ok()) return std::nullopt;
    platform::log::registerSecret(sig.secret);
    platform::log::registerSecret(data.secret);
    return PurchaseRecord::Receipt{sig.secret, data.secret};
}

// Answers whether the purchase may be consumed: true means that its receipt and record are both
// stored.
bool BillingFlow::keepPending(const platform::StorePurchase& p) {
    // A purchase whose consumption failed is listed again by the next load; it keeps its first
    // record and order id.
    if (findPending("orderId", p.orderId)) return true;
    auto store = host_.localStore();
    if (!store) return false;
    // The id also names the stored receipt, so two records sharing one would overwrite each
    // other's texts. If the id for this millisecond is taken, the next whole number is tried until
    // one is free.
    double id = std::floor(clock_.epochMs()) + kOrderIdOffset;
    while (findPending("internalOrderId", id)) id += 1;
    // The receipt goes first, so a record is not written for a receipt that could not be saved.
    if (!saveReceipt(id, {p.signature, p.signedData})) return false;
    if (!store->data[kPendingKey].isArray()) store->data.set(kPendingKey, Value::array());
    store->data.mutableObject().find(kPendingKey)->push(Value::object({{"orderId", p.orderId},
                                                                       {"productId", p.productId},
                                                                       {"internalOrderId", id},
                                                                       {"consumed", false}}));
    if (flushStore()) return true;
    // Without a successful flush the record would exist in memory alone, so it and its receipt are
    // taken back and the caller does not consume.
    forgetPending(id);
    return false;
}

// Moves a record to the state that resendPending looks for and returns its order id, or 0 if there
// is none. The id stays the same as before consumption, so a repeated request carries the same
// number.
double BillingFlow::markConsumed(const std::string& orderId, const PurchaseRecord::Receipt& receipt) {
    Value* entry = findPending("orderId", orderId);
    if (!entry) return 0;
    const double id = entry->number("internalOrderId");
    entry->set("consumed", true);
    saveReceipt(id, receipt);  // the consumption's own copy of the receipt
    flushStore();
    return id;
}

// Removes the record first, then both halves of its receipt, and flushes.
void BillingFlow::forgetPending(double internalOrderId) {
    auto store = host_.localStore();
    if (!store || !store->data[kPendingKey].isArray()) return;
    auto& list = store->data.mutableObject().find(kPendingKey)->mutableArray();
    auto before = list.size();
    std::erase_if(list, [&](const Value& e) { return e["internalOrderId"].looseEquals(internalOrderId); });
    // Nothing matched, as for an id made in sendTransAndroid, so there is no receipt to erase and
    // no reason to flush.
    if (list.size() == before) return;
    credentials_.erase(receiptName(internalOrderId, "sig"));
    credentials_.erase(receiptName(internalOrderId, "data"));
    flushStore();
}

// Sorts the consumed records into those to send and those whose receipt is gone. A receipt that
// fails to load for another reason lands in neither list, and its record waits for the next start.
void BillingFlow::resendPending() {
    std::vector<PurchaseRecord> due;
    std::vector<double> lost;
    for (const Value& entry : pendingPurchases().arrayRef()) {
        if (!entry["consumed"].truthy()) continue;  // still owned: the inventory load takes it up
        const double id = entry.number("internalOrderId");
        bool gone = false;
        if (auto receipt = loadReceipt(id, &gone))
            due.push_back({receipt, entry.text("productId"), id});
        else if (gone)
            lost.push_back(id);
    }
    // Dropping and sending wait until the scan is over, because forgetPending erases from the list
    // of records.
    for (double id : lost) {
        platform::log::warning("billing", "receipt of order " + platform::numberToText(id) + " is gone; record dropped");
        forgetPending(id);
    }
    for (auto& record : due) sendTransAndroid(std::move(record));
}

}  // namespace services
