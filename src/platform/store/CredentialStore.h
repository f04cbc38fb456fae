// Protected storage for the password (and any other secret the client must keep between
// runs). Never the local store and never the log: secrets that pass through here are
// registered with the logger, so a slip into a log line is scrubbed. Backends: the desktop's
// Secret Service where one answers, otherwise a file that only the user may read; the
// choice is made once at start-up (makeCredentialStore) and logged by name.
#pragma once

#include <map>
#include <memory>
#include <string>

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

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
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
