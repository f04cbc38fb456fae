/*
 * Signs data with an RSA private key and checks such signatures against a public key, both through
 * OpenSSL's EVP calls with SHA-256. A signer comes from fromPemFile, owns its key and can sign
 * repeatedly. Checking keeps no state: each call decodes the signature, parses the key text anew
 * and runs one verification.
 */
#include "platform/standins/StoreSignature.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include "platform/FileRead.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace platform {

namespace {
constexpr std::size_t kMaxKeyFile = 64 * 1024;
constexpr std::size_t kMaxSignature = 2048;  // Base64 of a signature of a 8192-bit key is 1368

struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};

// Base64 without line breaks, and back (nothing for text that is not Base64).
std::string base64Encode(std::string_view bytes) {
    // EVP_EncodeBlock ends its text with a zero byte, hence the extra one, which the resize below
    // cuts off: 256 bytes give 4 * 86 = 344 characters in a buffer of 345.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    // The upper bound keeps the cast to int below in range. Empty text passes and decodes to an
    // empty string, so callers that need bytes must test for that.
    if (text.size() % 4 != 0 || text.size() > (1u << 24)) return std::nullopt;
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        // '=' may stand only in the last two places, and nothing else may follow it: "AB=C" fails
        // at the 'C', "A===" at the first '='.
        if (c == '=' && i + 2 >= text.size()) ++padding;
        else if (!alnum || padding) return std::nullopt;
    }
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes: "TQ==" gives n = 3 with padding 2, so one byte
    // remains.
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

std::string pemFromBareBase64(std::string_view text) {
    std::string pem = "-----BEGIN PUBLIC KEY-----\n";
    // PEM bodies are broken into lines of 64 characters; substr stops at the end of the text, so
    // 130 characters become lines of 64, 64 and 2.
    for (std::size_t i = 0; i < text.size(); i += 64) pem.append(text.substr(i, 64)).push_back('\n');
    pem += "-----END PUBLIC KEY-----\n";
    return pem;
}

std::unique_ptr<EVP_PKEY, PkeyFree> readPublicKey(std::string_view text) {
    std::string pem = text.find("-----BEGIN") != std::string_view::npos ? std::string(text) : pemFromBareBase64(text);
    // The BIO reads `pem` in place, so the string must outlive it; declaring it first ensures
    // that.
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) return nullptr;
    return std::unique_ptr<EVP_PKEY, PkeyFree>(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
}
}  // namespace

struct StoreSigner::Key {
    std::unique_ptr<EVP_PKEY, PkeyFree> pkey;
};

// Defaulted here rather than in the header because destroying or moving key_ needs the complete
// Key type.
StoreSigner::~StoreSigner() = default;
StoreSigner::StoreSigner(StoreSigner&&) noexcept = default;
StoreSigner& StoreSigner::operator=(StoreSigner&&) noexcept = default;

std::optional<StoreSigner> StoreSigner::fromPemFile(const std::string& path, std::string* error) {
    auto say = [&](const char* why) {
        if (error) *error = why;
        return std::nullopt;
    };
    FileBytes file = readFileUpTo(path, kMaxKeyFile);
    if (file.status == FileBytes::Status::TooLarge) return say("key file too large");
    if (!file.ok()) return say("key file not readable");
    std::string& pem = file.bytes;
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    EVP_PKEY* pkey = bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr;
    // Wipes the private key's text from the buffer once it is parsed, whether or not that
    // succeeded.
    OPENSSL_cleanse(pem.data(), pem.size());
    if (!pkey) return say("no private key in the file");
    StoreSigner signer;
    signer.key_ = std::make_unique<Key>();
    // The signer takes ownership before the type check, so the early return for a key that is not
    // RSA frees it.
    signer.key_->pkey.reset(pkey);
    if (EVP_PKEY_base_id(pkey) != EVP_PKEY_RSA) return say("not an RSA key");
    return signer;
}

std::string StoreSigner::sign(std::string_view data) const {
    // A signer that has been moved from has no key_ and signs nothing.
    if (!key_ || !key_->pkey) return {};
    std::unique_ptr<EVP_MD_CTX, MdFree> ctx(EVP_MD_CTX_new());
    std::size_t length = 0;
    // The first EVP_DigestSign call has no buffer and only asks for the largest signature length;
    // the second signs and sets the actual length.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key_->pkey.get()) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1)
        return {};
    std::string signature(length, '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1)
        return {};
    signature.resize(length);
    return base64Encode(signature);
}

std::string loadStorePublicKey(const Settings& settings) {
    std::string path = settings.getPath("storePublicKey");
    std::string text = path.empty() ? std::string() : readFileUpTo(path, kMaxKeyFile).bytes;
    // The key is parsed here only to prove it usable. The text itself is returned, and
    // verifyStoreSignature parses it again.
    if (text.empty() || !readPublicKey(text)) {
        log::warning("billing", "no usable store public key in the settings");
        return {};
    }
    return text;
}

bool verifyStoreSignature(std::string_view publicKey, std::string_view data, std::string_view signatureBase64) {
    // Sizes are checked before any decoding or key parsing, which bounds the work and keeps the
    // int casts in range.
    if (publicKey.size() > kMaxKeyFile || signatureBase64.size() > kMaxSignature) return false;
    auto signature = base64Decode(signatureBase64);
    if (!signature || signature->empty()) return false;
    auto pkey = readPublicKey(publicKey);
    if (!pkey) return false;
    std::unique_ptr<EVP_MD_CTX, MdFree> ctx(EVP_MD_CTX_new());
    // Compare with 1 explicitly: EVP_DigestVerify returns 0 for a mismatch and may return a
    // negative number for other errors, which would count as true.
    return ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, pkey.get()) == 1 &&
           EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature->data()), signature->size(),
                            reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
}

}  // namespace platform
