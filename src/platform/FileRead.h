// Reading a whole small file under a cap on its size (keys, purchase records, sounds): a file
// over the cap is refused after reading at most one chunk past it, and memory grows with what
// is read, not with the cap.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

struct FileBytes {
    enum class Status { Ok, Unreadable, TooLarge };
    Status status = Status::Unreadable;
    std::string bytes;  // the whole file when ok()
    bool ok() const { return status == Status::Ok; }
};

FileBytes readFileUpTo(const std::string& path, std::size_t maxBytes);

}  // namespace platform
