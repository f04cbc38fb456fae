// Fuzz target: AMF0 values. Decodes a sequence of values; what decodes must encode and decode
// back to the same values.
#include <cstdint>
#include <string_view>

#include "AmfFuzzSupport.h"
#include "platform/amf/Amf0Reader.h"
#include "platform/amf/Amf0Writer.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Amf0Reader reader(bytes, fuzz_support::fuzzLimits());
    std::vector<Value> values;
    while (!reader.atEnd() && values.size() < 64) {
        auto r = reader.readValue();
        if (!r) break;
        values.push_back(std::move(r).value());
    }
    if (values.empty()) return 0;

    Amf0Writer writer;
    for (const auto& v : values) writer.writeValue(v);
    Amf0Reader again(writer.bytes(), fuzz_support::fuzzLimits(2));
    for (const auto& v : values) {
        auto r = again.readValue();
        if (!r) fuzz_support::roundTripFailed(r.error().describe().c_str());
        if (!fuzz_support::sameValue(r.value(), v)) fuzz_support::roundTripFailed("different value");
    }
    if (!again.atEnd()) fuzz_support::roundTripFailed("bytes left over");
    return 0;
}
