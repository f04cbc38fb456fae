// Fuzz target: remoting packets. What decodes must encode and decode back to the same
// headers and bodies.
#include <cstdint>
#include <string_view>

#include "AmfFuzzSupport.h"
#include "platform/amf/RemotingEnvelope.h"

using namespace platform;

// Decodes the input, encodes the result and decodes that again, then compares version, headers and
// bodies by position, so a changed order fails too. Input that the first decode refuses ends the
// run quietly; a later refusal or difference aborts through roundTripFailed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto first = decodeRemotingMessage(bytes, fuzz_support::fuzzLimits());
    if (!first) return 0;
    const RemotingMessage& m = first.value();
    // The second decode gets twice the expansion limit, 2097152 bytes against 1048576, so a
    // re-encoded packet that expands somewhat larger is not refused for its size.
    auto second = decodeRemotingMessage(encodeRemotingMessage(m), fuzz_support::fuzzLimits(2));
    if (!second) fuzz_support::roundTripFailed(second.error().describe().c_str());
    const RemotingMessage& n = second.value();
    // The counts are compared first because the loops below index n by m's sizes.
    if (n.version != m.version || n.headers.size() != m.headers.size() || n.bodies.size() != m.bodies.size())
        fuzz_support::roundTripFailed("different packet shape");
    for (std::size_t i = 0; i < m.headers.size(); ++i)
        if (n.headers[i].name != m.headers[i].name || n.headers[i].mustUnderstand != m.headers[i].mustUnderstand ||
            !fuzz_support::sameValue(n.headers[i].value, m.headers[i].value))
            fuzz_support::roundTripFailed("different header");
    for (std::size_t i = 0; i < m.bodies.size(); ++i)
        if (n.bodies[i].target != m.bodies[i].target || n.bodies[i].response != m.bodies[i].response ||
            !fuzz_support::sameValue(n.bodies[i].value, m.bodies[i].value))
            fuzz_support::roundTripFailed("different body");
    return 0;
}
