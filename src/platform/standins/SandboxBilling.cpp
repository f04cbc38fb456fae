/*
 * Keeps a list of owned purchases, signs each with the sandbox's private key and mirrors the list
 * to a sealed text file. The constructor loads the key and derives the file's seal key from it;
 * start() checks the key against the public one, reads the file and opens the store, and until
 * then the other requests queue a NotStarted failure. Each purchase and consumption changes the
 * list, saves it, and undoes the change if saving fails. Results are queued as events that poll()
 * delivers.
 */
#include "platform/standins/SandboxBilling.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "platform/FileRead.h"
#include "platform/PrivateFiles.h"
#include "platform/Log.h"

namespace platform {

namespace {
using Kind = BillingEvent::Kind;
constexpr std::size_t kMaxStoreFile = 64 * 1024;
constexpr const char* kLineTag = "v2";

// Accepts ASCII letters and digits plus the characters in extra. Empty text is refused, so a field
// that passes has at least one character.
bool onlyChars(std::string_view text, std::string_view extra, std::size_t maxLength) {
    if (text.empty() || text.size() > maxLength) return false;
    for (char c : text) {
        bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!alnum && extra.find(c) == std::string_view::npos) return false;
    }
    return true;
}

std::string hexOf(const unsigned char* bytes, std::size_t n) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(hex[bytes[i] >> 4]);
        out.push_back(hex[bytes[i] & 15]);
    }
    return out;
}

// Empty fields are kept, so the count of fields is always the count of tabs plus one: "a", tab,
// tab, "b" gives three.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}
}  // namespace

SandboxBilling::SandboxBilling(const Settings& settings, const Clock& clock, std::string storeFile)
    : clock_(clock), storeFile_(std::move(storeFile)) {
    if (storeFile_.empty()) storeFile_ = userDataDir() + "/store-sandbox.txt";
    std::string keyPath = settings.getPath("storeSandboxPrivateKey");
    std::string why;
    if (!keyPath.empty()) signer_ = StoreSigner::fromPemFile(keyPath, &why);
    if (!signer_) {
        log::info("billing", "sandbox store unavailable: " + (keyPath.empty() ? std::string("no key set") : why));
        return;
    }
    // The key of the store file's seals: only the holder of the private key can make it.
    std::string seed = signer_->sign("sandbox store file key");
    unsigned int length = 0;
    fileKey_.resize(EVP_MAX_MD_SIZE);
    // The seal key is the SHA-256 of a signature. It has to come out the same in later runs, since
    // seals written now are checked against it then.
    if (seed.empty() || EVP_Digest(seed.data(), seed.size(), fileKey_.data(), &length, EVP_sha256(), nullptr) != 1) {
        // Without a seal key the store is unusable; dropping the signer makes supported() false
        // and start() report the service as unsupported.
        signer_.reset();
        return;
    }
    // The buffer was sized for the largest digest; cut it to the 32 bytes SHA-256 wrote, because
    // seal() uses the whole vector as its key.
    fileKey_.resize(length);
    // The seal key can be made again from the seed, so the seed is wiped as well.
    OPENSSL_cleanse(seed.data(), seed.size());
}

SandboxBilling::~SandboxBilling() { OPENSSL_cleanse(fileKey_.data(), fileKey_.size()); }

// HMAC-SHA-256 gives 32 bytes, so a seal is 64 hex digits, the length loadOwned() insists on.
// Empty text means that the HMAC failed. File lines and purchase tokens share this key but start
// with different prefixes, so they never seal the same text.
std::string SandboxBilling::seal(const std::string& text) const {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), fileKey_.data(), static_cast<int>(fileKey_.size()),
              reinterpret_cast<const unsigned char*>(text.data()), text.size(), mac, &length))
        return {};
    return hexOf(mac, length);
}

// The order is fixed: the token is part of the signed data, and the signature covers that data.
// Order id, product and time must be set before the call. The token is the first 48 of the seal's
// 64 digits.
bool SandboxBilling::complete(StorePurchase& p) const {
    // The token follows from the order id, so the store file never holds it.
    p.purchaseToken = seal("token|" + p.orderId).substr(0, 48);
    p.signedData = signedDataOf(p);
    p.signature = signer_->sign(p.signedData);
    if (p.purchaseToken.empty() || p.signature.empty()) return false;
    log::registerSecret(p.purchaseToken);
    log::registerSecret(p.signature);
    return true;
}

std::string SandboxBilling::signedDataOf(const StorePurchase& p) {
    // Every field was checked to hold no character that JSON would need to escape.
    return "{\"orderId\":\"" + p.orderId + "\",\"productId\":\"" + p.productId +
           "\",\"purchaseTime\":" + std::to_string(p.purchaseTimeMs) + ",\"purchaseState\":0,\"purchaseToken\":\"" +
           p.purchaseToken + "\"}";
}

// The result is twice as long as the number of bytes asked for.
std::string SandboxBilling::randomToken(std::size_t bytes) const {
    std::vector<unsigned char> raw(bytes);
    if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) return {};
    return hexOf(raw.data(), raw.size());
}

void SandboxBilling::start(const std::string& publicKey) {
    if (!signer_) {
        queue(BillingEvent::failure(Kind::ServiceNotSupported, BillingError::Unsupported));
        return;
    }
    // The gateway checks receipts with the store public key: a sandbox key that is not its
    // other half would only make receipts that every gateway refuses.
    const std::string probe = "sandbox key check";
    if (!verifyStoreSignature(publicKey, probe, signer_->sign(probe))) {
        log::warning("billing", "the sandbox key does not match the store public key");
        queue(BillingEvent::failure(Kind::ServiceNotSupported, BillingError::Unsupported));
        return;
    }
    started_ = true;
    // Starting again rereads the file and replaces the list held in memory.
    loadOwned();
    queue(BillingEvent{});
}

void SandboxBilling::loadItemDetails(const std::vector<std::string>& productIds) {
    if (!started_) return queue(BillingEvent::failure(Kind::DetailsFailed, BillingError::NotStarted));
    BillingEvent e;
    e.kind = Kind::DetailsLoaded;
    for (const auto& id : productIds) {
        const StoreProduct* p = findStoreProduct(id);
        if (!p) continue;  // the store leaves out what it does not sell
        // Takes what follows the last dot: "shop.coins.small" gives "small". Without a dot, rfind
        // returns npos, and adding 1 wraps to 0, so the whole id is used.
        std::string name = id.substr(id.rfind('.') + 1);
        e.items.push_back({id, name, "Sandbox pack " + name, std::string(p->defaultPrice)});
    }
    queue(std::move(e));
}

void SandboxBilling::purchase(const std::string& productId) {
    if (!started_) return queue(BillingEvent::failure(Kind::PurchaseFailed, BillingError::NotStarted, productId));
    if (!findStoreProduct(productId))
        return queue(BillingEvent::failure(Kind::PurchaseFailed, BillingError::UnknownProduct, productId));
    // At most one purchase per product is owned; it must be consumed before the product can be
    // bought again.
    for (const auto& p : owned_)
        if (p.productId == productId)
            return queue(BillingEvent::failure(Kind::PurchaseFailed, BillingError::AlreadyOwned, productId));
    StorePurchase p;
    // 8 bytes give 16 digits, split 4-4-8: "0123456789abcdef" becomes
    // "SANDBOX.0123-4567-89abcdef". These 26 characters pass the check that loadOwned() makes on
    // order ids.
    std::string digits = randomToken(8);
    p.orderId = "SANDBOX." + digits.substr(0, 4) + "-" + digits.substr(4, 4) + "-" + digits.substr(8);
    p.productId = productId;
    p.purchaseTimeMs = static_cast<std::int64_t>(clock_.epochMs());
    if (digits.empty() || !complete(p))
        return queue(BillingEvent::failure(Kind::PurchaseFailed, BillingError::Failed, productId));
    // Added before saving because saveOwned() writes the whole list; taken out again if the file
    // could not be written, so that memory and file agree.
    owned_.push_back(p);
    if (!saveOwned()) {
        owned_.pop_back();
        return queue(BillingEvent::failure(Kind::PurchaseFailed, BillingError::Failed, productId));
    }
    BillingEvent e;
    e.kind = Kind::PurchaseSucceeded;
    e.productId = productId;
    e.purchases.push_back(std::move(p));
    queue(std::move(e));
}

void SandboxBilling::loadInventory() {
    if (!started_) return queue(BillingEvent::failure(Kind::InventoryFailed, BillingError::NotStarted));
    BillingEvent e;
    e.kind = Kind::InventoryLoaded;
    // A copy of the list as it stands now; purchases made before the event is delivered are not in
    // it.
    e.purchases = owned_;
    queue(std::move(e));
}

void SandboxBilling::consume(const std::string& productId) {
    if (!started_) return queue(BillingEvent::failure(Kind::ConsumeFailed, BillingError::NotStarted, productId));
    for (auto it = owned_.begin(); it != owned_.end(); ++it) {
        if (it->productId != productId) continue;
        // Copied first, since erase() destroys the element and the copy is needed both for the
        // event and for putting it back.
        StorePurchase p = *it;
        owned_.erase(it);
        if (!saveOwned()) {
            // It returns to the front rather than to its old place, which is harmless because
            // entries are looked up by product id.
            owned_.insert(owned_.begin(), p);
            return queue(BillingEvent::failure(Kind::ConsumeFailed, BillingError::Failed, productId));
        }
        BillingEvent e;
        e.kind = Kind::ConsumeSucceeded;
        e.productId = productId;
        // Signature and signed data are copied before the purchase itself is moved into the event.
        e.signature = p.signature;
        e.signedData = p.signedData;
        e.purchases.push_back(std::move(p));
        return queue(std::move(e));
    }
    queue(BillingEvent::failure(Kind::ConsumeFailed, BillingError::NotOwned, productId));
}

void SandboxBilling::poll() {
    // Events queued by a listener wait for the next poll.
    std::deque<BillingEvent> due;
    due.swap(events_);
    for (const auto& e : due) deliver(e);
}

// Rebuilds the list from the file, one purchase per line. A line counts only if its five fields
// have the right form, its seal matches and its token and signature can be made again; the others
// are dropped and counted. Dropped lines stay in the file until the next save rewrites it.
void SandboxBilling::loadOwned() {
    owned_.clear();
    FileBytes file = readFileUpTo(storeFile_, kMaxStoreFile);
    if (file.status == FileBytes::Status::TooLarge) {
        log::warning("billing", "sandbox store file too large, ignored");
        return;
    }
    if (!file.ok()) return;  // nothing bought yet
    std::istringstream lines(file.bytes);
    std::string line;
    int dropped = 0;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        auto f = splitTabs(line);
        StorePurchase p;
        // The checks run left to right, so the fields are read only once their number is known. At
        // most 15 digits for the time keeps std::stoll from overflowing a 64-bit value.
        bool ok = f.size() == 5 && f[0] == kLineTag && onlyChars(f[1], ".-", 64) && findStoreProduct(f[2]) &&
                  onlyChars(f[3], "", 15) && f[4].size() == 64;
        if (ok) {
            std::string expected = seal(sealedText(f[1], f[2], f[3]));
            // Both sides must be 64 characters long before the comparison reads that many.
            // CRYPTO_memcmp takes the same time wherever the first difference lies.
            ok = expected.size() == 64 && CRYPTO_memcmp(expected.data(), f[4].data(), 64) == 0;
        }
        if (ok) {
            p.orderId = f[1];
            p.productId = f[2];
            p.purchaseTimeMs = std::stoll(f[3]);
            ok = complete(p);
        }
        // Keeps the rule of one purchase per product: of two valid lines for the same product the
        // first wins and the second is dropped.
        for (const auto& o : owned_) ok = ok && o.productId != p.productId;
        if (ok) owned_.push_back(std::move(p));
        else ++dropped;
    }
    if (dropped) log::warning("billing", "sandbox store: dropped " + std::to_string(dropped) + " unreadable purchase(s)");
}

// Reading and saving both build the text here, so a change to its form makes the seals of existing
// files fail. The line tag is sealed along with the fields.
std::string SandboxBilling::sealedText(const std::string& orderId, const std::string& productId, const std::string& time) {
    return std::string(kLineTag) + "|" + orderId + "|" + productId + "|" + time;
}

// Writes the complete list each time, one line of five tab-separated fields per purchase, in the
// order loadOwned() expects. An empty list writes an empty file, which reads back as nothing
// owned.
bool SandboxBilling::saveOwned() {
    std::string text;
    for (const auto& p : owned_) {
        std::string time = std::to_string(p.purchaseTimeMs);
        text += std::string(kLineTag) + "\t" + p.orderId + "\t" + p.productId + "\t" + time + "\t" +
                seal(sealedText(p.orderId, p.productId, time)) + "\n";
    }
    std::filesystem::path path(storeFile_);
    // A bare file name has no parent folder to create.
    if (path.has_parent_path()) makePrivateFolder(path.parent_path().string());
    // The old file stays whole until the new one is complete.
    std::string why;
    if (writePrivateFile(storeFile_, text, why)) return true;
    log::warning("billing", "sandbox store not saved: " + why);
    return false;
}

}  // namespace platform
