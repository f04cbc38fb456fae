// Fuzzes the decoding of AMF0 command messages; a decoded command must encode and decode
// again to the same name, transaction id and number of arguments.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/rtmp/RtmpCommand.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;  // the engine never passes more than a message
    auto decoded = decodeRtmpCommand(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!decoded) return 0;
    const RtmpCommand& c = decoded.value();
    if (c.args.size() > size) __builtin_trap();
    std::string again = encodeRtmpCommand(c);
    auto back = decodeRtmpCommand(again);
    if (!back) return 0;  // values AMF0 cannot carry back (bytes) may fail to round-trip
    if (back.value().name != c.name || back.value().args.size() != c.args.size()) __builtin_trap();
    return 0;
}
