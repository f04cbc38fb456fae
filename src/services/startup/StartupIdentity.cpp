/*
 * Settles which name and password a start-up request signs in with, and stores the password that a
 * reply brings. The request side asks the protected storage first, then the local store's name,
 * then the pair already in memory, and makes a guest only when none of them gives an account. Both
 * sides write into the caller's identity in place, so the run goes on with the new pair even when
 * it could not be stored.
 */
#include "services/startup/StartupIdentity.h"

#include "platform/Log.h"

namespace services {

namespace {

constexpr const char* kLog = "startup";
using Status = platform::IdentityResult::Status;

// Saves the pair as the same account only; says why when it did not take.
Status saveSameAccount(platform::CredentialStore& credentials, const app::Identity& id) {
    auto saved = credentials.saveIdentity({id.username, id.pass2}, platform::IdentitySave::SameAccountOnly);
    if (saved.status == Status::OtherAccount)
        platform::log::warning(kLog, "the stored account" +
                                         (saved.identity.username.empty() ? "" : " " + saved.identity.username) +
                                         " is kept; " + id.username + " is not stored");
    else if (saved.status == Status::Failed)
        platform::log::warning(kLog, "the identity of " + id.username + " could not be stored: " + saved.error);
    return saved.status;
}

std::optional<RequestIdentity> newGuest(app::Identity& id, platform::CredentialStore& credentials,
                                        const RandomBytes& random) {
    auto name = genereazaUname(false, random);
    auto password = genereazaUname(true, random);
    if (!name || !password) {
        // No random source, no guest: the start action's timer tries again.
        platform::log::error(kLog, "no random bytes for a guest identity");
        return std::nullopt;
    }
    // Set only once both halves exist, so a failed draw leaves the identity as it was.
    id.username = *name;
    id.pass2 = *password;
    platform::log::registerSecret(id.pass2);
    // The result is ignored on purpose of the flow: an unsaved guest still serves this run from
    // memory.
    saveSameAccount(credentials, id);
    return RequestIdentity{.userNou = true};
}

}  // namespace

std::optional<RequestIdentity> identityForRequest(app::Identity& id, platform::CredentialStore& credentials,
                                                  const platform::Value& storeData, const RandomBytes& random) {
    // An empty name signs in as no one: it counts as none.
    const std::string storedName = storeData.has("uname2") ? storeData["uname2"].toText() : std::string();
    const bool hasName = !storedName.empty();
    const platform::IdentityResult loaded = credentials.loadIdentity();
    if (loaded.ok()) {
        if (!loaded.identity.username.empty()) {
            id.username = loaded.identity.username;
            id.pass2 = loaded.identity.password;
            // The protected name wins over the local one. With "ana" in the local store and "bob"
            // here, the request signs in as bob and the caller rewrites uname2 to "bob".
            return RequestIdentity{.storeName = !hasName || storedName != id.username};
        }
        if (hasName) {
            id.username = storedName;
            id.pass2 = loaded.identity.password;
            saveSameAccount(credentials, id);  // the earlier format's password gets its name
            return RequestIdentity{};
        }
        platform::log::warning(kLog, "a password is stored without its account's name; it is kept, unused");
    } else if (loaded.status == Status::Failed) {
        platform::log::warning(kLog, "the stored identity cannot be read: " + loaded.error);
    }
    if (hasName) {
        id.username = storedName;  // with the password this run holds, if any
        return RequestIdentity{};
    }
    // Both halves are needed. This also lets a retry reuse a guest whose save failed instead of
    // making another account.
    if (!id.username.empty() && !id.pass2.empty()) return RequestIdentity{};
    return newGuest(id, credentials, random);
}

// True only when the pair was stored; the caller then writes uname2, which keeps the local name in
// step with the protected one.
bool keepRepliedIdentity(app::Identity& id, platform::CredentialStore& credentials, const std::string& signedInAs,
                         const std::string& username, const std::string& parola) {
    id.username = username;
    id.pass2 = parola;
    platform::log::registerSecret(id.pass2);
    const platform::IdentityResult stored = credentials.loadIdentity();
    // Storage that cannot be read may hold another account, so it is not overwritten.
    if (stored.status == Status::Failed) {
        platform::log::warning(kLog, "the identity of " + id.username + " could not be stored: " + stored.error);
        return false;
    }
    const std::string& storedName = stored.identity.username;
    // A password stored without its name belongs to an account this run could not name.
    const bool thisAccount = !stored.ok() || (!storedName.empty() && (storedName == signedInAs || storedName == username));
    if (!thisAccount) return saveSameAccount(credentials, id) == Status::Ok;  // refused, and logged
    auto saved = credentials.saveIdentity({id.username, id.pass2}, platform::IdentitySave::ReplaceOnPurpose);
    if (!saved.ok()) platform::log::warning(kLog, "the identity of " + id.username + " could not be stored: " + saved.error);
    return saved.ok();
}

}  // namespace services
