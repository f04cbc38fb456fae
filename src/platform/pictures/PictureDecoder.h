// Decoding pictures from outside bytes (the network, the gallery) into Images: JPEG through
// libturbojpeg and PNG through libpng, nothing else. Sizes are checked against the limits
// from the header alone, before any pixel memory is allocated; damaged, truncated or foreign
// bytes give an error, never a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Image.h"

namespace platform {

struct PictureLimits {
    std::size_t maxBytes = 16u << 20;          // encoded size
    std::uint64_t maxPixels = 16ull << 20;     // width * height
    int maxSide = 8192;                        // width and height each
};

enum class PictureFormat { Unknown, Jpeg, Png };

struct PictureInfo {
    PictureFormat format = PictureFormat::Unknown;
    int width = 0;
    int height = 0;
};

// The format by its signature bytes.
PictureFormat sniffPictureFormat(std::string_view bytes);

// Format and size from the header only; nothing when the header cannot be read.
std::optional<PictureInfo> probePicture(std::string_view bytes, std::string* error = nullptr);

struct DecodedPicture {
    Image image;        // premultiplied ARGB32; empty on failure
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

DecodedPicture decodePicture(std::string_view bytes, const PictureLimits& limits = {});

// Straight (non-premultiplied) RGBA bytes to one premultiplied ARGB32 word.
inline std::uint32_t premultipliedPixel(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    auto mul = [a](std::uint8_t c) { return static_cast<std::uint32_t>((c * a + 127) / 255); };
    return (static_cast<std::uint32_t>(a) << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

}  // namespace platform
