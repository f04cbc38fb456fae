/*
 * Collects changed stage areas as a short list of rectangles. A new area first joins those near
 * it, and if the list still outgrows kMaxRects, the pair that wastes least is joined too. While
 * all_ is set the list stays empty and further areas are ignored. bounds() and area() read only
 * the list, so clipTo() must first turn the flag into a rectangle.
 */
#include "platform/display/DamageRegion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// Two rectangles become one when that redraws at most this many pixels that neither holds:
// a few small pieces cost more in set-up than a little extra area.
constexpr long long kMergeSlack = 4096;

// The overlap is added back because it was subtracted twice. Two 10 x 10 squares side by side with
// a gap of 10 give 300 - 100 - 100 + 0 = 100.
long long waste(const PixelRect& a, const PixelRect& b) {
    return a.united(b).area() - a.area() - b.area() + a.intersected(b).area();
}

int clampToInt(double v) {
    constexpr double kLimit = 1 << 30;
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

}  // namespace

// An empty rectangle must not count, or its corner at 0, 0 would stretch the result; bounds()
// starts from one.
PixelRect PixelRect::united(const PixelRect& o) const {
    if (o.isEmpty()) return *this;
    if (isEmpty()) return o;
    int l = std::min(x, o.x), t = std::min(y, o.y);
    return PixelRect{l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
}

PixelRect PixelRect::intersected(const PixelRect& o) const {
    int l = std::max(x, o.x), t = std::max(y, o.y);
    int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    if (r <= l || b <= t) return PixelRect{};
    return PixelRect{l, t, r - l, b - t};
}

void DamageRegion::add(const Rect& area) {
    if (area.isEmpty() || !std::isfinite(area.x) || !std::isfinite(area.y) || !std::isfinite(area.right()) ||
        !std::isfinite(area.bottom()))
        return;
    // An area from 1.2 to 3.5 becomes 1 to 4, so partly covered pixels are included.
    int l = clampToInt(std::floor(area.x)), t = clampToInt(std::floor(area.y));
    int r = clampToInt(std::ceil(area.right())), b = clampToInt(std::ceil(area.bottom()));
    add(PixelRect{l, t, r - l, b - t});
}

void DamageRegion::add(const PixelRect& area) {
    if (all_ || area.isEmpty()) return;
    PixelRect r = area;
    // Swallow every rectangle the new one overlaps or sits close to, until none is left.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            if (rects_[i].contains(r)) return;
            if (waste(rects_[i], r) <= kMergeSlack) {
                r = r.united(rects_[i]);
                rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
                // The grown rectangle may now be near one already passed, so the scan starts over;
                // every merge shortens the list, so this ends.
                merged = true;
                break;
            }
        }
    }
    rects_.push_back(r);
    if (rects_.size() > kMaxRects) mergeClosestPair();
}

void DamageRegion::add(const DamageRegion& other) {
    if (other.all_) addAll();
    for (const PixelRect& r : other.rects_) add(r);
}

void DamageRegion::mergeClosestPair() {
    std::size_t bi = 0, bj = 1;
    long long best = std::numeric_limits<long long>::max();
    for (std::size_t i = 0; i < rects_.size(); ++i)
        for (std::size_t j = i + 1; j < rects_.size(); ++j)
            if (long long w = waste(rects_[i], rects_[j]); w < best) {
                best = w;
                bi = i;
                bj = j;
            }
    PixelRect merged = rects_[bi].united(rects_[bj]);
    // bj is the larger index, so erasing it first leaves bi valid.
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bj));
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bi));
    add(merged);
}

void DamageRegion::clipTo(int width, int height) {
    PixelRect stage{0, 0, width, height};
    if (all_) {
        all_ = false;
        rects_.assign(1, stage);
        if (stage.isEmpty()) rects_.clear();
        return;
    }
    std::vector<PixelRect> kept;
    for (const PixelRect& r : rects_)
        if (PixelRect c = r.intersected(stage); !c.isEmpty()) kept.push_back(c);
    rects_ = std::move(kept);
}

PixelRect DamageRegion::bounds() const {
    PixelRect b;
    for (const PixelRect& r : rects_) b = b.united(r);
    return b;
}

long long DamageRegion::area() const {
    long long a = 0;
    // Rectangles too wasteful to join may overlap; shared pixels then count once for each.
    for (const PixelRect& r : rects_) a += r.area();
    return a;
}

}  // namespace platform
