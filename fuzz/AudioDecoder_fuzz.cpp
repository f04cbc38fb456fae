// Sound files come from the media host: the decoder must refuse any bytes without crashing,
// hanging or allocating past its caps.
#include <cstddef>
#include <cstdint>

#include "platform/media/AudioDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::DecodeLimits limits;
    limits.maxDurationMs = 20000;
    auto result = platform::AudioDecoder::decodeAll(std::vector<std::uint8_t>(data, data + size),
                                                    platform::AudioFormat{44100, 2}, limits);
    if (result.ok() && result.audio.durationMs() > limits.maxDurationMs + 1000) __builtin_trap();
    return 0;
}
