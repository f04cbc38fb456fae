// Protected storage for the account's identity (its user name with its password) and any
// other secret the client must keep between runs. Never the local store and never the log:
// secrets that pass through here are registered with the logger, so a slip into a log line is
// scrubbed. Backends: the desktop's Secret Service where one answers, otherwise a file that
// only the user may read; the choice is made once at start-up (makeCredentialStore) and
// logged by name.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct CredentialResult {
    enum class Status { Ok, NotFound, Failed };
    Status status = Status::Ok;
    std::string secret;  // load() only
    std::string error;   // Failed only; never contains the secret

    bool ok() const { return status == Status::Ok; }
    bool notFound() const { return status == Status::NotFound; }
    static CredentialResult success(std::string secret = {}) { return {Status::Ok, std::move(secret), {}}; }
    static CredentialResult missing() { return {Status::NotFound, {}, {}}; }
    static CredentialResult failure(std::string why) { return {Status::Failed, {}, std::move(why)}; }
};

// The account this device signs in with. The name and the password are stored as one entry,
// so that a password never ends up beside another account's name.
struct Identity {
    std::string username;  // "" for a password that an earlier version stored without its name
    std::string password;

    bool operator==(const Identity&) const = default;
};

// What saveIdentity does when an identity is stored already.
enum class IdentitySave {
    // Stores the pair only when none is stored or the stored one is the same account: the same
    // user name, or a password stored without a name that equals this password. Another
    // account's pair is kept, and the save answers OtherAccount.
    SameAccountOnly,
    // Replaces whatever is stored: the player switched accounts on purpose.
    ReplaceOnPurpose,
};

struct IdentityResult {
    enum class Status { Ok, NotFound, OtherAccount, Failed };
    Status status = Status::Ok;
    // loadIdentity() and a saved pair: the pair. OtherAccount: the stored account's name only.
    Identity identity;
    std::string error;  // Failed and OtherAccount; never holds a password

    bool ok() const { return status == Status::Ok; }
    bool notFound() const { return status == Status::NotFound; }
};

class CredentialStore {
public:
    // The entry of the identity pair, and the one where earlier versions kept the password alone.
    static constexpr const char* kIdentityName = "identity";
    static constexpr const char* kPasswordOnlyName = "pass2";

    virtual ~CredentialStore() = default;

    // The stored pair; a password stored alone (the earlier format) comes back with an empty
    // user name. An unreadable pair counts as none (and is logged). Failed when the storage
    // cannot be read: then nothing can be said about what it holds.
    IdentityResult loadIdentity();
    // Stores the pair (both parts non-empty) as `mode` allows; a saved pair also retires a
    // password stored alone. Failed when the storage cannot be read or written: a stored
    // identity that cannot be read is never replaced by SameAccountOnly.
    IdentityResult saveIdentity(const Identity& identity, IdentitySave mode);

    // Single named secrets.
    virtual CredentialResult save(const std::string& name, const std::string& secret) = 0;
    // Ok with the secret, NotFound, or Failed.
    virtual CredentialResult load(const std::string& name) = 0;
    // Ok also when there was nothing to erase.
    virtual CredentialResult erase(const std::string& name) = 0;
    // "secret service", "file" or "fake", for the start-up log line.
    virtual std::string backend() const = 0;
};

// Names of credentials: 1 to 64 of A-Z, a-z, 0-9, '.', '_' and '-'.
bool isValidCredentialName(const std::string& name);

// The stored form of an identity pair, and back (nothing when the text is not one).
std::string encodeIdentity(const Identity& identity);
std::optional<Identity> decodeIdentity(std::string_view text);

// Probes the Secret Service once (at most `probeTimeoutMs`, only when a session bus is
// configured) and returns its backend when it answers with an unlocked default collection,
// otherwise the file backend in `folder` ("" means userDataDir()). Logs which one.
std::unique_ptr<CredentialStore> makeCredentialStore(const std::string& folder = "", int probeTimeoutMs = 500);

// For tests: in memory, with scripted failures.
class FakeCredentialStore final : public CredentialStore {
public:
    CredentialResult save(const std::string& name, const std::string& secret) override;
    CredentialResult load(const std::string& name) override;
    CredentialResult erase(const std::string& name) override;
    std::string backend() const override { return "fake"; }

    // Every call fails with this reason until cleared with "".
    void setFailure(std::string why) { failure_ = std::move(why); }
    const std::map<std::string, std::string>& entries() const { return entries_; }
    int calls() const { return calls_; }

private:
    std::map<std::string, std::string> entries_;
    std::string failure_;
    int calls_ = 0;
};

}  // namespace platform
