// Fuzzes the form decoder: any bytes decode or fail cleanly; what decodes, encoded again,
// decodes to the very same pairs and map.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/net/FormCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace form = platform::form;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::FormDecodeResult first = form::decode(text);
    if (!first.ok()) {
        if (first.error.empty()) std::abort();
        return 0;
    }
    platform::FormDecodeResult second = form::decode(form::encode(first.data->pairs));
    if (!second.ok()) std::abort();
    if (second.data->pairs != first.data->pairs || second.data->values != first.data->values) std::abort();
    return 0;
}
