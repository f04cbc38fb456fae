#include "platform/store/FileCredentialStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/Base64.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace platform {
namespace {

constexpr const char* kHeader = "poker-credentials 1\n";
constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr std::size_t kMaxSecretBytes = 4096;

std::string errnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

FileCredentialStore::FileCredentialStore(std::string folder) : folder_(std::move(folder)) {
    if (folder_.empty()) folder_ = userDataDir();
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    path_ = (std::filesystem::path(folder_) / "credentials").string();
    // A run that died between writing and renaming leaves a temporary copy; it holds
    // secrets, so it does not stay.
    const std::string stale = std::filesystem::path(path_).filename().string() + ".new-";
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind(stale, 0) == 0) std::filesystem::remove(it->path(), ec);
}

bool FileCredentialStore::read(Entries& entries, std::string& why) const {
    entries.clear();
    int fd = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return true;
        why = errnoText("cannot open the credential file");
        return false;
    }
    struct stat st {};
    std::string text;
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) {
        why = errnoText("cannot inspect the credential file");
    } else if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        why = "the credential file is not private to this user; refusing it";
        ok = false;
    } else if (static_cast<std::size_t>(st.st_size) > kMaxFileBytes) {
        why = "the credential file is too large";
        ok = false;
    } else {
        text.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < text.size()) {
            ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
    }
    ::close(fd);
    if (!ok) return false;

    if (text.rfind(kHeader, 0) != 0) {
        why = "the credential file is damaged";
        return false;
    }
    std::string_view rest(text);
    rest.remove_prefix(std::strlen(kHeader));
    while (!rest.empty()) {
        std::size_t nl = rest.find('\n');
        std::size_t tab = rest.find('\t');
        if (nl == std::string_view::npos || tab == std::string_view::npos || tab > nl) {
            why = "the credential file is damaged";
            return false;
        }
        std::string name(rest.substr(0, tab));
        auto secret = base64Decode(rest.substr(tab + 1, nl - tab - 1), kMaxSecretBytes);
        if (!isValidCredentialName(name) || !secret) {
            why = "the credential file is damaged";
            return false;
        }
        entries[name] = std::string(secret->begin(), secret->end());
        rest.remove_prefix(nl + 1);
    }
    return true;
}

bool FileCredentialStore::write(const Entries& entries, std::string& why) const {
    std::string text = kHeader;
    for (const auto& [name, secret] : entries) text += name + "\t" + base64Encode(secret) + "\n";

    std::string temp = path_ + ".new-XXXXXX";
    // mkostemp creates the file exclusively with mode 0600; fchmod makes that explicit.
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        why = errnoText("cannot create the credential file");
        return false;
    }
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    if (!ok) why = errnoText("cannot write the credential file");
    if (::close(fd) != 0 && ok) {
        why = errnoText("cannot write the credential file");
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), path_.c_str()) != 0) {
        why = errnoText("cannot replace the credential file");
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself must survive a crash too.
    int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

CredentialResult FileCredentialStore::save(const std::string& name, const std::string& secret) {
    if (!isValidCredentialName(name)) return CredentialResult::failure("invalid credential name");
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
    log::registerSecret(it->second);
    return CredentialResult::success(it->second);
}

CredentialResult FileCredentialStore::erase(const std::string& name) {
    if (!isValidCredentialName(name)) return CredentialResult::failure("invalid credential name");
    Entries entries;
    std::string why;
    if (!read(entries, why)) return CredentialResult::failure(why);
    if (entries.erase(name) == 0) return CredentialResult::success();
    if (!write(entries, why)) return CredentialResult::failure(why);
    return CredentialResult::success();
}

}  // namespace platform
