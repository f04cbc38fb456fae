// Points, rectangles and 2D affine matrices of the display list (stage units, y down).
#pragma once

#include <algorithm>
#include <cmath>

namespace platform {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    // Whether the other rectangle lies wholly inside this one (an empty one never does).
    bool contains(const Rect& o) const {
        return !isEmpty() && !o.isEmpty() && o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom();
    }
    bool intersects(const Rect& o) const {
        return !isEmpty() && !o.isEmpty() && o.x < right() && x < o.right() && o.y < bottom() && y < o.bottom();
    }
    // The common part; empty when they do not overlap.
    Rect intersected(const Rect& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) return Rect{};
        return Rect{l, t, r - l, b - t};
    }
    double area() const { return isEmpty() ? 0 : width * height; }
    bool operator==(const Rect&) const = default;
    // The smallest rectangle around both; an empty rectangle adds nothing.
    Rect united(const Rect& o) const {
        if (o.isEmpty()) return *this;
        if (isEmpty()) return o;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return Rect{l, t, r - l, b - t};
    }
};

// | a c tx |
// | b d ty |   maps (x, y) to (a x + c y + tx, b x + d y + ty), the layout Cairo uses.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point apply(Point p) const { return Point{a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this after other: first `other`, then this.
    Matrix operator*(const Matrix& o) const {
        return Matrix{a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                      a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    double determinant() const { return a * d - b * c; }
    bool invertible() const { return std::fabs(determinant()) > 1e-12; }
    // The inverse; the identity when the matrix is singular (a zero scale).
    Matrix inverted() const {
        double det = determinant();
        if (std::fabs(det) <= 1e-12) return Matrix{};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return Matrix{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // The bounding box of a rectangle after the mapping.
    Rect mapRect(const Rect& r) const {
        if (r.isEmpty()) return Rect{};
        Point p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}), apply({r.right(), r.bottom()})};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (const Point& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rr = std::max(rr, q.x);
            bb = std::max(bb, q.y);
        }
        return Rect{l, t, rr - l, bb - t};
    }
    // No rotation or skew: rectangles stay rectangles.
    bool axisAligned() const { return b == 0 && c == 0; }
    static Matrix translation(double x, double y) { return Matrix{1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return Matrix{sx, 0, 0, sy, 0, 0}; }
};

}  // namespace platform
