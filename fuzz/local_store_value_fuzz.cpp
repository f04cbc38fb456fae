// Feeds arbitrary bytes to the local store's value decoder; whatever decodes must encode
// and decode again to the same value (compared as bytes, so NaN numbers and dates count).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/store/StoredValueCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto value = platform::decodeStoredValue(bytes);
    if (!value) return 0;
    std::string again;
    if (!platform::encodeStoredValue(*value, again)) std::abort();
    auto back = platform::decodeStoredValue(again);
    if (!back) std::abort();
    std::string twice;
    if (!platform::encodeStoredValue(*back, twice) || twice != again) std::abort();
    return 0;
}
