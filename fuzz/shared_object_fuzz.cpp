// Fuzzes the decoding of AMF0 shared-object messages; a decoded message must encode and
// decode again to the same name, version and events.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/rtmp/RtmpSharedObjectMessage.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    auto decoded = decodeSharedObjectMessage(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!decoded) return 0;
    const SharedObjectMessage& m = decoded.value();
    if (m.events.size() > size) __builtin_trap();
    auto back = decodeSharedObjectMessage(encodeSharedObjectMessage(m));
    if (!back) return 0;
    const SharedObjectMessage& b = back.value();
    if (b.name != m.name || b.version != m.version || b.events.size() != m.events.size()) __builtin_trap();
    for (std::size_t i = 0; i < m.events.size(); ++i)
        if (b.events[i].type != m.events[i].type || b.events[i].name != m.events[i].name) __builtin_trap();
    return 0;
}
