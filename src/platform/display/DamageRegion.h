// The parts of the stage that must be drawn again: a few whole-pixel rectangles, merged as
// they are added so that a frame redraws little more than what changed, in few pieces.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/display/Geometry.h"

namespace platform {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    long long area() const { return isEmpty() ? 0 : static_cast<long long>(width) * height; }
    bool contains(const PixelRect& o) const { return o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom(); }
    PixelRect united(const PixelRect& o) const;
    PixelRect intersected(const PixelRect& o) const;
    Rect toRect() const { return Rect{double(x), double(y), double(width), double(height)}; }
    bool operator==(const PixelRect&) const = default;
};

class DamageRegion {
public:
    // More rectangles than this are merged into their nearest neighbours.
    static constexpr std::size_t kMaxRects = 8;

    // Adds the pixels the area touches (rounded outwards to whole pixels).
    void add(const Rect& area);
    void add(const PixelRect& area);
    void add(const DamageRegion& other);
    // Everything, whatever the size of the stage.
    void addAll() { all_ = true; rects_.clear(); }
    void clear() { all_ = false; rects_.clear(); }

    bool empty() const { return !all_ && rects_.empty(); }
    bool all() const { return all_; }
    // Keeps only what lies on a stage of the size; "everything" becomes the one rectangle.
    void clipTo(int width, int height);
    const std::vector<PixelRect>& rects() const { return rects_; }
    PixelRect bounds() const;
    long long area() const;

private:
    void mergeClosestPair();
    std::vector<PixelRect> rects_;
    bool all_ = false;
};

}  // namespace platform
