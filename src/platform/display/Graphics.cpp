#include "platform/display/Graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/render/GraphicsPainter.h"

namespace platform {

void Graphics::add(Command c) {
    commands_.push_back(std::move(c));
    ++version_;
}

void Graphics::clear() {
    commands_.clear();
    ++version_;
}

void Graphics::beginFill(std::uint32_t rgb, double alpha) { add(SolidFill{rgb & 0xFFFFFF, std::clamp(alpha, 0.0, 1.0)}); }

void Graphics::beginLinearGradientFill(std::vector<GradientStop> stops, Point from, Point to) {
    add(LinearFill{std::move(stops), from, to});
}

void Graphics::beginVerticalGradientFill(std::uint32_t topRgb, std::uint32_t bottomRgb, double y, double height, double alpha) {
    beginLinearGradientFill({GradientStop{0, topRgb, alpha}, GradientStop{1, bottomRgb, alpha}}, Point{0, y}, Point{0, y + height});
}

void Graphics::endFill() { add(EndFill{}); }
void Graphics::lineStyle(double thickness, std::uint32_t rgb, double alpha) {
    add(LineStyle{std::max(0.0, thickness), rgb & 0xFFFFFF, std::clamp(alpha, 0.0, 1.0)});
}
void Graphics::clearLineStyle() { add(LineStyle{-1, 0, 0}); }
void Graphics::moveTo(double x, double y) { add(MoveTo{x, y}); }
void Graphics::lineTo(double x, double y) { add(LineTo{x, y}); }
void Graphics::curveTo(double cx, double cy, double x, double y) { add(CurveTo{cx, cy, x, y}); }
void Graphics::drawRect(double x, double y, double w, double h) { add(RectCmd{x, y, w, h}); }
void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    if (eh < 0) eh = ew;
    add(RoundRectCmd{x, y, w, h, std::max(0.0, ew / 2), std::max(0.0, eh / 2)});
}
void Graphics::drawCircle(double x, double y, double r) { add(EllipseCmd{x, y, std::fabs(r), std::fabs(r)}); }
void Graphics::drawEllipse(double x, double y, double w, double h) { add(EllipseCmd{x + w / 2, y + h / 2, std::fabs(w / 2), std::fabs(h / 2)}); }

Rect Graphics::bounds() const {
    if (boundsVersion_ == version_) return bounds_;
    Rect r;
    bool any = false;
    double line = -1;
    double penX = 0, penY = 0;
    auto addRect = [&](Rect box) {
        if (line >= 0) {
            double h = std::max(line, 1.0) / 2;
            box = Rect{box.x - h, box.y - h, box.width + 2 * h, box.height + 2 * h};
        }
        if (box.width <= 0) box.width = 1e-9;  // a vertical line still has a place
        if (box.height <= 0) box.height = 1e-9;
        r = any ? r.united(box) : box;
        any = true;
    };
    auto addSegment = [&](double x0, double y0, double x1, double y1) {
        addRect(Rect{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)});
    };
    for (const Command& c : commands_) {
        if (auto* ls = std::get_if<LineStyle>(&c)) line = ls->thickness;
        else if (auto* m = std::get_if<MoveTo>(&c)) { penX = m->x; penY = m->y; }
        else if (auto* l = std::get_if<LineTo>(&c)) { addSegment(penX, penY, l->x, l->y); penX = l->x; penY = l->y; }
        else if (auto* q = std::get_if<CurveTo>(&c)) {
            double minX = std::min({penX, q->cx, q->x}), maxX = std::max({penX, q->cx, q->x});
            double minY = std::min({penY, q->cy, q->y}), maxY = std::max({penY, q->cy, q->y});
            addRect(Rect{minX, minY, maxX - minX, maxY - minY});
            penX = q->x; penY = q->y;
        } else if (auto* rc = std::get_if<RectCmd>(&c)) addRect(Rect{std::min(rc->x, rc->x + rc->w), std::min(rc->y, rc->y + rc->h), std::fabs(rc->w), std::fabs(rc->h)});
        else if (auto* rr = std::get_if<RoundRectCmd>(&c)) addRect(Rect{std::min(rr->x, rr->x + rr->w), std::min(rr->y, rr->y + rr->h), std::fabs(rr->w), std::fabs(rr->h)});
        else if (auto* e = std::get_if<EllipseCmd>(&c)) addRect(Rect{e->cx - e->rx, e->cy - e->ry, 2 * e->rx, 2 * e->ry});
    }
    bounds_ = any ? r : Rect{};
    boundsVersion_ = version_;
    return bounds_;
}

bool Graphics::hitTest(double x, double y) const {
    if (commands_.empty() || !bounds().contains(x, y)) return false;
    return graphicsHit(*this, x, y);
}

}  // namespace platform
