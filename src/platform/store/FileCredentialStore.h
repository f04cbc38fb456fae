// Credential storage in a file that only its user may read (mode 0600), for desktops
// without a Secret Service. Every change writes a new file under a temporary name, created
// exclusively with mode 0600 before any byte is written, and renames it over the old one,
// so a crash leaves either the old or the new file. A file that is a link, is not a regular
// file or belongs to someone else is refused and never replaced; one that is damaged, too
// large or open to others is set aside (renamed with the time, logged) and storage starts
// empty, so that the next save works.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/store/CredentialStore.h"

namespace platform {

class FileCredentialStore final : public CredentialStore {
public:
    using Entries = std::map<std::string, std::string>;

    // `folder` "" means userDataDir(); it is made private to the user.
    explicit FileCredentialStore(std::string folder = "");

    CredentialResult save(const std::string& name, const std::string& secret) override;
    CredentialResult load(const std::string& name) override;
    CredentialResult erase(const std::string& name) override;
    std::string backend() const override { return "file"; }

    const std::string& path() const { return path_; }

    // The file's text and back; parse() is false with the reason (and no entries) for text
    // that is not one.
    static bool parse(std::string_view text, Entries& entries, std::string& why);
    static std::string format(const Entries& entries);

private:
    // Reads the whole file; a missing file, or one set aside, is an empty set of entries.
    bool read(Entries& entries, std::string& why);
    bool write(const Entries& entries, std::string& why) const;

    std::string folder_;
    std::string path_;
};

}  // namespace platform
