// Feeds arbitrary bytes to the picture decoder and the EXIF orientation reader, as pictures
// from the network and the gallery would arrive. Small caps keep each run quick.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/pictures/ExifOrientation.h"
#include "platform/pictures/PictureDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    platform::PictureLimits limits;
    limits.maxPixels = 1u << 20;
    limits.maxSide = 2048;
    auto decoded = platform::decodePicture(bytes, limits);
    if (decoded.ok()) {
        const auto& img = decoded.image;
        if (img.width <= 0 || img.height <= 0 || img.width > limits.maxSide || img.height > limits.maxSide ||
            img.pixels.size() != static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height))
            std::abort();
        for (std::uint32_t p : img.pixels) {
            std::uint32_t a = p >> 24;
            if (((p >> 16) & 0xff) > a || ((p >> 8) & 0xff) > a || (p & 0xff) > a) std::abort();  // premultiplied
        }
    }
    auto orientation = platform::readExifOrientation(bytes);
    if (orientation.value < 1 || orientation.value > 8) std::abort();
    return 0;
}
