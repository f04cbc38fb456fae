#include "platform/store/CredentialStore.h"

#include "platform/Log.h"
#include "platform/store/FileCredentialStore.h"
#include "platform/store/SecretServiceCredentialStore.h"

namespace platform {

bool isValidCredentialName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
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
    auto file = std::make_unique<FileCredentialStore>(folder);
    log::info("credentials", "password storage: file " + file->path() + " (no secret service: " + why + ")");
    return file;
}

CredentialResult FakeCredentialStore::save(const std::string& name, const std::string& secret) {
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
    entries_.erase(name);
    return CredentialResult::success();
}

}  // namespace platform
