#include "platform/FileRead.h"

#include <string.h>

#include <fstream>

namespace platform {

namespace {
// Key files pass through here: the chunk buffer is wiped however the read ends.
struct Wiped {
    char bytes[16384];
    ~Wiped() { explicit_bzero(bytes, sizeof bytes); }
};
}  // namespace

FileBytes readFileUpTo(const std::string& path, std::size_t maxBytes) {
    FileBytes out;
    std::ifstream in(path, std::ios::binary);
    if (!in) return out;
    Wiped buffer;
    while (in) {
        in.read(buffer.bytes, sizeof buffer.bytes);
        out.bytes.append(buffer.bytes, static_cast<std::size_t>(in.gcount()));
        if (out.bytes.size() > maxBytes) {
            out.bytes.clear();
            out.status = FileBytes::Status::TooLarge;
            return out;
        }
    }
    if (in.bad()) {
        out.bytes.clear();
        return out;
    }
    out.status = FileBytes::Status::Ok;
    return out;
}

}  // namespace platform
