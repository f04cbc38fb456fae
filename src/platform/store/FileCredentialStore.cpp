/*
 * Keeps named secrets in one text file: a header line, then a line per entry with the name, a tab
 * and the secret in Base64. No entries are held between calls; each operation reads the whole
 * file, and a change writes the whole file back. A file that cannot be used is either moved aside,
 * so that storage starts empty, or left in place while the operation fails.
 */
#include "platform/store/FileCredentialStore.h"

#include <filesystem>

#include "platform/Base64.h"
#include "platform/Log.h"
#include "platform/PrivateFiles.h"
#include "platform/Settings.h"

namespace platform {
namespace {

constexpr const char* kComponent = "credentials";
constexpr std::string_view kHeader = "poker-credentials 1\n";
constexpr std::size_t kMaxFileBytes = 64 * 1024;
// Checked on saving and passed to the decoder on reading. A secret of this size takes 5464 Base64
// characters, so the file cap leaves room for eleven such entries.
constexpr std::size_t kMaxSecretBytes = 4096;

}  // namespace

FileCredentialStore::FileCredentialStore(std::string folder) : folder_(std::move(folder)) {
    if (folder_.empty()) folder_ = userDataDir();
    std::string why;
    // Only a warning: the store is still constructed, and later operations report their own
    // failures.
    if (!makePrivateFolder(folder_, &why)) log::warning(kComponent, why);
    path_ = (std::filesystem::path(folder_) / "credentials").string();
    // A run that died between writing and renaming leaves a temporary copy; it holds
    // secrets, so it does not stay.
    removeStaleTemporaries(path_);
}

bool FileCredentialStore::parse(std::string_view text, Entries& entries, std::string& why) {
    entries.clear();
    // Set in advance so that each early return carries the reason; it is cleared only on success.
    why = "the credential file is damaged";
    if (!text.starts_with(kHeader)) return false;
    text.remove_prefix(kHeader.size());
    // Collected separately, so that damage in a later line leaves the caller with no entries
    // instead of some.
    Entries read;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::size_t tab = text.find('\t');
        // A tab beyond the newline belongs to a later line, so this one has none. A last line
        // without its newline, as in a truncated file, makes the whole text invalid.
        if (nl == std::string_view::npos || tab == std::string_view::npos || tab > nl) return false;
        std::string name(text.substr(0, tab));
        // For "k\tdg==\n" the tab is at 1 and the newline at 6, so the secret is the 6 - 1 - 1 = 4
        // characters between them.
        auto secret = base64Decode(text.substr(tab + 1, nl - tab - 1), kMaxSecretBytes);
        if (!isValidCredentialName(name) || !secret) return false;
        // If a name occurs twice, the later line wins.
        read[name] = std::string(secret->begin(), secret->end());
        text.remove_prefix(nl + 1);
    }
    entries = std::move(read);
    why.clear();
    return true;
}

std::string FileCredentialStore::format(const Entries& entries) {
    std::string text(kHeader);
    for (const auto& [name, secret] : entries) text += name + "\t" + base64Encode(secret) + "\n";
    return text;
}

// True means that `entries` can be used, even if empty. On false the callers must not write, since
// that would replace a file whose contents they do not know.
bool FileCredentialStore::read(Entries& entries, std::string& why) {
    using Status = PrivateFileRead::Status;
    entries.clear();
    PrivateFileRead file = readPrivateFile(path_, kMaxFileBytes);
    switch (file.status) {
        case Status::Missing: return true;
        case Status::Ok:
            if (parse(file.bytes, entries, why)) return true;
            break;
        case Status::NotPrivate:
        case Status::TooLarge: why = file.error; break;
        // Returns before the set-aside step, so a refused file is neither moved nor replaced.
        case Status::Refused: why = file.error + "; refusing it"; return false;
        case Status::Failed: why = file.error; return false;
    }
    // Unusable but ours: kept aside for whoever wants to look at it, and storage starts over.
    std::string aside = setAside(path_);
    // Failing here keeps a following save from overwriting the file that could not be moved.
    if (aside.empty()) {
        why += "; it could not be set aside";
        log::error(kComponent, why);
        return false;
    }
    // `why` keeps its text although the result is true, so callers must go by the return value.
    log::warning(kComponent, why + "; moved to " + aside + " and starting empty");
    entries.clear();
    return true;
}

bool FileCredentialStore::write(const Entries& entries, std::string& why) const {
    std::string text = format(entries);
    // A file over the cap could not be read back, so it is never written.
    if (text.size() > kMaxFileBytes) {
        why = "the credential file would be too large";
        return false;
    }
    return writePrivateFile(path_, text, why);
}

CredentialResult FileCredentialStore::save(const std::string& name, const std::string& secret) {
    if (!isValidCredentialName(name)) return CredentialResult::failure("invalid credential name");
    // Refused before writing, because parse() rejects the whole file for one bad entry and the
    // other secrets would be lost with it.
    if (secret.size() > kMaxSecretBytes) return CredentialResult::failure("secret too long");
    log::registerSecret(secret);
    Entries entries;
    std::string why;
    if (!read(entries, why)) return CredentialResult::failure(why);
    entries[name] = secret;
    if (!write(entries, why)) return CredentialResult::failure(why);
    return CredentialResult::success();
}

CredentialResult FileCredentialStore::load(const std::string& name) {
    if (!isValidCredentialName(name)) return CredentialResult::failure("invalid credential name");
    Entries entries;
    std::string why;
    if (!read(entries, why)) return CredentialResult::failure(why);
    auto it = entries.find(name);
    if (it == entries.end()) return CredentialResult::missing();
    // The secret may come from an earlier run, in which case this run's logger has not seen it
    // yet.
    log::registerSecret(it->second);
    return CredentialResult::success(it->second);
}

CredentialResult FileCredentialStore::erase(const std::string& name) {
    if (!isValidCredentialName(name)) return CredentialResult::failure("invalid credential name");
    Entries entries;
    std::string why;
    if (!read(entries, why)) return CredentialResult::failure(why);
    // Nothing was removed, so the file is not rewritten, or created if it was missing.
    if (entries.erase(name) == 0) return CredentialResult::success();
    if (!write(entries, why)) return CredentialResult::failure(why);
    return CredentialResult::success();
}

}  // namespace platform
