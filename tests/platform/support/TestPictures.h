// Pictures made at test time: patterns, PNG files, JPEG files with a chosen EXIF block, and
// files whose header claims a size the test picks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Image.h"

namespace testsupport {

// An opaque picture whose every pixel differs from its neighbours: (x, y) has red 10 * x,
// green 10 * y, blue 7.
platform::Image gradient(int width, int height);
// Four solid quarters (red, green, blue, white): colours survive JPEG well.
platform::Image quarters(int width, int height);
std::uint32_t opaque(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// A PNG of straight RGBA bytes (width * height * 4).
std::string pngFromRgba(const std::string& rgba, int width, int height);
// A baseline JPEG of the picture.
std::string jpegOf(const platform::Image& image, int quality = 90);
// The JPEG with an APP1 EXIF segment after its start marker: Orientation `orientation`
// when given, or only another tag (the camera model) when not.
std::string withExif(const std::string& jpeg, std::optional<int> orientation);
// The JPEG with an APP1 segment that says "Exif" but holds damaged bytes.
std::string withDamagedExif(const std::string& jpeg);
// The file with the size in its header replaced (JPEG frame header or PNG IHDR, with its CRC).
std::string withClaimedSize(const std::string& file, int width, int height);

}  // namespace testsupport
