#include "platform/render/GraphicsPainter.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace platform {

namespace {

enum class Mode { Paint, Shape, Hit };

void setRgb(cairo_t* cr, std::uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void cornerArc(cairo_t* cr, double cx, double cy, double rx, double ry, double from, double to) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, from, to);
    cairo_restore(cr);
}

void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double rx, double ry) {
    if (w < 0) { x += w; w = -w; }
    if (h < 0) { y += h; h = -h; }
    rx = std::min(rx, w / 2);
    ry = std::min(ry, h / 2);
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    cairo_new_sub_path(cr);
    cornerArc(cr, x + w - rx, y + ry, rx, ry, -M_PI / 2, 0);
    cornerArc(cr, x + w - rx, y + h - ry, rx, ry, 0, M_PI / 2);
    cornerArc(cr, x + rx, y + h - ry, rx, ry, M_PI / 2, M_PI);
    cornerArc(cr, x + rx, y + ry, rx, ry, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

struct Replay {
    cairo_t* cr;
    Mode mode;
    double alpha = 1;
    double hitX = 0, hitY = 0;
    bool hit = false;

    const Graphics::Command* fill = nullptr;  // SolidFill or LinearFill, or null
    Graphics::LineStyle line{-1, 0, 0};
    bool pathUsed = false;
    double penX = 0, penY = 0;

    void setFillSource() {
        if (auto* s = std::get_if<Graphics::SolidFill>(fill)) {
            setRgb(cr, s->rgb, s->alpha * alpha);
            return;
        }
        const auto& g = std::get<Graphics::LinearFill>(*fill);
        cairo_pattern_t* p = cairo_pattern_create_linear(g.from.x, g.from.y, g.to.x, g.to.y);
        for (const GradientStop& st : g.stops)
            cairo_pattern_add_color_stop_rgba(p, std::clamp(st.offset, 0.0, 1.0), ((st.rgb >> 16) & 0xFF) / 255.0,
                                              ((st.rgb >> 8) & 0xFF) / 255.0, (st.rgb & 0xFF) / 255.0,
                                              std::clamp(st.alpha, 0.0, 1.0) * alpha);
        cairo_set_source(cr, p);
        cairo_pattern_destroy(p);
    }

    void flush() {
        if (!pathUsed) return;
        pathUsed = false;
        bool hasLine = line.thickness >= 0;
        double lineWidth = std::max(line.thickness, 1.0);  // thickness 0 is a hairline
        switch (mode) {
        case Mode::Hit:
            if (fill && cairo_in_fill(cr, hitX, hitY)) hit = true;
            if (!hit && hasLine) {
                cairo_set_line_width(cr, lineWidth);
                if (cairo_in_stroke(cr, hitX, hitY)) hit = true;
            }
            break;
        case Mode::Shape:
            if (fill) {
                cairo_set_source_rgba(cr, 0, 0, 0, 1);
                cairo_fill_preserve(cr);
            }
            if (hasLine) {
                cairo_set_source_rgba(cr, 0, 0, 0, 1);
                cairo_set_line_width(cr, lineWidth);
                cairo_stroke_preserve(cr);
            }
            break;
        case Mode::Paint:
            if (fill) {
                setFillSource();
                cairo_fill_preserve(cr);
            }
            if (hasLine && line.alpha > 0) {
                setRgb(cr, line.rgb, line.alpha * alpha);
                cairo_set_line_width(cr, lineWidth);
                cairo_stroke_preserve(cr);
            }
            break;
        }
        cairo_new_path(cr);
    }

    void run(const Graphics& g) {
        cairo_new_path(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (const Graphics::Command& c : g.commands()) {
            if (hit) return;
            std::visit(
                [&](const auto& cmd) {
                    using T = std::decay_t<decltype(cmd)>;
                    if constexpr (std::is_same_v<T, Graphics::SolidFill> || std::is_same_v<T, Graphics::LinearFill>) {
                        flush();
                        fill = &c;
                    } else if constexpr (std::is_same_v<T, Graphics::EndFill>) {
                        flush();
                        fill = nullptr;
                    } else if constexpr (std::is_same_v<T, Graphics::LineStyle>) {
                        flush();
                        line = cmd;
                    } else if constexpr (std::is_same_v<T, Graphics::MoveTo>) {
                        cairo_move_to(cr, cmd.x, cmd.y);
                        penX = cmd.x;
                        penY = cmd.y;
                        pathUsed = true;
                    } else if constexpr (std::is_same_v<T, Graphics::LineTo>) {
                        if (!cairo_has_current_point(cr)) cairo_move_to(cr, penX, penY);
                        cairo_line_to(cr, cmd.x, cmd.y);
                        penX = cmd.x;
                        penY = cmd.y;
                        pathUsed = true;
                    } else if constexpr (std::is_same_v<T, Graphics::CurveTo>) {
                        if (!cairo_has_current_point(cr)) cairo_move_to(cr, penX, penY);
                        // Quadratic to cubic.
                        double x0 = penX, y0 = penY;
                        cairo_curve_to(cr, x0 + 2.0 / 3 * (cmd.cx - x0), y0 + 2.0 / 3 * (cmd.cy - y0),
                                       cmd.x + 2.0 / 3 * (cmd.cx - cmd.x), cmd.y + 2.0 / 3 * (cmd.cy - cmd.y), cmd.x, cmd.y);
                        penX = cmd.x;
                        penY = cmd.y;
                        pathUsed = true;
                    } else if constexpr (std::is_same_v<T, Graphics::RectCmd>) {
                        cairo_rectangle(cr, cmd.x, cmd.y, cmd.w, cmd.h);
                        pathUsed = true;
                    } else if constexpr (std::is_same_v<T, Graphics::RoundRectCmd>) {
                        roundRectPath(cr, cmd.x, cmd.y, cmd.w, cmd.h, cmd.rx, cmd.ry);
                        pathUsed = true;
                    } else if constexpr (std::is_same_v<T, Graphics::EllipseCmd>) {
                        ellipsePath(cr, cmd.cx, cmd.cy, cmd.rx, cmd.ry);
                        pathUsed = true;
                    }
                },
                c);
        }
        flush();
    }
};

}  // namespace

namespace {

// A drawing that stays put on screen is rasterised once and then copied: tessellating
// strokes, curves and gradients every frame costs far more than a blit. The picture is made
// for the drawing's version, its scale and rotation on the device and the fraction of a pixel
// it sits at; moving it by whole pixels moves the copy. A drawing seen for the first time, or
// changed since it was last drawn, is drawn directly and cached once it has held still for a
// frame. Moved by a fraction of a pixel (a tween), its picture is copied to the nearest whole
// pixel while it moves (half a pixel off at most, on something in motion) and made again for
// the exact place once it holds still. Whatever is not drawn in its final form is noted in the
// settle region, so the next frame draws it again.
struct RasterKey {
    std::uint64_t version = ~0ull;
    double a = 0, b = 0, c = 0, d = 0;
    bool operator==(const RasterKey&) const = default;
};

struct RasterCache {
    RasterKey key;
    double fracX = 0, fracY = 0;  // the fraction of a pixel the picture was made for
    RasterKey lastKey;            // how the drawing was last drawn
    double lastFracX = -1, lastFracY = -1;
    cairo_surface_t* surface = nullptr;
    int x = 0, y = 0;
    ~RasterCache() {
        if (surface) cairo_surface_destroy(surface);
    }
};

constexpr double kMaxCachedPixels = 2048.0 * 2048.0;

// The device pixels the drawing covers at the matrix, one more all round.
Rect deviceArea(const Graphics& graphics, const cairo_matrix_t& m) {
    Rect r = Matrix{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}.mapRect(graphics.bounds());
    if (r.isEmpty()) return r;
    double l = std::floor(r.x) - 1, t = std::floor(r.y) - 1;
    return Rect{l, t, std::ceil(r.right()) + 1 - l, std::ceil(r.bottom()) + 1 - t};
}

// Makes the picture for the drawing at the device matrix; false when it is too large.
bool rasterise(RasterCache& cache, const Graphics& graphics, const RasterKey& key, double fracX, double fracY) {
    Matrix dm{key.a, key.b, key.c, key.d, fracX, fracY};
    Rect area = dm.mapRect(graphics.bounds());
    if (area.isEmpty() || area.width * area.height > kMaxCachedPixels) return false;
    int x0 = static_cast<int>(std::floor(area.x)) - 1, y0 = static_cast<int>(std::floor(area.y)) - 1;
    int w = static_cast<int>(std::ceil(area.right())) + 1 - x0, h = static_cast<int>(std::ceil(area.bottom())) + 1 - y0;
    if (cache.surface) cairo_surface_destroy(cache.surface);
    cache.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* sc = cairo_create(cache.surface);
    cairo_matrix_t sm{key.a, key.b, key.c, key.d, fracX - x0, fracY - y0};
    cairo_set_matrix(sc, &sm);
    Replay r{sc, Mode::Paint};
    r.run(graphics);
    cairo_destroy(sc);
    cache.key = key;
    cache.fracX = fracX;
    cache.fracY = fracY;
    cache.x = x0;
    cache.y = y0;
    return true;
}

// Copies the picture to its place, at whole pixels: where it was made for, or, for a picture
// made at another fraction of a pixel, at the nearest whole pixel to where the drawing is.
// `replace` writes the picture's pixels instead of blending them (the same where it is
// opaque, and cheaper).
void blit(cairo_t* cr, const RasterCache& cache, double ox, double oy, double alpha, double fx, double fy, bool replace) {
    double px = ox + cache.x + std::round(fx - cache.fracX), py = oy + cache.y + std::round(fy - cache.fracY);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    if (replace) cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, cache.surface, px, py);
    cairo_rectangle(cr, px, py, cairo_image_surface_get_width(cache.surface), cairo_image_surface_get_height(cache.surface));
    cairo_clip(cr);
    if (alpha >= 1) cairo_paint(cr);
    else cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// False when the drawing is to be drawn directly.
bool paintCached(cairo_t* cr, const Graphics& graphics, double alpha, const RasterPlacement& placement) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double ox = std::floor(m.x0), oy = std::floor(m.y0);
    double fx = m.x0 - ox, fy = m.y0 - oy;
    RasterKey key{graphics.version(), m.xx, m.yx, m.xy, m.yy};
    auto& slot = graphics.rasterCache();
    if (!slot) slot = std::make_shared<RasterCache>();
    auto* cache = static_cast<RasterCache*>(slot.get());
    bool heldStill = cache->lastKey == key && cache->lastFracX == fx && cache->lastFracY == fy;
    cache->lastKey = key;
    cache->lastFracX = fx;
    cache->lastFracY = fy;
    bool samePicture = cache->surface && cache->key == key;
    bool replace = placement.replace && alpha >= 1;
    if (samePicture && fx == cache->fracX && fy == cache->fracY) {
        blit(cr, *cache, ox, oy, alpha, fx, fy, replace);
        return true;
    }
    // The cover must fill its whole area, so it is never drawn off its place.
    if (samePicture && !heldStill && placement.shiftWhileMoving && !placement.replace) {
        blit(cr, *cache, ox, oy, alpha, fx, fy, replace);
        if (placement.settle) placement.settle->add(deviceArea(graphics, m));
        return true;
    }
    if (heldStill && rasterise(*cache, graphics, key, fx, fy)) {
        blit(cr, *cache, ox, oy, alpha, fx, fy, replace);
        return true;
    }
    if (!heldStill && placement.settle) placement.settle->add(deviceArea(graphics, m));
    return false;
}

}  // namespace

void paintGraphics(cairo_t* cr, const Graphics& graphics, double alpha, const RasterPlacement& placement) {
    if (graphics.empty()) return;
    if (paintCached(cr, graphics, alpha, placement)) return;
    Replay r{cr, Mode::Paint};
    r.alpha = alpha;
    r.run(graphics);
}

void paintGraphicsShape(cairo_t* cr, const Graphics& graphics) {
    if (graphics.empty()) return;
    Replay r{cr, Mode::Shape};
    r.run(graphics);
}

bool graphicsHit(const Graphics& graphics, double x, double y) {
    // One scratch context serves every hit test (one application thread).
    static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    static cairo_t* cr = cairo_create(surface);
    cairo_identity_matrix(cr);
    Replay r{cr, Mode::Hit};
    r.hitX = x;
    r.hitY = y;
    r.run(graphics);
    cairo_new_path(cr);
    return r.hit;
}

}  // namespace platform
