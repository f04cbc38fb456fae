// Files and folders that hold the user's data (the local store, the credential file): private
// to the user, folders 0700 and files 0600 whatever the umask, never opened through a
// symbolic link, replaced whole (a new file renamed over the old one) and, when unreadable,
// renamed aside with the time rather than deleted.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Creates the folder (and missing parents) with mode 0700. A folder of this user that others
// may enter loses their rights (0755 becomes 0700), with a log line; one of another user is
// left alone (false).
bool makePrivateFolder(const std::string& path, std::string* why = nullptr);

struct PrivateFileRead {
    enum class Status {
        Ok,
        Missing,     // no file: nothing stored yet
        NotPrivate,  // this user's regular file, but others may read or write it
        TooLarge,    // this user's private file, over the cap
        Refused,     // a link, not a regular file, or another user's: never used or replaced
        Failed,      // could not be read (I/O error, permissions)
    };
    Status status = Status::Failed;
    std::string bytes;  // the whole file when Ok
    std::string error;  // why, when neither Ok nor Missing
};

// Reads a whole file of this user, without following a link or blocking on a pipe.
PrivateFileRead readPrivateFile(const std::string& path, std::size_t maxBytes);

// Replaces the file with `bytes`: written to a temporary file made exclusively with mode 0600
// beside it, synced and renamed over it, so a crash leaves the old file or the new one whole.
// A link at `path` is replaced, never written through.
bool writePrivateFile(const std::string& path, const std::string& bytes, std::string& why);

// Removes temporary files that a run which died before its rename left beside `path`.
void removeStaleTemporaries(const std::string& path);

// A free name beside `path` that says when it was set aside: path + ".corrupt-<UTC time>".
std::string asideName(const std::string& path);

// Renames the file to asideName(path) and returns the new name ("" when the rename failed).
// A file of this user first loses others' rights, so what it holds is no more exposed than before.
std::string setAside(const std::string& path);

}  // namespace platform
