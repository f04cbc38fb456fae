// Location headers come from any server a page redirects to: reading them must never
// crash, and what comes out is either refused ("") or no longer than what went in allows.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/standins/HttpWebView.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t split = text.find('\n');
    std::string base = split == std::string::npos ? "https://h.test/a/b?c" : text.substr(0, split);
    std::string location = split == std::string::npos ? text : text.substr(split + 1);
    std::string out = platform::HttpWebView::resolve(base, location);
    if (out.size() > base.size() + location.size() + 8) __builtin_trap();
    for (char c : out)
        if (static_cast<unsigned char>(c) < 0x20 && base.find(c) == std::string::npos) __builtin_trap();
    return 0;
}
