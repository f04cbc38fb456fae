// Fuzz target: AMF3 values, in one reader and one writer context. What decodes must encode and decode back to the same values.
#include <cstdint>

#include "AmfFuzzSupport.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz_support::roundTripValues<platform::Amf3Reader, platform::Amf3Writer>(data, size);
}
