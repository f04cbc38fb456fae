// Signatures of store purchases: RSA with SHA-256 (PKCS #1 v1.5), Base64 text, as the
// gateway checks them. The billing sandbox signs with a private key of its own whose public
// half is the store public key of the settings; verification takes that key as PEM text or
// as the bare Base64 of its DER form (one line).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Settings;

class StoreSigner {
public:
    // Reads a PEM private key (RSA); nothing when the file is missing or holds no such key.
    static std::optional<StoreSigner> fromPemFile(const std::string& path, std::string* error = nullptr);
    ~StoreSigner();
    StoreSigner(StoreSigner&&) noexcept;
    StoreSigner& operator=(StoreSigner&&) noexcept;

    // Base64 signature of the text; empty on failure.
    std::string sign(std::string_view data) const;

private:
    StoreSigner() = default;
    struct Key;
    std::unique_ptr<Key> key_;
};

// The store public key of the settings: the text of the PEM file that `storePublicKey`
// names; "" when it is missing or unreadable.
std::string loadStorePublicKey(const Settings& settings);

bool verifyStoreSignature(std::string_view publicKey, std::string_view data, std::string_view signatureBase64);

}  // namespace platform
