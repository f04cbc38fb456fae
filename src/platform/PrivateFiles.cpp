/*
 * Creates folders and reads, replaces and renames files that belong to the current user alone,
 * using POSIX calls for modes, ownership and links. Reading opens the file first and judges the
 * open descriptor; writing fills a temporary file beside the target and renames it into place. A
 * run that stops before the rename leaves that temporary file behind, and the cleanup finds it by
 * the name mark both share. Failure texts are built from errno, so each must be made before
 * another system call can change it.
 */
#include "platform/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/Log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kComponent = "files";
// Part of the names on disk: after a change here, temporary files left under the old mark are no
// longer found by removeStaleTemporaries.
constexpr const char* kTemporaryMark = ".new-";

std::string errnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

// The mask drops the file type bits, so a regular file's 0100644 prints as "0644".
std::string octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// write() may take fewer bytes than offered, so the loop goes on from `done` until all are
// written. A signal only repeats the call, and empty input succeeds without one.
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

// Reads to the end; false when more than `maxBytes` come or a read fails (errno says which).
bool readAll(int fd, std::size_t maxBytes, std::string& bytes, bool& tooLarge) {
    char chunk[16384];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        // Checked before appending, so `bytes` never grows past the cap even if the file grew
        // after its size was looked at. A file of exactly `maxBytes` is accepted.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            tooLarge = true;
            return false;
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
}

// Fixed-width fields from year down to second make the names sort by time. Two calls within one
// second give the same stamp, which is why asideName can add a number.
std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// lstat looks at the name itself, so a link whose target is gone still counts as taken.
bool taken(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Syncing a file does not cover its entry in the folder, so the folder is synced as well. This is
// best effort: a folder that cannot be opened is skipped and nothing is reported.
void syncFolder(const std::string& folder) {
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

}  // namespace

// Tries mkdir first and lets EEXIST lead to the checks, which leaves no gap between testing for
// the folder and making it. Calling it again on a folder that is already private changes and logs
// nothing.
bool makePrivateFolder(const std::string& path, std::string* why) {
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    fs::path folder(path);
    if (!folder.has_filename()) folder = folder.parent_path();  // "a/b/" is "a/b"
    std::error_code ec;
    // The error is not looked at here: if a parent could not be made, the mkdir below fails and
    // gives the reason.
    if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), ec);  // parents keep the usual mode
    if (::mkdir(folder.c_str(), 0700) == 0) {
        ::chmod(folder.c_str(), 0700);  // whatever the umask took away
        return true;
    }
    if (errno != EEXIST) return fail(errnoText("cannot create the folder " + folder.string()));
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return fail(errnoText("cannot inspect the folder " + folder.string()));
    if (!S_ISDIR(st.st_mode)) return fail(folder.string() + " is not a folder");
    if (st.st_uid != ::geteuid()) return fail("the folder " + folder.string() + " belongs to another user");
    // 0700 and 0500 pass as they are. 0755 leaves 055 here and is tightened to 0700; 0550 becomes
    // 0500.
    if ((st.st_mode & 077) == 0) return true;
    // Only others' rights are taken away: a folder the user made read-only stays so.
    const mode_t tightened = st.st_mode & 0700;
    if (::chmod(folder.c_str(), tightened) != 0)
        return fail(errnoText("cannot make the folder " + folder.string() + " private"));
    log::info(kComponent, "made the folder " + folder.string() + " private (mode " + octal(st.st_mode) + " to " +
                              octal(tightened) + ")");
    return true;
}

// The checks use fstat on the open descriptor, so the file examined is the file read even if
// `path` is replaced meanwhile. The first check that fails decides the status; ownership comes
// before the mode, so NotPrivate is given only for the user's own regular file.
PrivateFileRead readPrivateFile(const std::string& path, std::size_t maxBytes) {
    using Status = PrivateFileRead::Status;
    PrivateFileRead out;
    // Clearing the bytes keeps a partly read file from reaching the caller along with a failure.
    auto set = [&out](Status status, std::string error) {
        out.status = status;
        out.error = std::move(error);
        out.bytes.clear();
    };
    // No link is followed, and a pipe planted in its place cannot make the open wait.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            set(Status::Missing, {});
        else if (errno == ELOOP)
            set(Status::Refused, path + " is a symbolic link");
        else
            set(Status::Failed, errnoText("cannot open " + path));
        return out;
    }
    struct stat st {};
    bool tooLarge = false;
    if (::fstat(fd, &st) != 0)
        set(Status::Failed, errnoText("cannot inspect " + path));
    else if (!S_ISREG(st.st_mode))
        set(Status::Refused, path + " is not a regular file");
    else if (st.st_uid != ::geteuid())
        set(Status::Refused, path + " belongs to another user");
    else if ((st.st_mode & 077) != 0)
        set(Status::NotPrivate, path + " may be read or written by others (mode " + octal(st.st_mode) + ")");
    else if (static_cast<std::size_t>(st.st_size) > maxBytes)
        set(Status::TooLarge, path + " is too large");
    else if (!readAll(fd, maxBytes, out.bytes, tooLarge))
        set(tooLarge ? Status::TooLarge : Status::Failed, tooLarge ? path + " is too large" : errnoText("cannot read " + path));
    else
        out.status = Status::Ok;
    ::close(fd);
    return out;
}

bool writePrivateFile(const std::string& path, const std::string& bytes, std::string& why) {
    // The temporary file sits in the target's folder because rename() cannot cross file systems.
    // mkostemp overwrites the X's in place, so `temp` then holds the real name.
    std::string temp = path + kTemporaryMark + "XXXXXX";
    // mkostemp creates the file exclusively with mode 0600; fchmod makes that explicit.
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        why = errnoText("cannot create " + path);
        return false;
    }
    // The sync must come before the rename; otherwise a crash could leave the final name on a file
    // whose data never reached the disk.
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (!ok) why = errnoText("cannot write " + path);
    // Some file systems report a delayed write error only at close, so that counts as a failure
    // too. The test of `ok` keeps the earlier reason.
    if (::close(fd) != 0 && ok) {
        why = errnoText("cannot write " + path);
        ok = false;
    }
    // rename() replaces a link at `path` itself, never the file it points to.
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        why = errnoText("cannot replace " + path);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself must survive a crash too.
    syncFolder(fs::path(path).parent_path().string());
    return true;
}

// Matches by prefix: for "store.db" it removes "store.db.new-a1B2c3" and leaves "store.db". Every
// match goes, so call it only while no write to `path` is under way. A missing folder is simply
// passed over.
void removeStaleTemporaries(const std::string& path) {
    const fs::path file(path);
    const std::string prefix = file.filename().string() + kTemporaryMark;
    std::error_code ec;
    for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind(prefix, 0) == 0) fs::remove(it->path(), ec);
}

std::string asideName(const std::string& path) {
    const std::string stamp = ".corrupt-" + utcStamp();
    std::string name = path + stamp;
    for (int n = 1; taken(name) && n < 1000; ++n) name = path + stamp + "-" + std::to_string(n);
    return name;
}

// Only a regular file gets the chmod, since chmod would follow a link and change its target.
// Rights go before the rename, so 0644 is already 0600 under the new name.
std::string setAside(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
        ::chmod(path.c_str(), st.st_mode & 0700);
    std::string aside = asideName(path);
    if (::rename(path.c_str(), aside.c_str()) != 0) return "";
    return aside;
}

}  // namespace platform
