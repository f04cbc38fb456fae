/*
 * Turns an icon choice into drawing commands. drawIcon clears the target, wraps it in a pen that
 * scales unit coordinates by the box size, and switches to one routine per icon; makeIcon runs the
 * same path into a fresh shape. The routines share only the pen, whose line style stays in force
 * from one call to the next, so each sets or clears the line before it draws.
 */
#include "app/ui/Icons.h"

#include "app/ui/Theme.h"

namespace app::ui {

namespace {

// The drawing in units of the box: (0, 0) top left, (1, 1) bottom right.
class Pen {
public:
    // Keeps a reference to the graphics, so a pen must not outlive the drawing it writes to.
    Pen(platform::Graphics& g, double size) : g_(g), s_(size) {}
    // Thickness is a fraction of the box like the coordinates: 0.07 in a box of 40 gives a line of
    // 2.8, so icons keep their proportions at any size.
    void line(double thickness, std::uint32_t rgb) { g_.lineStyle(thickness * s_, rgb); }
    void noLine() { g_.clearLineStyle(); }
    void fill(std::uint32_t rgb) { g_.beginFill(rgb); }
    void endFill() { g_.endFill(); }
    void moveTo(double x, double y) { g_.moveTo(x * s_, y * s_); }
    void lineTo(double x, double y) { g_.lineTo(x * s_, y * s_); }
    void curveTo(double cx, double cy, double x, double y) { g_.curveTo(cx * s_, cy * s_, x * s_, y * s_); }
    void circle(double x, double y, double r) { g_.drawCircle(x * s_, y * s_, r * s_); }
    // Takes a centre and radii, while drawEllipse wants the top left corner and the full size. The
    // globe's (0.5, 0.5, 0.17, 0.4) in a box of 100 becomes corner (33, 10), 34 wide and 80 high.
    void ellipse(double cx, double cy, double rx, double ry) {
        g_.drawEllipse((cx - rx) * s_, (cy - ry) * s_, 2 * rx * s_, 2 * ry * s_);
    }
    // A closed polygon through the points, filled in the colour.
    void polygon(std::initializer_list<platform::Point> points, std::uint32_t rgb) {
        // The line stays off afterwards, so a caller that strokes next must set its line again, as
        // speaker does.
        noLine();
        fill(rgb);
        bool first = true;
        for (const auto& p : points) {
            if (first) moveTo(p.x, p.y);
            else lineTo(p.x, p.y);
            first = false;
        }
        // Returns to the first point to close the outline. The list must hold at least one point,
        // since its first element is read here.
        lineTo(points.begin()->x, points.begin()->y);
        endFill();
    }

private:
    platform::Graphics& g_;
    double s_;
};

void person(Pen& p, std::uint32_t rgb) {
    p.noLine();
    p.fill(rgb);
    p.circle(0.5, 0.3, 0.18);
    p.endFill();
    p.fill(rgb);
    p.moveTo(0.14, 0.94);
    // Both curves meet at (0.5, 0.54) with their control points at that same height, so the
    // shoulders join without a kink.
    p.curveTo(0.14, 0.54, 0.5, 0.54);
    p.curveTo(0.86, 0.54, 0.86, 0.94);
    p.lineTo(0.14, 0.94);
    p.endFill();
}

void globe(Pen& p, std::uint32_t rgb) {
    p.line(0.07, rgb);
    p.circle(0.5, 0.5, 0.4);
    p.ellipse(0.5, 0.5, 0.17, 0.4);
    p.moveTo(0.1, 0.5);
    p.lineTo(0.9, 0.5);
    p.moveTo(0.5, 0.1);
    p.lineTo(0.5, 0.9);
    // At this height the circle spans about 0.17 to 0.83, so a line from 0.2 to 0.8 ends under the
    // rim's stroke and does not stick out.
    p.moveTo(0.2, 0.28);
    p.lineTo(0.8, 0.28);
    p.moveTo(0.2, 0.72);
    p.lineTo(0.8, 0.72);
}

void question(Pen& p, std::uint32_t rgb) {
    p.line(0.13, rgb);
    p.moveTo(0.3, 0.32);
    p.curveTo(0.3, 0.1, 0.5, 0.1);
    p.curveTo(0.72, 0.1, 0.72, 0.3);
    p.curveTo(0.72, 0.45, 0.5, 0.53);
    p.lineTo(0.5, 0.64);
    // With the 0.13 line still on, the dot would gain half of it all round and grow from radius
    // 0.085 to 0.15.
    p.noLine();
    p.fill(rgb);
    p.circle(0.5, 0.85, 0.085);
    p.endFill();
}

void social(Pen& p, std::uint32_t rgb) {
    p.line(0.08, rgb);
    p.moveTo(0.24, 0.5);
    p.lineTo(0.74, 0.22);
    p.moveTo(0.24, 0.5);
    p.lineTo(0.74, 0.78);
    p.noLine();
    for (auto [x, y] : {std::pair{0.24, 0.5}, {0.74, 0.22}, {0.74, 0.78}}) {
        p.fill(rgb);
        p.circle(x, y, 0.14);
        p.endFill();
    }
}

void back(Pen& p, std::uint32_t rgb) {
    p.line(0.13, rgb);
    p.moveTo(0.84, 0.5);
    // The shaft stops at 0.36, inside the head that spans 0.12 to 0.44, so the two overlap without
    // a gap and the tip stays sharp.
    p.lineTo(0.36, 0.5);
    p.polygon({{0.12, 0.5}, {0.44, 0.2}, {0.44, 0.8}}, rgb);
}

void speaker(Pen& p, std::uint32_t rgb, bool on) {
    p.polygon({{0.08, 0.36}, {0.28, 0.36}, {0.52, 0.14}, {0.52, 0.86}, {0.28, 0.64}, {0.08, 0.64}}, rgb);
    if (on) {
        p.line(0.07, rgb);
        p.moveTo(0.64, 0.34);
        p.curveTo(0.74, 0.5, 0.64, 0.66);
        p.moveTo(0.74, 0.2);
        p.curveTo(0.94, 0.5, 0.74, 0.8);
        return;
    }
    // The cross is drawn in the alert colour whatever rgb the caller asked for; only the speaker
    // body follows rgb.
    p.line(0.09, theme::kAlert);
    p.moveTo(0.64, 0.34);
    p.lineTo(0.92, 0.66);
    p.moveTo(0.92, 0.34);
    p.lineTo(0.64, 0.66);
}

}  // namespace

void drawIcon(platform::Graphics& g, Icon icon, double size, std::uint32_t rgb) {
    g.clear();
    Pen p(g, size);
    switch (icon) {
        case Icon::Person: person(p, rgb); break;
        case Icon::Globe: globe(p, rgb); break;
        case Icon::Question: question(p, rgb); break;
        case Icon::Social: social(p, rgb); break;
        case Icon::Back: back(p, rgb); break;
        case Icon::SoundOn: speaker(p, rgb, true); break;
        case Icon::SoundOff: speaker(p, rgb, false); break;
    }
}

platform::ShapePtr makeIcon(Icon icon, double size, std::uint32_t rgb) {
    auto shape = std::make_shared<platform::Shape>();
    shape->setName("icon");
    shape->setMouseEnabled(false);
    drawIcon(shape->graphics(), icon, size, rgb);
    return shape;
}

}  // namespace app::ui
