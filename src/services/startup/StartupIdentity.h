// The account the start-up exchange signs in with, and what a reply confirms of it. The
// protected credential storage keeps the user name beside the password, so a local store that
// is new, damaged or unreadable (no `uname2`) still brings back the same account, and a
// stored password is never replaced by another account's: saves here are same-account only
// (the accounts screens switch accounts on purpose, with their own saves).
#pragma once

#include <optional>
#include <string>

#include "app/SceneState.h"
#include "platform/Value.h"
#include "platform/store/CredentialStore.h"
#include "services/startup/GuestCredentials.h"

namespace services {

struct RequestIdentity {
    bool userNou = false;    // a guest was just made
    bool storeName = false;  // the name is to go to the store's `uname2`
};

// Puts the request's account into `identity` (username, pass2):
// - the protected storage's pair: its name wins over the store's `uname2` (which may come
//   from a new or damaged store) and goes back there;
// - a password stored alone (the earlier format) with `uname2`: the name is attached to it;
// - `uname2` alone (no password stored, or the storage unreadable): that name, with the
//   password this run already holds;
// - neither: the account this run already signs in with, else a new guest, saved at once as
//   a pair. A guest made while the storage cannot be read, or while it holds a password
//   without its name, is for this run only: its save is refused, nothing stored is replaced.
// Nothing when a guest was needed and the random source failed.
std::optional<RequestIdentity> identityForRequest(app::Identity& identity, platform::CredentialStore& credentials,
                                                  const platform::Value& storeData, const RandomBytes& random);

// A reply's password for its user name, held for this run and stored for the account the
// request signed in as (`signedInAs`): the server may name that account anew (a guest's
// name taken, a rename), so the stored pair of that account is replaced by the reply's. True when the pair is stored (only then may
// the name go to `uname2`); another account's stored pair is kept, and logged by its name.
bool keepRepliedIdentity(app::Identity& identity, platform::CredentialStore& credentials,
                         const std::string& signedInAs, const std::string& username, const std::string& parola);

}  // namespace services
