// Credential storage in the desktop's Secret Service (through libsecret), in the default
// collection. Calls are synchronous D-Bus round trips to a local daemon; probe() decides
// once at start-up, with a short time-out, whether the service answers and its default
// collection is unlocked, so that no later call waits on an unlock prompt.
#pragma once

#include <string>

#include "platform/store/CredentialStore.h"

namespace platform {

class SecretServiceCredentialStore final : public CredentialStore {
public:
    // True when a session bus is configured, the service answers within the time-out and the
    // default collection exists and is unlocked; otherwise false with the reason.
    static bool probe(int timeoutMs, std::string* why = nullptr);

    CredentialResult save(const std::string& name, const std::string& secret) override;
    CredentialResult load(const std::string& name) override;
    CredentialResult erase(const std::string& name) override;
    std::string backend() const override { return "secret service"; }
};

}  // namespace platform
