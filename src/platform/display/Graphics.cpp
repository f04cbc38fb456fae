/*
 * Records drawing calls as a list of commands and works out bounds, opaque areas and hits from it.
 * The drawing methods tidy their arguments and hand a command to add, which compares it with the
 * list that clear set aside. Two counters keep the caches right: edits_ moves with each change of
 * the list and guards the bounds and opaque areas, while version_ moves only when the picture
 * differs. Reading the version settles a redraw that is still being compared.
 */
#include "platform/display/Graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObject.h"
#include "platform/render/GraphicsPainter.h"

namespace platform {

void Graphics::edited() {
    // Counted for a repeated command too: the list is being rebuilt, so bounds taken from half of
    // it must not be reused.
    ++edits_;
    if (owner_) owner_->contentChanged();
}

void Graphics::add(Command c) {
    // If the old list was fill, rect, then drawing fill, rect again brings sameSoFar_ to 2 and
    // leaves the version alone. A third command finds nothing to compare with and counts as a
    // difference.
    if (redrawing_ && sameSoFar_ < before_.size() && before_[sameSoFar_] == c) {
        ++sameSoFar_;
    } else {
        if (redrawing_) {
            redrawing_ = false;
            before_.clear();
        }
        ++version_;  // a new drawing
    }
    commands_.push_back(std::move(c));
    edited();
}

void Graphics::clear() {
    // Cleared again while redrawing, the comparison with the list as it was starts over.
    if (!redrawing_) {
        redrawing_ = true;
        before_ = std::move(commands_);
    }
    // Needed in both cases: a moved-from vector has unspecified content, and a second clear must
    // drop the part redrawn so far.
    commands_.clear();
    sameSoFar_ = 0;
    edited();
}

void Graphics::settle() const {
    // Asking for the version ends the comparison. With 2 of 3 old commands redrawn it counts as a
    // new drawing, even if the third would have matched, so ask only once the redraw is complete.
    if (!redrawing_) return;
    // Drawn again up to a point that differs (or stops short): a new drawing.
    if (sameSoFar_ != before_.size()) ++version_;
    redrawing_ = false;
    before_.clear();
}

std::uint64_t Graphics::version() const {
    settle();
    return version_;
}

// Arguments are brought to one form before they are compared, so alpha 1.5 and alpha 1 are the
// same command.
void Graphics::beginFill(std::uint32_t rgb, double alpha) { add(SolidFill{rgb & 0xFFFFFF, std::clamp(alpha, 0.0, 1.0)}); }

void Graphics::beginLinearGradientFill(std::vector<GradientStop> stops, Point from, Point to) {
    add(LinearFill{std::move(stops), from, to});
}

void Graphics::beginVerticalGradientFill(std::uint32_t topRgb, std::uint32_t bottomRgb, double y, double height, double alpha) {
    beginLinearGradientFill({GradientStop{0, topRgb, alpha}, GradientStop{1, bottomRgb, alpha}}, Point{0, y}, Point{0, y + height});
}

void Graphics::endFill() { add(EndFill{}); }
void Graphics::lineStyle(double thickness, std::uint32_t rgb, double alpha) {
    // Raised to at least 0, since a negative thickness in the list means no line.
    add(LineStyle{std::max(0.0, thickness), rgb & 0xFFFFFF, std::clamp(alpha, 0.0, 1.0)});
}
void Graphics::clearLineStyle() { add(LineStyle{-1, 0, 0}); }
void Graphics::moveTo(double x, double y) { add(MoveTo{x, y}); }
void Graphics::lineTo(double x, double y) { add(LineTo{x, y}); }
void Graphics::curveTo(double cx, double cy, double x, double y) { add(CurveTo{cx, cy, x, y}); }
void Graphics::drawRect(double x, double y, double w, double h) { add(RectCmd{x, y, w, h}); }
void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    if (eh < 0) eh = ew;
    // The list holds radii: a corner ellipse width of 10 with no height given is stored as 5 and
    // 5.
    add(RoundRectCmd{x, y, w, h, std::max(0.0, ew / 2), std::max(0.0, eh / 2)});
}
void Graphics::drawCircle(double x, double y, double r) { add(EllipseCmd{x, y, std::fabs(r), std::fabs(r)}); }
void Graphics::drawEllipse(double x, double y, double w, double h) { add(EllipseCmd{x + w / 2, y + h / 2, std::fabs(w / 2), std::fabs(h / 2)}); }

Rect Graphics::bounds() const {
    if (boundsEdits_ == edits_) return bounds_;
    Rect r;
    bool any = false;
    double line = -1;
    double penX = 0, penY = 0;
    auto addRect = [&](Rect box) {
        if (line >= 0) {
            // Half the stroke lies outside the shape, and a line counts as at least 1 wide:
            // thickness 4 turns (10, 10, 20, 20) into (8, 8, 24, 24).
            double h = std::max(line, 1.0) / 2;
            box = Rect{box.x - h, box.y - h, box.width + 2 * h, box.height + 2 * h};
        }
        // united() ignores empty rectangles, so a box without width or height would otherwise be
        // lost.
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
            // The curve stays within the triangle of its three points, so their box is enough,
            // though it can be too large: from (0, 0) by (5, 10) to (10, 0) it is 10 high, while
            // the curve reaches only 5.
            double minX = std::min({penX, q->cx, q->x}), maxX = std::max({penX, q->cx, q->x});
            double minY = std::min({penY, q->cy, q->y}), maxY = std::max({penY, q->cy, q->y});
            addRect(Rect{minX, minY, maxX - minX, maxY - minY});
            penX = q->x; penY = q->y;
        } else if (auto* rc = std::get_if<RectCmd>(&c)) addRect(Rect{std::min(rc->x, rc->x + rc->w), std::min(rc->y, rc->y + rc->h), std::fabs(rc->w), std::fabs(rc->h)});
        else if (auto* rr = std::get_if<RoundRectCmd>(&c)) addRect(Rect{std::min(rr->x, rr->x + rr->w), std::min(rr->y, rr->y + rr->h), std::fabs(rr->w), std::fabs(rr->h)});
        else if (auto* e = std::get_if<EllipseCmd>(&c)) addRect(Rect{e->cx - e->rx, e->cy - e->ry, 2 * e->rx, 2 * e->ry});
    }
    bounds_ = any ? r : Rect{};
    boundsEdits_ = edits_;
    return bounds_;
}

namespace {

bool opaqueFill(const Graphics::Command* fill) {
    if (!fill) return false;
    if (auto* s = std::get_if<Graphics::SolidFill>(fill)) return s->alpha >= 1;
    // Callers pass only the two fill kinds; std::get throws on another command.
    const auto& stops = std::get<Graphics::LinearFill>(*fill).stops;
    return !stops.empty() && std::all_of(stops.begin(), stops.end(), [](const GradientStop& g) { return g.alpha >= 1; });
}

Rect normalised(double x, double y, double w, double h) {
    return Rect{std::min(x, x + w), std::min(y, y + h), std::fabs(w), std::fabs(h)};
}

}  // namespace

const std::vector<Rect>& Graphics::opaqueAreas() const {
    if (opaqueEdits_ == edits_) return opaque_;
    opaque_.clear();
    // The painter fills one path per run of commands between fill and line-style changes,
    // with the even-odd rule: only a run that holds a single rectangle is sure to be whole.
    const Command* fill = nullptr;
    const Command* only = nullptr;
    int shapes = 0;
    auto closeRun = [&] {
        if (shapes == 1 && opaqueFill(fill)) {
            if (auto* r = std::get_if<RectCmd>(only)) {
                opaque_.push_back(normalised(r->x, r->y, r->w, r->h));
            } else if (auto* rr = std::get_if<RoundRectCmd>(only)) {
                Rect box = normalised(rr->x, rr->y, rr->w, rr->h);
                // Two bands avoid the corners: a box of 100 by 40 at the origin with radii of 10
                // gives (10, 0, 80, 40) and (0, 10, 100, 20).
                double rx = std::min(rr->rx, box.width / 2), ry = std::min(rr->ry, box.height / 2);
                opaque_.push_back(Rect{box.x + rx, box.y, box.width - 2 * rx, box.height});
                opaque_.push_back(Rect{box.x, box.y + ry, box.width, box.height - 2 * ry});
            }
        }
        shapes = 0;
        only = nullptr;
    };
    for (const Command& c : commands_) {
        if (std::holds_alternative<SolidFill>(c) || std::holds_alternative<LinearFill>(c)) {
            closeRun();
            fill = &c;
        } else if (std::holds_alternative<EndFill>(c)) {
            closeRun();
            fill = nullptr;
        } else if (std::holds_alternative<LineStyle>(c)) {
            // The run ends but the fill stays in force for the shapes that follow.
            closeRun();
        } else {
            ++shapes;
            only = &c;
        }
    }
    closeRun();
    // Radii of half the box leave a band with no width or height.
    std::erase_if(opaque_, [](const Rect& r) { return r.isEmpty(); });
    opaqueEdits_ = edits_;
    return opaque_;
}

bool Graphics::hitTest(double x, double y) const {
    if (commands_.empty() || !bounds().contains(x, y)) return false;
    return graphicsHit(*this, x, y);
}

}  // namespace platform
