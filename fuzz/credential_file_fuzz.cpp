// Fuzzes the credential file's reader: any bytes parse or fail cleanly with a reason; what
// parses, written again, parses to the same entries; every entry that holds an identity pair
// encodes and decodes again to the same pair.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/store/CredentialStore.h"
#include "platform/store/FileCredentialStore.h"

namespace {

void checkIdentity(std::string_view text) {
    auto identity = platform::decodeIdentity(text);
    if (!identity) return;
    if (identity->username.empty() || identity->password.empty()) std::abort();
    if (platform::decodeIdentity(platform::encodeIdentity(*identity)) != identity) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::FileCredentialStore;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    checkIdentity(text);
    FileCredentialStore::Entries entries;
    std::string why;
    if (!FileCredentialStore::parse(text, entries, why)) {
        if (why.empty() || !entries.empty()) std::abort();
        return 0;
    }
    FileCredentialStore::Entries again;
    if (!FileCredentialStore::parse(FileCredentialStore::format(entries), again, why) || again != entries) std::abort();
    for (const auto& [name, secret] : entries) {
        if (!platform::isValidCredentialName(name)) std::abort();
        checkIdentity(secret);
    }
    return 0;
}
