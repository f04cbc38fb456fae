/*
 * Keeps the account's identity as one encoded entry on top of a backend's named save, load and
 * erase. Loading tries the pair first and then the password stored alone; saving checks what is
 * stored if the mode asks for it, writes the pair and only then erases the lone password. The code
 * also chooses the backend at start-up and implements the in-memory one for tests.
 */
#include "platform/store/CredentialStore.h"

#include "platform/Base64.h"
#include "platform/Log.h"
#include "platform/store/FileCredentialStore.h"
#include "platform/store/SecretServiceCredentialStore.h"

namespace platform {
namespace {

constexpr const char* kComponent = "credentials";
constexpr std::string_view kIdentityTag = "poker-identity 1\t";
constexpr std::size_t kMaxIdentityPart = 4096;

std::optional<std::string> decodePart(std::string_view text) {
    auto bytes = base64Decode(text, kMaxIdentityPart);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// Builds every unsuccessful result with an empty password; only the OtherAccount case passes a
// user name.
IdentityResult identityFailure(IdentityResult::Status status, std::string why, std::string username = {}) {
    return IdentityResult{status, Identity{std::move(username), {}}, std::move(why)};
}

// A stored pair or a password stored alone belongs to the account of `identity`.
bool sameAccount(const Identity& stored, const Identity& identity) {
    // Without a stored name only the password can tell the accounts apart. With a name the
    // password is not compared, so a changed password for the same user still counts as the same
    // account.
    return stored.username.empty() ? stored.password == identity.password : stored.username == identity.username;
}

}  // namespace

std::string encodeIdentity(const Identity& identity) {
    // Base64 contains no tab, so one tab separates the parts whatever characters they hold: "ann"
    // and "pw" become "YW5u", a tab and "cHc=" after the tag.
    return std::string(kIdentityTag) + base64Encode(identity.username) + "\t" + base64Encode(identity.password);
}

std::optional<Identity> decodeIdentity(std::string_view text) {
    if (!text.starts_with(kIdentityTag)) return std::nullopt;
    text.remove_prefix(kIdentityTag.size());
    std::size_t tab = text.find('\t');
    if (tab == std::string_view::npos) return std::nullopt;
    auto username = decodePart(text.substr(0, tab));
    auto password = decodePart(text.substr(tab + 1));
    // Empty parts are refused here as in saveIdentity, so a decoded pair is always complete; an
    // empty user name is left to mean a password stored alone.
    if (!username || !password || username->empty() || password->empty()) return std::nullopt;
    return Identity{std::move(*username), std::move(*password)};
}

IdentityResult CredentialStore::loadIdentity() {
    CredentialResult pair = load(kIdentityName);
    // A failed read must not fall through to the lone password: a pair may exist that could not be
    // read, and the older entry could be out of date.
    if (pair.status == CredentialResult::Status::Failed) return identityFailure(IdentityResult::Status::Failed, pair.error);
    if (pair.ok()) {
        if (auto identity = decodeIdentity(pair.secret)) {
            // The backend handles only the encoded entry, so the plain password has to be
            // registered with the logger here.
            log::registerSecret(identity->password);
            return IdentityResult{IdentityResult::Status::Ok, std::move(*identity), {}};
        }
        log::warning(kComponent, "the stored identity is unreadable; it counts as none");
    }
    // Reached when there is no pair or an unreadable one. If no lone password exists either, the
    // answer is NotFound, and SameAccountOnly may then overwrite the unreadable pair.
    CredentialResult alone = load(kPasswordOnlyName);
    if (alone.ok()) return IdentityResult{IdentityResult::Status::Ok, Identity{{}, alone.secret}, {}};
    if (alone.notFound()) return identityFailure(IdentityResult::Status::NotFound, {});
    return identityFailure(IdentityResult::Status::Failed, alone.error);
}

IdentityResult CredentialStore::saveIdentity(const Identity& identity, IdentitySave mode) {
    if (identity.username.empty() || identity.password.empty())
        return identityFailure(IdentityResult::Status::Failed, "an identity needs a user name and a password");
    // Registered before any storage call, so that nothing logged on the way can show the password.
    log::registerSecret(identity.password);
    if (mode == IdentitySave::SameAccountOnly) {
        IdentityResult stored = loadIdentity();
        if (stored.status == IdentityResult::Status::Failed)
            return identityFailure(IdentityResult::Status::Failed, "the stored identity cannot be read: " + stored.error);
        // NotFound passes this test, so a first save goes ahead. If "ann" is stored and "bob" is
        // saved, the result is OtherAccount with the name "ann", and nothing is written.
        if (stored.ok() && !sameAccount(stored.identity, identity))
            return identityFailure(IdentityResult::Status::OtherAccount, "another account's identity is stored",
                                   stored.identity.username);
    }
    CredentialResult saved = save(kIdentityName, encodeIdentity(identity));
    // Returning before the erase below keeps the lone password when the pair could not be written.
    if (!saved.ok()) return identityFailure(IdentityResult::Status::Failed, saved.error);
    // The pair now holds the password; the copy without a name would only go stale.
    CredentialResult retired = erase(kPasswordOnlyName);
    // Only a warning, because the pair is already saved and loadIdentity prefers it to the lone
    // password.
    if (!retired.ok()) log::warning(kComponent, "the password stored alone could not be removed: " + retired.error);
    return IdentityResult{IdentityResult::Status::Ok, identity, {}};
}

bool isValidCredentialName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        // The file backend relies on this set: it separates names from secrets with a tab and
        // entries with a newline, so neither may occur in a name.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
                  c == '-';
        if (!ok) return false;
    }
    return true;
}

std::unique_ptr<CredentialStore> makeCredentialStore(const std::string& folder, int probeTimeoutMs) {
    std::string why;
    if (SecretServiceCredentialStore::probe(probeTimeoutMs, &why)) {
        log::info("credentials", "password storage: secret service");
        return std::make_unique<SecretServiceCredentialStore>();
    }
    // Constructed only after the probe fails, because the constructor already creates the folder
    // and removes stale temporary files.
    auto file = std::make_unique<FileCredentialStore>(folder);
    log::info("credentials", "password storage: file " + file->path() + " (no secret service: " + why + ")");
    return file;
}

CredentialResult FakeCredentialStore::save(const std::string& name, const std::string& secret) {
    // Counted before any check, so calls() includes calls that fail. A scripted failure also comes
    // before the name check and leaves the entries untouched.
    ++calls_;
    if (!failure_.empty()) return CredentialResult::failure(failure_);
    if (!isValidCredentialName(name)) return CredentialResult::failure("invalid credential name");
    log::registerSecret(secret);
    entries_[name] = secret;
    return CredentialResult::success();
}

CredentialResult FakeCredentialStore::load(const std::string& name) {
    ++calls_;
    if (!failure_.empty()) return CredentialResult::failure(failure_);
    if (!isValidCredentialName(name)) return CredentialResult::failure("invalid credential name");
    auto it = entries_.find(name);
    if (it == entries_.end()) return CredentialResult::missing();
    return CredentialResult::success(it->second);
}

CredentialResult FakeCredentialStore::erase(const std::string& name) {
    ++calls_;
    if (!failure_.empty()) return CredentialResult::failure(failure_);
    if (!isValidCredentialName(name)) return CredentialResult::failure("invalid credential name");
    // The result of the map's erase is ignored: removing an absent name is a success, as the
    // interface promises.
    entries_.erase(name);
    return CredentialResult::success();
}

}  // namespace platform
