// A decoded picture in memory: premultiplied ARGB, one 32-bit word a pixel, rows without
// padding (the layout of Cairo's ARGB32 surfaces, so the renderer can draw it directly).
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // width * height words, row-major

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

}  // namespace platform
