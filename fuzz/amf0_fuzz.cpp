// Fuzz target: AMF0 values. What decodes must encode and decode back to the same values.
#include <cstdint>

#include "AmfFuzzSupport.h"
#include "platform/amf/Amf0Reader.h"
#include "platform/amf/Amf0Writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz_support::roundTripValues<platform::Amf0Reader, platform::Amf0Writer>(data, size);
}
