/*
 * Takes the purchase flow through scripted store events and gateway answers, over several
 * simulated runs of the application. An owned purchase is first recorded, then consumed, then
 * reported to the gateway, and its record goes away once the gateway gives a final answer. The
 * tests break this chain at each stage and check that a paid purchase is neither lost nor credited
 * twice. Runs share just the local store and the credential storage, so whatever a later run knows
 * must have been kept there.
 */
#include "services/BillingFlow.h"

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/standins/FakeBilling.h"

using namespace platform;
using services::BillingFlow;
using Call = FakeBilling::Call;

namespace {

// Places 0, 1 and 5 of the product table; the place also decides which price label a product
// fills.
const std::string kP1(kStoreProducts[0].id), kP2(kStoreProducts[1].id), kP6(kStoreProducts[5].id);

// What the flow needs of the root and the scene; a credited receipt reloads the start-up
// data, which reloads the inventory.
struct Host : services::BillingHost {
    FakeLocalStore& backend;
    // Set once the flow exists, since the flow's constructor already needs a host.
    BillingFlow* flow = nullptr;
    bool shop = false;
    std::array<std::string, 6> shopPrices;
    int loadingShows = 0, loadingHides = 0, ioErrors = 0, credited = 0, shopRemovals = 0;
    std::vector<std::string> purchaseLog;
    std::string status;

    explicit Host(FakeLocalStore& b) : backend(b) {}
    void showLoading() override { ++loadingShows; }
    void hideLoading() override { ++loadingHides; }
    void log(const std::string& t) override { purchaseLog.push_back(t); }
    bool shopOnScene() const override { return shop; }
    void setShopPrices(const std::array<std::string, 6>& l) override { shopPrices = l; }
    void removeShop() override {
        shop = false;
        ++shopRemovals;
    }
    void setStatusLine(const std::string& t) override { status = t; }
    std::string useru() const override { return "4711"; }
    std::string username() const override { return "play1a2b3c4d"; }
    void onIOError() override { ++ioErrors; }
    void purchaseCredited() override {
        // Reloads within the same call, so the next inventory answer must be scripted before the
        // gateway's reply is given.
        ++credited;
        if (flow) flow->reloadInventory();
    }
    std::shared_ptr<StoredObject> localStore() override { return backend.open("tolvarinec2"); }
    void billingChanged() override { ++billingChanges; }
    int billingChanges = 0;
};

// One run of the application: its own billing service, HTTP client and flow; the local
// store and the credential storage outlive it.
struct AppRun {
    // The flow is declared last: it is built from the other members and is destroyed before them.
    Host host;
    FakeBilling billing;
    FakeHttpClient http;
    Gateway gateway{http, std::string("gw.test")};
    // The second value is the wall clock in epoch milliseconds, from which generated order numbers
    // are derived.
    ManualClock clock{0, 1.7e12};
    BillingFlow flow;

    AppRun(FakeLocalStore& store, CredentialStore& credentials)
        : host(store), flow(host, billing, gateway, credentials, clock, "PUBLIC-KEY", 144) {
        host.flow = &flow;
    }
    // Starts billing with a ready service, the given details and owned purchases.
    void start(std::vector<ProductDetails> details, std::vector<StorePurchase> owned) {
        // Answers are queued before the flow asks for anything. Three polls then carry the chain
        // through, because the ready event leads to the details request and the details lead to
        // the inventory request.
        billing.script(Call::Start, {FakeBilling::ready()});
        billing.script(Call::Details, {FakeBilling::details(std::move(details))});
        billing.script(Call::Inventory, {FakeBilling::inventory(std::move(owned))});
        flow.StoreKitExample();
        for (int i = 0; i < 3; ++i) billing.poll();
    }
    // Product ids in the order their consumption was requested, whether or not the store has
    // confirmed it.
    std::vector<std::string> consumed() const {
        std::vector<std::string> out;
        for (const auto& c : billing.calls)
            if (c.call == Call::Consume) out.push_back(c.argument);
        return out;
    }
    // Counts all requests sent so far, answered ones included; an index past the end throws.
    FormData body(std::size_t i) const { return *form::decode(http.sent().at(i).body).data; }
    void reply(const std::string& errortxt) { http.respondBody(200, "errortxt=" + errortxt); }
};

}  // namespace

TEST(BillingFlow, StartsOnceARunAndRetriesWhenUnsupported) {
    FakeLocalStore store;
    FakeCredentialStore credentials;
    AppRun r(store, credentials);
    // An unsupported store must not count as started, or the later attempt in the same run would
    // do nothing.
    r.billing.supportedFlag = false;
    r.flow.StoreKitExample();
    EXPECT_TRUE(r.billing.calls.empty());
    EXPECT_EQ(r.host.purchaseLog.back(), "Store Kit iOS purchases is not supported on this platform.");
    r.billing.supportedFlag = true;
    r.flow.StoreKitExample();
    // The second call finds billing already started and adds no request.
    r.flow.StoreKitExample();
    ASSERT_EQ(r.billing.calls.size(), 1u);
    EXPECT_EQ(r.billing.calls[0], (FakeBilling::Recorded{Call::Start, "PUBLIC-KEY"}));
    EXPECT_TRUE(r.flow.storeInitialized());
}

TEST(BillingFlow, DetailsSetTheLabelsAndAMissingProductKeepsItsDefault) {
    FakeLocalStore store;
    FakeCredentialStore credentials;
    AppRun r(store, credentials);
    r.host.shop = true;
    // Only the first and the last product get store prices, so the four between must keep their
    // defaults. The unknown id must not disturb any label.
    r.start({{kP1, "Pack", "chips", "RON 39,99"}, {kP6, "Small", "chips", "RON 5,49"}, {"com.other.product", "", "", "1"}},
            {});
    std::string ids;
    // The request names all products in table order, joined by commas without spaces.
    for (const auto& p : kStoreProducts) ids += (ids.empty() ? "" : ",") + std::string(p.id);
    EXPECT_EQ(r.billing.calls[1], (FakeBilling::Recorded{Call::Details, ids}));
    EXPECT_EQ(r.billing.calls[2].call, Call::Inventory) << "the inventory follows the details";
    const std::array<std::string, 6> expected = {"RON 39,99", "EUR 12.99", "EUR 59.99", "EUR 4.49", "EUR 2.29", "RON 5,49"};
    EXPECT_EQ(r.host.shopPrices, expected);
    EXPECT_EQ(r.flow.priceLabels(), expected);
    EXPECT_EQ(r.host.purchaseLog.back(), "Inventory: {}") << "an empty list consumes nothing";
    EXPECT_TRUE(r.consumed().empty());
}

TEST(BillingFlow, TwoOwnedPurchasesAreConsumedOnePerInventoryLoad) {
    FakeLocalStore store;
    FakeCredentialStore credentials;
    AppRun r(store, credentials);
    auto first = FakeBilling::purchaseOf(kP1, 1), second = FakeBilling::purchaseOf(kP2, 2);
    r.host.shop = true;
    // Both purchases are owned, yet only the first may be consumed now; the second waits for
    // another inventory load.
    r.start({}, {first, second});
    EXPECT_EQ(r.consumed(), std::vector<std::string>{kP1});
    // The record was written before the consumption, the receipt kept apart from it.
    Value pending = store.flushed("tolvarinec2")[BillingFlow::kPendingKey];
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].text("orderId"), first.orderId);
    EXPECT_FALSE(pending[0]["consumed"].truthy());
    // The signature must not appear in the local store's record; the receipt belongs in the
    // credential storage.
    EXPECT_EQ(store.flushed("tolvarinec2").text(BillingFlow::kPendingKey).find(first.signature), std::string::npos);

    // The store's confirmation, not the consume request, is what sends the receipt to the gateway.
    r.billing.emit(FakeBilling::consumed(first));
    ASSERT_EQ(r.http.open().size(), 1u);
    // rfind with position 0 is a prefix test, which leaves the value of rand open.
    EXPECT_EQ(r.http.open()[0].request.url.rfind("https://gw.test/php/gatewayPurchaseAndroid.php?rand=", 0), 0u);
    EXPECT_EQ(r.body(0).get("productId"), kP1);
    EXPECT_EQ(r.host.shopRemovals, 1);
    EXPECT_EQ(r.host.status, "Processing purchase..Please wait..");
    // The record now says consumed, so a restart from here would know that only the report is
    // outstanding.
    EXPECT_TRUE(store.flushed("tolvarinec2")[BillingFlow::kPendingKey][0]["consumed"].truthy());

    // Scripted before the reply: answer 1 credits the purchase, the host reloads the inventory at
    // once, and the poll delivers this list with just the second purchase.
    r.billing.script(Call::Inventory, {FakeBilling::inventory({second})});
    r.reply("1");
    r.billing.poll();
    EXPECT_EQ(r.host.credited, 1);
    EXPECT_EQ(r.consumed(), (std::vector<std::string>{kP1, kP2}));
    pending = store.flushed("tolvarinec2")[BillingFlow::kPendingKey];
    ASSERT_EQ(pending.size(), 1u) << "the credited one is gone, the second is recorded";
    EXPECT_EQ(pending[0].text("orderId"), second.orderId);
}

TEST(BillingFlow, ReceiptFieldsCarryTheSignedDataExactly) {
    FakeLocalStore store;
    FakeCredentialStore credentials;
    AppRun r(store, credentials);
    services::PurchaseRecord record;
    // The signed text holds quotes, two backslashes in a row and a two-byte UTF-8 letter. Any
    // change to these would break the signature check on the receiving side.
    record.receipt = services::PurchaseRecord::Receipt{"c2ln+/=", "{\"name\":\"a\\\\b \xC8\x98tefan\",\"n\":1}"};
    record.productId = kP6;
    // Sent without an order number first, so the flow has to generate one; the same record is then
    // sent with 42.
    r.flow.sendTransAndroid(record);
    record.internalOrderId = 42;
    r.flow.sendTransAndroid(record);
    services::PurchaseRecord bare;
    r.flow.sendTransAndroid(bare);

    const FormData sent = r.body(0);
    std::vector<std::string> names;
    for (const auto& [k, v] : sent.pairs) names.push_back(k);
    EXPECT_EQ(names, (std::vector<std::string>{"uid", "username", "version", "internalOrderId", "receipt", "productId",
                                               "signature", "signedData"}));
    EXPECT_EQ(sent.get("uid"), "4711");
    EXPECT_EQ(sent.get("username"), "play1a2b3c4d");
    EXPECT_EQ(sent.get("version"), "144");
    // 1700000000000 from the clock plus 10000000000 gives 1710000000000.
    EXPECT_EQ(sent.get("internalOrderId"), "1710000000000") << "generated: now in ms plus 10000000000";
    EXPECT_EQ(sent.get("signature"), "c2ln+/=");
    // The signed data travels as a JSON string: quotes around it, inner quotes escaped and each
    // backslash doubled, so the two in the source become four. The UTF-8 bytes pass unescaped.
    EXPECT_EQ(sent.get("signedData"), "\"{\\\"name\\\":\\\"a\\\\\\\\b \xC8\x98tefan\\\",\\\"n\\\":1}\"");
    // The receipt field holds the same two values again, as one JSON object.
    EXPECT_EQ(sent.get("receipt"),
              "{\"signature\":\"c2ln+/=\",\"signedData\":\"{\\\"name\\\":\\\"a\\\\\\\\b \xC8\x98tefan\\\",\\\"n\\\":1}\"}");
    EXPECT_EQ(r.body(1).get("internalOrderId"), "42") << "an order number above 0 is kept";
    EXPECT_EQ(r.body(2).pairs.size(), 4u) << "no receipt, no receipt fields";
}

// Covers a purchase that was consumed at the store while the gateway never got the report. After
// that the kept record and receipt are the sole proof of payment.
TEST(BillingFlow, FailedReceiptRequestIsSentAgainOnTheNextStartAndCreditedOnce) {
    FakeLocalStore store;
    FakeCredentialStore credentials;
    auto bought = FakeBilling::purchaseOf(kP2, 7);
    {
        AppRun first(store, credentials);
        first.start({}, {bought});
        first.billing.emit(FakeBilling::consumed(bought));
        // A transport failure is no answer, so record and receipt both have to stay.
        first.http.fail("connection reset");
        EXPECT_EQ(first.host.ioErrors, 1);
        EXPECT_EQ(first.host.credited, 0);
    }
    store.restart();
    std::string orderId;
    {
        AppRun second(store, credentials);
        second.start({}, {});  // the store no longer lists it
        // The request comes from the kept record alone, as the inventory of this run is empty.
        ASSERT_EQ(second.http.open().size(), 1u);
        const FormData sent = second.body(0);
        EXPECT_EQ(sent.get("productId"), kP2);
        EXPECT_EQ(sent.get("signature"), bought.signature);
        orderId = sent.get("internalOrderId");
        second.reply("1");
        EXPECT_EQ(second.host.credited, 1);
        // A final answer clears both places: the record here and the receipt in the credential
        // storage.
        EXPECT_EQ(store.flushed("tolvarinec2")[BillingFlow::kPendingKey].size(), 0u);
        EXPECT_TRUE(credentials.entries().empty()) << "the kept receipt is erased once answered";
    }
    store.restart();
    AppRun third(store, credentials);
    third.start({}, {});
    // Nothing is left to send, so the purchase cannot be credited a second time.
    EXPECT_TRUE(third.http.sent().empty());
}

TEST(BillingFlow, RefusedReceiptIsLoggedAndNotRetried) {
    FakeLocalStore store;
    FakeCredentialStore credentials;
    std::vector<std::string> lines;
    // The sink writes into a local vector, so it is reset below before that vector goes away.
    log::setSink([&](log::Level, std::string_view l) { lines.emplace_back(l); });
    auto bought = FakeBilling::purchaseOf(kP1, 3);
    {
        AppRun r(store, credentials);
        r.start({}, {bought});
        r.billing.emit(FakeBilling::consumed(bought));
        // Starting up may already have hidden the overlay, so only the increase after the reply
        // counts.
        const int hides = r.host.loadingHides;
        // Answer 0 is a final refusal: nothing is credited, and the receipt is dropped just as
        // after a success.
        r.reply("0");
        EXPECT_GT(r.host.loadingHides, hides);
        EXPECT_EQ(r.host.credited, 0);
        // Neither log holds the receipt; the purchase log names the product and the state.
        for (const auto& l : r.host.purchaseLog) {
            EXPECT_EQ(l.find(bought.signature), std::string::npos) << l;
            EXPECT_EQ(l.find(bought.signedData), std::string::npos) << l;
        }
        EXPECT_NE(std::find(r.host.purchaseLog.begin(), r.host.purchaseLog.end(), "Did consume item:" + kP1),
                  r.host.purchaseLog.end());
    }
    log::resetSink();
    bool refusedLogged = false;
    // The application log is held to the same rule as the purchase log: it may name the product
    // but not the signature.
    for (const auto& l : lines) {
        EXPECT_EQ(l.find(bought.signature), std::string::npos) << l;
        refusedLogged |= l.find("receipt refused: product " + kP1) != std::string::npos;
    }
    EXPECT_TRUE(refusedLogged);
    store.restart();
    AppRun next(store, credentials);
    next.start({}, {});
    // The refused receipt must not come back on the next start.
    EXPECT_TRUE(next.http.sent().empty());
}

TEST(BillingFlow, OtherAnswersKeepTheReceiptForTheNextStart) {
    FakeLocalStore store;
    FakeCredentialStore credentials;
    auto bought = FakeBilling::purchaseOf(kP1, 4);
    {
        AppRun r(store, credentials);
        r.start({}, {bought});
        r.billing.emit(FakeBilling::consumed(bought));
        // Neither 1 nor 0, so the gateway has decided nothing and the receipt stays for another
        // attempt.
        r.reply("");
        EXPECT_EQ(r.host.credited, 0);
    }
    store.restart();
    AppRun next(store, credentials);
    next.start({}, {});
    // Exactly one request: the kept receipt is sent again once, not once for each step of the
    // start.
    EXPECT_EQ(next.http.sent().size(), 1u);
}

TEST(BillingFlow, ConsumedWithoutItsAnswerRecordedIsReportedAfterTheInventoryLoad) {
    FakeLocalStore store;
    FakeCredentialStore credentials;
    auto bought = FakeBilling::purchaseOf(kP1, 5);
    {
        AppRun r(store, credentials);
        // The record still says not consumed here, because that flag is set by the event this run
        // never sees.
        r.start({}, {bought});  // recorded and consumed; the run stops before the consume event
    }
    store.restart();
    AppRun next(store, credentials);
    next.start({}, {});
    // The purchase is recorded but missing from the inventory, which shows that the consumption
    // did go through, so the flow reports it.
    ASSERT_EQ(next.http.sent().size(), 1u);
    EXPECT_EQ(next.body(0).get("signature"), bought.signature);
}

// Consuming removes the purchase from the store's list, so it must wait until both the receipt and
// the record are kept. Each of the two writes is made to fail in turn.
TEST(BillingFlow, PurchaseThatCannotBeRecordedIsNotConsumed) {
    FakeLocalStore store;
    FakeCredentialStore credentials;
    // First case: the credential storage refuses the receipt.
    credentials.setFailure("locked");
    AppRun r(store, credentials);
    r.start({}, {FakeBilling::purchaseOf(kP1, 6)});
    EXPECT_TRUE(r.consumed().empty());
    credentials.setFailure("");
    // Second case: the receipt can be kept, but flushing the record fails, so the receipt has to
    // be taken out again.
    store.failFlushes(1);
    r.billing.script(Call::Inventory, {FakeBilling::inventory({FakeBilling::purchaseOf(kP1, 6)})});
    r.flow.reloadInventory();
    r.billing.poll();
    EXPECT_TRUE(r.consumed().empty());
    EXPECT_TRUE(credentials.entries().empty()) << "a record that was not flushed leaves no receipt behind";
}

TEST(BillingFlow, StoreErrorsOnlyHideTheOverlayAndLog) {
    FakeLocalStore store;
    FakeCredentialStore credentials;
    AppRun r(store, credentials);
    r.start({}, {});
    // Opened after the start, so the check below shows that a cancelled purchase leaves the shop
    // in place.
    r.host.shop = true;
    r.flow.purchaseSpell(kP1);
    r.billing.emit(FakeBilling::purchaseFailed(kP1, BillingError::Cancelled));
    EXPECT_TRUE(r.host.shop);
    // Only the beginning is compared, which leaves the wording of the reason free.
    EXPECT_EQ(r.host.purchaseLog.back().rfind("Failure purchasing '" + kP1 + "', reason:", 0), 0u);
    r.billing.emit(BillingEvent::failure(BillingEvent::Kind::ConsumeFailed, BillingError::NotOwned, kP1));
    EXPECT_EQ(r.host.purchaseLog.back(), "Consume spell failed:6/" + std::string(billingErrorText(BillingError::NotOwned)));
}
