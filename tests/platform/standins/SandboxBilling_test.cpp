/*
 * Checks the sandbox store from purchase to consume, the signatures on its receipts, what its file
 * keeps across a restart, and the scripted billing double. Requests are answered by events from
 * poll(), and start() must have accepted a matching key pair before purchases work. BillingRig
 * supplies a fresh folder with keys, settings and a fixed clock; a Store on the same rig opens the
 * same file, so a second Store plays the restarted application. Receipts are checked twice, by the
 * project's own function and by the openssl command.
 */
#include "platform/standins/SandboxBilling.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/standins/FakeBilling.h"
#include "platform/support/SoundFixtures.h"
#include "platform/support/StoreKeys.h"

using namespace platform;
using namespace testing_support;
using Kind = BillingEvent::Kind;

namespace {
const std::string k500 = "com.brivonta.poker.points500k";
const std::string k50 = "com.brivonta.poker.points50k";

struct BillingRig {
    // dir comes before keys because members are initialised in this order and the keys are written
    // into dir.
    std::string dir;
    StoreKeys keys;
    Settings settings;
    // 1.7e12 is the wall time in milliseconds; it comes back as purchaseTimeMs 1700000000000 and
    // inside the signed text, so a changed value breaks both checks.
    ManualClock clock{0, 1.7e12};

    explicit BillingRig(const std::string& name) : dir(freshTempDir(name)), keys(makeStoreKeys(dir)) {
        settings.set("storeSandboxPrivateKey", keys.privatePath);
    }
    std::string storeFile() const { return dir + "/store-sandbox.txt"; }
};

// A sandbox with a listener that keeps every event.
struct Store {
    SandboxBilling billing;
    std::vector<BillingEvent> events;

    explicit Store(BillingRig& rig) : billing(rig.settings, rig.clock, rig.storeFile()) {
        // The listener holds this, so a Store must stay where it was built and not be copied or
        // moved.
        billing.setListener([this](const BillingEvent& e) { events.push_back(e); });
    }
    // Polls and returns the one event that arrived.
    BillingEvent next() {
        // Old events go first, so the count covers this poll alone. With no event the check fails
        // and a default event is returned, because front() on an empty vector is undefined.
        events.clear();
        billing.poll();
        EXPECT_EQ(events.size(), 1u);
        return events.empty() ? BillingEvent{} : events.front();
    }
};

// The gateway's check, done with the openssl command rather than with our own code.
bool opensslVerifies(const std::string& dir, const std::string& publicPath, const StorePurchase& p) {
    writeFile(dir + "/data.txt", std::vector<std::uint8_t>(p.signedData.begin(), p.signedData.end()));
    writeFile(dir + "/sig.b64", std::vector<std::uint8_t>(p.signature.begin(), p.signature.end()));
    // The base64 signature is decoded to sig.bin, then checked over the exact bytes of data.txt.
    // -A reads the base64 as one line. The paths stand in single quotes, so they must not contain
    // one; the status is 0 only if each command in the chain succeeds.
    std::string cmd = "cd '" + dir + "' && openssl base64 -d -A -in sig.b64 -out sig.bin && openssl dgst -sha256 -verify '" +
                      publicPath + "' -signature sig.bin data.txt >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}
}  // namespace

TEST(SandboxBilling, PurchaseInventoryConsumeWithVerifiableReceipt) {
    BillingRig rig("SandboxBilling.Flow");
    Store store(rig);
    ASSERT_TRUE(store.billing.supported());
    store.billing.start(rig.keys.publicPem);
    EXPECT_TRUE(store.events.empty()) << "answers come from poll()";
    ASSERT_EQ(store.next().kind, Kind::ServiceReady);

    std::vector<std::string> ids;
    for (const auto& p : kStoreProducts) ids.emplace_back(p.id);
    ids.insert(ids.begin() + 2, "com.brivonta.poker.points9k");
    store.billing.loadItemDetails(ids);
    BillingEvent details = store.next();
    ASSERT_EQ(details.kind, Kind::DetailsLoaded);
    ASSERT_EQ(details.items.size(), 6u) << "the unknown product is missing from the details";
    EXPECT_EQ(details.items[0].productId, k500);
    EXPECT_EQ(details.items[0].price, "EUR 7.99");
    EXPECT_EQ(details.items[5].price, "EUR 1.09");

    store.billing.purchase(k500);
    BillingEvent bought = store.next();
    ASSERT_EQ(bought.kind, Kind::PurchaseSucceeded);
    ASSERT_EQ(bought.purchases.size(), 1u);
    const StorePurchase p = bought.purchases[0];
    EXPECT_EQ(p.productId, k500);
    EXPECT_EQ(p.purchaseTimeMs, 1700000000000);
    // The signature covers these exact bytes, so field order and spacing are part of the contract,
    // not only the values.
    EXPECT_EQ(p.signedData, "{\"orderId\":\"" + p.orderId + "\",\"productId\":\"" + k500 +
                                "\",\"purchaseTime\":1700000000000,\"purchaseState\":0,\"purchaseToken\":\"" +
                                p.purchaseToken + "\"}");

    struct Refusal {
        std::string id;
        BillingError error;
    };
    for (const auto& r : {Refusal{k500, BillingError::AlreadyOwned}, Refusal{"com.other.app", BillingError::UnknownProduct}}) {
        store.billing.purchase(r.id);
        BillingEvent e = store.next();
        EXPECT_EQ(e.kind, Kind::PurchaseFailed) << r.id;
        EXPECT_EQ(e.error, r.error) << r.id;
        EXPECT_EQ(e.productId, r.id);
    }

    store.billing.loadInventory();
    BillingEvent inventory = store.next();
    ASSERT_EQ(inventory.kind, Kind::InventoryLoaded);
    EXPECT_EQ(inventory.purchases, std::vector<StorePurchase>{p});

    store.billing.consume(k500);
    BillingEvent consumed = store.next();
    ASSERT_EQ(consumed.kind, Kind::ConsumeSucceeded);
    EXPECT_EQ(consumed.productId, k500);
    EXPECT_EQ(consumed.signedData, p.signedData);
    EXPECT_EQ(consumed.signature, p.signature);
    EXPECT_TRUE(verifyStoreSignature(rig.keys.publicPem, consumed.signedData, consumed.signature));
    EXPECT_TRUE(opensslVerifies(rig.dir, rig.keys.publicPath, p));

    // Tampered receipts fail, with our check and with the gateway's.
    StorePurchase richer = p;
    // Turns points500k into points5000k after signing: ten characters are replaced by eleven, and
    // the signature stays that of the smaller pack.
    richer.signedData.replace(richer.signedData.find("points500k"), 10, "points5000k");
    StorePurchase forged = p;
    // Picks a letter that differs from the one there, so the signature is sure to change but stays
    // valid base64 text.
    forged.signature[10] = forged.signature[10] == 'A' ? 'B' : 'A';
    for (const StorePurchase& bad : {richer, forged}) {
        EXPECT_FALSE(verifyStoreSignature(rig.keys.publicPem, bad.signedData, bad.signature));
        EXPECT_FALSE(opensslVerifies(rig.dir, rig.keys.publicPath, bad));
    }

    store.billing.consume(k500);
    EXPECT_EQ(store.next().error, BillingError::NotOwned);
    store.billing.loadInventory();
    EXPECT_TRUE(store.next().purchases.empty());
}

TEST(SandboxBilling, UnconsumedPurchasesSurviveARestartButTamperedOnesDoNot) {
    BillingRig rig("SandboxBilling.Restart");
    StorePurchase kept;
    {
        Store store(rig);
        store.billing.start(rig.keys.publicPem);
        store.next();
        // Two purchases before one poll give two events, which next() would reject, so this part
        // polls by hand.
        store.billing.purchase(k500);
        store.billing.purchase(k50);
        store.events.clear();
        store.billing.poll();
        ASSERT_EQ(store.events.size(), 2u);
        kept = store.events[0].purchases.at(0);
    }  // the application stops before consuming

    // The file keeps what survives a restart, but no receipt, and only for its owner.
    std::string saved = readText(rig.storeFile());
    EXPECT_NE(saved.find(kept.orderId), std::string::npos);
    EXPECT_EQ(saved.find(kept.signature), std::string::npos);
    EXPECT_EQ(saved.find(kept.purchaseToken), std::string::npos);
    auto perms = std::filesystem::status(rig.storeFile()).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);

    {
        Store again(rig);
        again.billing.start(rig.keys.publicPem);
        again.next();
        again.billing.loadInventory();
        BillingEvent inventory = again.next();
        ASSERT_EQ(inventory.purchases.size(), 2u);
        // The file holds neither signature nor token, yet the whole purchase equals the one sold,
        // so both must be made again after the restart with the same result.
        EXPECT_EQ(inventory.purchases[0], kept);
        // Leaves k500 as the one owned product, so the edit below touches the sole record and an
        // empty inventory proves it was dropped.
        again.billing.consume(k50);
        again.next();
    }

    // Someone edits the file to turn the owned pack into a bigger one.
    std::string text = readText(rig.storeFile());
    ASSERT_NE(text.find(k500), std::string::npos);
    text.replace(text.find(k500), k500.size(), "com.brivonta.poker.points5000k");
    writeFile(rig.storeFile(), std::vector<std::uint8_t>(text.begin(), text.end()));
    Store edited(rig);
    edited.billing.start(rig.keys.publicPem);
    edited.next();
    edited.billing.loadInventory();
    EXPECT_TRUE(edited.next().purchases.empty());
}

TEST(SandboxBilling, UnusableKeysMeanNotSupported) {
    BillingRig rig("SandboxBilling.Keys");
    StoreKeys other = makeStoreKeys(rig.dir + "/other");
    struct Case {
        const char* name;
        std::string privateKey;
        std::string publicKey;
    };
    const Case cases[] = {
        {"no private key", "", rig.keys.publicPem},
        {"private key missing", rig.dir + "/none.pem", rig.keys.publicPem},
        {"public file as private", rig.keys.publicPath, rig.keys.publicPem},
        {"halves of two pairs", rig.keys.privatePath, other.publicPem},
        {"public key garbage", rig.keys.privatePath, "not a key"},
    };
    // Each row spoils one thing. The fourth takes two halves that are good alone but belong to
    // different pairs, so reading the keys is not enough; start() has to match them.
    for (const auto& c : cases) {
        rig.settings.set("storeSandboxPrivateKey", c.privateKey);
        Store store(rig);
        store.billing.start(c.publicKey);
        EXPECT_EQ(store.next().kind, Kind::ServiceNotSupported) << c.name;
        // After a failed start the purchase is answered too, with NotStarted, so a caller is not
        // left waiting.
        store.billing.purchase(k500);
        EXPECT_EQ(store.next().error, BillingError::NotStarted) << c.name;
    }
}

TEST(StoreSignature, AcceptsTheBareBase64FormOfThePublicKey) {
    BillingRig rig("StoreSignature.Bare");
    std::string bare;
    std::istringstream lines(rig.keys.publicPem);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("-----", 0) != 0) bare += line;
    // 392 base64 characters carry up to 294 bytes (392 / 4 * 3), the size of a 2048-bit RSA public
    // key in DER form; another key size changes this number.
    EXPECT_EQ(bare.size(), 392u);
    auto signer = StoreSigner::fromPemFile(rig.keys.privatePath);
    ASSERT_TRUE(signer);
    std::string sig = signer->sign("{\"a\":1}");
    EXPECT_TRUE(verifyStoreSignature(bare, "{\"a\":1}", sig));
    // The last two are well-formed base64 but decode to three and four bytes, far short of a
    // signature, so length has to be dealt with as well as bad characters.
    for (const char* badSig : {"", "!!!!", "QUJD", "QUJDRA=="})
        EXPECT_FALSE(verifyStoreSignature(bare, "{\"a\":1}", badSig)) << badSig;
}

TEST(StoreSignature, LoadsThePublicKeyNamedByTheSettings) {
    BillingRig rig("StoreSignature.Settings");
    struct Case {
        std::string path;
        bool usable;
    };
    for (const Case& c : {Case{rig.keys.publicPath, true}, Case{rig.dir + "/none.pem", false},
                          Case{rig.storeFile(), false}, Case{"", false}}) {
        // Written only for its own row: a file that exists but holds no key gives an empty result,
        // just as a missing one does.
        if (c.path == rig.storeFile()) writeFile(c.path, {'x', 'y'});
        Settings settings;
        settings.set("storePublicKey", c.path);
        EXPECT_EQ(loadStorePublicKey(settings), c.usable ? rig.keys.publicPem : "") << c.path;
    }
}

TEST(FakeBilling, DeliversScriptedAnswersInOrderFromPoll) {
    FakeBilling billing;
    std::vector<BillingEvent> heard;
    billing.setListener([&](const BillingEvent& e) { heard.push_back(e); });
    billing.script(FakeBilling::Call::Purchase, {FakeBilling::purchaseFailed(k500, BillingError::Cancelled)});
    // One script entry may hold several events: the first purchase takes the cancellation, the
    // second takes both events here, which makes three after one poll.
    billing.script(FakeBilling::Call::Purchase,
                   {FakeBilling::purchased(k500, 7), FakeBilling::inventory({FakeBilling::purchaseOf(k500, 7)})});
    billing.purchase(k500);
    billing.purchase(k500);
    EXPECT_TRUE(heard.empty());
    billing.poll();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].error, BillingError::Cancelled);
    EXPECT_EQ(heard[0].errorText, "purchase cancelled");
    EXPECT_EQ(heard[1].purchases.at(0).orderId, "ORDER.7");
    EXPECT_EQ(heard[2].kind, Kind::InventoryLoaded);
    billing.purchase(k50);  // nothing scripted: no answer
    billing.poll();
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(billing.calls.back(), (FakeBilling::Recorded{FakeBilling::Call::Purchase, k50}));
}
