/*
 * Pictures are rebuilt pixel by pixel into a new image that starts out fully transparent. A turn
 * sends each source pixel to one computed place, so no colour changes. Resizing works the other
 * way round: each output pixel gathers weighted source pixels in an Accum, which rounds them back
 * into one word. scaleToFit() works out a size and leaves the rest to scalePicture(), which runs
 * shrink() before bilinear() as the axes need.
 */
#include "platform/pictures/PictureTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {
namespace {

std::size_t index(int x, int y, int width) {
    // Widened before multiplying, so that a large picture does not overflow int.
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

Image blank(int width, int height) {
    Image img;
    img.width = width;
    img.height = height;
    img.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    return img;
}

// Channel sums of a pixel, scaled by a weight.
struct Accum {
    double a = 0, r = 0, g = 0, b = 0;
    void add(std::uint32_t p, double w) {
        a += w * static_cast<double>(p >> 24);
        r += w * static_cast<double>((p >> 16) & 0xff);
        g += w * static_cast<double>((p >> 8) & 0xff);
        b += w * static_cast<double>(p & 0xff);
    }
    std::uint32_t pixel(double total) const {
        // Dividing by the total weight gives the mean. Opaque white and a clear pixel, each of
        // weight 1, give 255 / 2 = 127.5, rounded to 128 in all four channels: half-transparent
        // white without a dark fringe.
        auto ch = [total](double v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v / total), 0L, 255L)); };
        std::uint32_t A = ch(a);
        // Premultiplied colour never exceeds its alpha.
        return (A << 24) | (std::min(ch(r), A) << 16) | (std::min(ch(g), A) << 8) | std::min(ch(b), A);
    }
};

// Area averaging on one axis pair: each output pixel is the mean of the source area it covers.
Image shrink(const Image& src, int width, int height) {
    Image out = blank(width, height);
    // From 5 columns to 2, sx is 2.5: the first output column takes source columns 0 and 1 whole
    // and half of 2, the second takes the other half of 2, then 3 and 4. An axis that keeps its
    // size has a step of 1.
    const double sx = static_cast<double>(src.width) / width;
    const double sy = static_cast<double>(src.height) / height;
    for (int oy = 0; oy < height; ++oy) {
        const double y0 = oy * sy, y1 = (oy + 1) * sy;
        for (int ox = 0; ox < width; ++ox) {
            const double x0 = ox * sx, x1 = (ox + 1) * sx;
            Accum acc;
            double total = 0;
            for (int y = static_cast<int>(y0); y < src.height && y < y1; ++y) {
                const double wy = std::min<double>(y + 1, y1) - std::max<double>(y, y0);
                if (wy <= 0) continue;
                for (int x = static_cast<int>(x0); x < src.width && x < x1; ++x) {
                    const double wx = std::min<double>(x + 1, x1) - std::max<double>(x, x0);
                    if (wx <= 0) continue;
                    acc.add(src.pixels[index(x, y, src.width)], wx * wy);
                    total += wx * wy;
                }
            }
            // Dividing by the weight really gathered keeps the brightness right when rounding
            // trims an edge.
            if (total > 0) out.pixels[index(ox, oy, width)] = acc.pixel(total);
        }
    }
    return out;
}

// Bilinear sampling at pixel centres, for axes that grow.
Image bilinear(const Image& src, int width, int height) {
    Image out = blank(width, height);
    const double sx = static_cast<double>(src.width) / width;
    const double sy = static_cast<double>(src.height) / height;
    for (int oy = 0; oy < height; ++oy) {
        // The halves line up pixel centres, and the clamp holds the borders. From 2 rows to 4, the
        // positions are 0 (clamped from -0.25), 0.25, 0.75 and 1 (clamped from 1.25). On the last
        // row y1 equals y0, so nothing past the image is read.
        double fy = std::clamp((oy + 0.5) * sy - 0.5, 0.0, static_cast<double>(src.height - 1));
        int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, src.height - 1);
        double ty = fy - y0;
        for (int ox = 0; ox < width; ++ox) {
            double fx = std::clamp((ox + 0.5) * sx - 0.5, 0.0, static_cast<double>(src.width - 1));
            int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, src.width - 1);
            double tx = fx - x0;
            Accum acc;
            acc.add(src.pixels[index(x0, y0, src.width)], (1 - tx) * (1 - ty));
            acc.add(src.pixels[index(x1, y0, src.width)], tx * (1 - ty));
            acc.add(src.pixels[index(x0, y1, src.width)], (1 - tx) * ty);
            acc.add(src.pixels[index(x1, y1, src.width)], tx * ty);
            // The four weights add up to 1, so that is the total.
            out.pixels[index(ox, oy, width)] = acc.pixel(1);
        }
    }
    return out;
}

}  // namespace

Image turnPicture(const Image& src, Turn turn) {
    if (src.empty()) return src;
    const int w = src.width, h = src.height;
    const bool mirror = turn == Turn::Mirror || turn == Turn::MirrorRotate90 || turn == Turn::MirrorRotate180 ||
                        turn == Turn::MirrorRotate270;
    int quarter = 0;  // clockwise quarter turns
    switch (turn) {
        case Turn::Rotate90:
        case Turn::MirrorRotate90: quarter = 1; break;
        case Turn::Rotate180:
        case Turn::MirrorRotate180: quarter = 2; break;
        case Turn::Rotate270:
        case Turn::MirrorRotate270: quarter = 3; break;
        default: break;
    }
    const bool sideways = quarter % 2 == 1;
    Image out = blank(sideways ? h : w, sideways ? w : h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int mx = mirror ? w - 1 - x : x;  // after the mirror, before the rotation
            int nx = mx, ny = y;
            // In a 3 x 2 picture, one quarter turn sends (0, 0) to (1, 0), the top right of the 2
            // x 3 result. Mirrored first, mx is 2 and the same pixel lands at (1, 2).
            switch (quarter) {
                case 1: nx = h - 1 - y; ny = mx; break;
                case 2: nx = w - 1 - mx; ny = h - 1 - y; break;
                case 3: nx = y; ny = w - 1 - mx; break;
                default: break;
            }
            out.pixels[index(nx, ny, out.width)] = src.pixels[index(x, y, w)];
        }
    }
    return out;
}

Image scalePicture(const Image& src, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (src.empty()) return blank(width, height);
    if (width == src.width && height == src.height) return src;
    // Shrink the axes that shrink by averaging, then grow the others bilinearly.
    Image step = src;
    // 100 x 50 to 50 x 80 goes through 50 x 50. Bilinear sampling reads at most four source pixels
    // for each output pixel, so used for a strong shrink it would skip some entirely.
    const int shrinkW = std::min(width, src.width), shrinkH = std::min(height, src.height);
    if (shrinkW != src.width || shrinkH != src.height) step = shrink(src, shrinkW, shrinkH);
    if (shrinkW != width || shrinkH != height) step = bilinear(step, width, height);
    return step;
}

Image scaleToFit(const Image& src, int maxSide) {
    const int longer = std::max(src.width, src.height);
    if (src.empty() || maxSide <= 0 || longer <= maxSide) return src;
    // side * maxSide / longer in whole numbers: the cut is exact, with no rounding of a factor.
    const auto fit = [&](int side) {
        // For 3000 x 2000 and a maxSide of 1024, the width becomes exactly 1024 and the height
        // 2048000 / 3000 = 682. The product is taken in 64 bits to avoid overflow, and a very thin
        // side stays at least 1.
        return std::max(1, static_cast<int>(static_cast<std::int64_t>(side) * maxSide / longer));
    };
    const int w = fit(src.width), h = fit(src.height);
    return scalePicture(src, w, h);
}

}  // namespace platform

