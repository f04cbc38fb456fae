// Credential storage in a file that only its user may read (mode 0600), for desktops
// without a Secret Service. Every change writes a new file under a temporary name, created
// exclusively with mode 0600 before any byte is written, and renames it over the old one,
// so a crash leaves either the old or the new file. A file that others may read, that
// belongs to someone else or that is a link is refused rather than used.
#pragma once

#include <map>
#include <string>

#include "platform/store/CredentialStore.h"

namespace platform {

class FileCredentialStore final : public CredentialStore {
public:
    // `folder` "" means userDataDir().
    explicit FileCredentialStore(std::string folder = "");

    CredentialResult save(const std::string& name, const std::string& secret) override;
    CredentialResult load(const std::string& name) override;
    CredentialResult erase(const std::string& name) override;
    std::string backend() const override { return "file"; }

    const std::string& path() const { return path_; }

private:
    using Entries = std::map<std::string, std::string>;
    // Reads the whole file; a missing file is an empty set of entries.
    bool read(Entries& entries, std::string& why) const;
    bool write(const Entries& entries, std::string& why) const;

    std::string folder_;
    std::string path_;
};

}  // namespace platform
