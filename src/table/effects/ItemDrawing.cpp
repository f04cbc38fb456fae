/*
 * Draws each picture with vector calls from constants and the few numbers it is handed, keeping no
 * state between calls: the same arguments give the same picture, even for the flickering fire. The
 * draw functions clear first and then paint from back to front, so the order of the calls decides
 * what covers what. The bow and the loose arrow share one arrow helper, and the mask and the blood
 * of a piece read the same corner points, so they line up.
 */
#include "table/effects/ItemDrawing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "table/effects/BombThrow.h"

namespace table::effects {

namespace {

using platform::Point;

// The fuse is one quadratic curve from the cap.
constexpr Point kFuseBend{2, -14}, kFuseEnd{14, -22};

Point lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

void polygon(platform::Graphics& g, const Point* points, int count) {
    g.moveTo(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) g.lineTo(points[i].x, points[i].y);
    g.lineTo(points[0].x, points[0].y);
}

// The bow's limbs: a curve from each tip to the top of the grip.
constexpr Point kLeftTip{-34, 12}, kRightTip{34, 12};
constexpr double kGripTop = -14;

void drawLimbs(platform::Graphics& g, double thickness, std::uint32_t rgb) {
    g.lineStyle(thickness, rgb);
    g.moveTo(kLeftTip.x, kLeftTip.y);
    g.curveTo(-28, -18, 0, kGripTop);
    g.curveTo(28, -18, kRightTip.x, kRightTip.y);
    g.clearLineStyle();
}

// An arrow lying along the y axis from `tipY` down, its head left out where it is sunk.
void drawArrowAt(platform::Graphics& g, double tipY, double sunk) {
    const double tail = tipY + kArrowLength;
    g.lineStyle(2.5, 0x8B5A2B);
    // A flying arrow's shaft starts 10 units below the tip, at the notch of the head; with 20
    // units sunk it starts 20 below, and the head is left out.
    g.moveTo(0, std::max(tipY + 10, tipY + sunk));
    g.lineTo(0, tail);
    g.clearLineStyle();
    for (double side : {-1.0, 1.0}) {
        const Point feather[] = {{0, tail - 16}, {side * 6, tail - 10}, {side * 6, tail}, {0, tail - 4}};
        g.lineStyle(1, 0x7A1414);
        g.beginFill(0xD23A3A);
        polygon(g, feather, 4);
        g.endFill();
    }
    g.clearLineStyle();
    if (sunk > 0) return;
    const Point head[] = {{0, tipY}, {-5, tipY + 13}, {0, tipY + 10}, {5, tipY + 13}};
    g.lineStyle(1, 0x4A4A52);
    g.beginFill(0xC8C8D0);
    polygon(g, head, 4);
    g.endFill();
    g.clearLineStyle();
}

// True when both corners lie on the same outer side of the mask square. The comparison is exact,
// so border corners have to sit at precisely 0 or kMaskSize.
bool onBorder(Point a, Point b) {
    return (a.x == 0 && b.x == 0) || (a.y == 0 && b.y == 0) || (a.x == kMaskSize && b.x == kMaskSize) ||
           (a.y == kMaskSize && b.y == kMaskSize);
}

}  // namespace

void drawBombBody(platform::Graphics& g) {
    g.clear();
    // The cap, across the body's edge towards the fuse.
    const Point d{std::cos(-M_PI / 4), std::sin(-M_PI / 4)}, n{-d.y, d.x};
    auto at = [&](double along, double across) { return Point{d.x * along + n.x * across, d.y * along + n.y * across}; };
    // The cap spans 20 to 32 units from the centre; the body of radius 26, drawn after it, hides
    // the inner part. Its outer middle, 32 units out at 45 degrees, is (22.6, -22.6), which is
    // kFuseStart.
    const Point cap[] = {at(20, -8), at(32, -8), at(32, 8), at(20, 8)};
    g.lineStyle(2, 0x101014);
    g.beginLinearGradientFill({{0, 0x8A8A96}, {1, 0x3A3A44}}, at(26, -8), at(26, 8));
    polygon(g, cap, 4);
    g.endFill();
    g.beginLinearGradientFill({{0, 0x5A5A68}, {0.55, 0x202028}, {1, 0x050507}}, {-18, -20}, {18, 22});
    g.drawCircle(0, 0, kBombRadius);
    g.endFill();
    g.clearLineStyle();
    g.beginFill(0xFFFFFF, 0.28);
    g.drawEllipse(-17, -18, 14, 9);
    g.endFill();
    g.beginFill(0xFFFFFF, 0.7);
    g.drawCircle(-12, -13, 2.5);
    g.endFill();
}

Point fuseTip(double burnt) {
    // What is left of the curve ends at parameter t: burnt 0 gives kFuseEnd, burnt 0.5 gives (4.5,
    // -12.5), and burnt 1 gives the origin.
    const double t = 1 - std::clamp(burnt, 0.0, 1.0);
    return lerp(lerp({0, 0}, kFuseBend, t), lerp(kFuseBend, kFuseEnd, t), t);
}

void drawFuse(platform::Graphics& g, double burnt) {
    g.clear();
    const double t = 1 - std::clamp(burnt, 0.0, 1.0);
    // Splitting the curve at t moves its bend to the point t of the way to kFuseBend, so the rest
    // keeps its shape while it burns down.
    const Point bend = lerp({0, 0}, kFuseBend, t), tip = fuseTip(burnt);
    for (auto [thickness, rgb] : {std::pair{4.0, 0x5A3E1C}, std::pair{2.0, 0xD8B47A}}) {
        g.lineStyle(thickness, rgb);
        g.moveTo(0, 0);
        g.curveTo(bend.x, bend.y, tip.x, tip.y);
    }
    g.clearLineStyle();
}

void drawFire(platform::Graphics& g, int frame) {
    g.clear();
    // The two sines together stay within 2.5 of zero, so r stays between 4.5 and 9.5.
    const double flicker = 1.5 * std::sin(frame * 1.3) + std::sin(frame * 2.9);
    const double r = 7 + flicker;
    g.beginFill(0xFF6A00, 0.45);
    g.drawCircle(0, 0, r + 3);
    g.endFill();
    g.beginFill(0xFFB000, 0.9);
    g.drawEllipse(-r * 0.6, -r * 1.3, r * 1.2, r * 1.7);
    g.endFill();
    g.beginFill(0xFFF6C0);
    g.drawCircle(0, -1, 2.2);
    g.endFill();
}

void drawSpark(platform::Graphics& g, int frame) {
    g.clear();
    // Frame 1 gives p 0 and frame 24 gives p 1, so the head runs from 4 to 28 units out while the
    // streak shrinks from 9 to 2; the colour changes at frame 13.
    const double p = std::clamp((frame - 1) / double(kSparkFrames - 1), 0.0, 1.0);
    const double head = 4 + 24 * p, length = 2 + 7 * (1 - p);
    const double alpha = 1 - p * 0.85;
    g.lineStyle(2, p < 0.5 ? 0xFFE066 : 0xFF8A1A, alpha);
    g.moveTo(head - length, 0);
    g.lineTo(head, 0);
    g.clearLineStyle();
    g.beginFill(0xFFFBE0, alpha);
    g.drawCircle(head, 0, 1.6 * (1 - p) + 0.6);
    g.endFill();
}

void drawBow(platform::Graphics& g, double pull, bool nocked) {
    g.clear();
    // The nock moves from 12 at rest to 34 at full pull, which brings the tip of a nocked arrow
    // from -46 to -24.
    const double nock = kLeftTip.y + std::clamp(pull, 0.0, kBowFullPull);
    g.lineStyle(1.2, 0xF2F2F2);
    g.moveTo(kLeftTip.x, kLeftTip.y);
    g.lineTo(0, nock);
    g.lineTo(kRightTip.x, kRightTip.y);
    g.clearLineStyle();
    drawLimbs(g, 6, 0x5A3212);
    drawLimbs(g, 2.5, 0xB9803E);
    g.beginFill(0x2E1A0A);
    g.drawRoundRect(-5, kGripTop - 4, 10, 12, 4);
    g.endFill();
    if (nocked) drawArrowAt(g, nock - kArrowLength, 0);
}

void drawArrow(platform::Graphics& g, double sunk) {
    g.clear();
    drawArrowAt(g, 0, sunk);
}

void drawPieceMask(platform::Graphics& g, int piece) {
    g.clear();
    g.beginFill(0xFFFFFF);
    polygon(g, pieceMask(piece).data(), 4);
    g.endFill();
}

void drawBlood(platform::Graphics& g, int piece) {
    g.clear();
    const auto& q = pieceMask(piece);
    Point centre{0, 0};
    for (const Point& p : q) centre = {centre.x + p.x / 4, centre.y + p.y / 4};
    for (std::size_t i = 0; i < q.size(); ++i) {
        const Point a = q[i], b = q[(i + 1) % q.size()];
        // Sides on the border of the square are not broken edges, so they do not bleed.
        if (onBorder(a, b)) continue;
        // The broken edge bleeds: a dark rim with a brighter core (the mask keeps the inner half),
        // and drops running off it towards the middle of the piece.
        for (auto [thickness, rgb, alpha] : {std::tuple{34.0, 0x5E0000, 0.9}, std::tuple{14.0, 0xB01010, 1.0}}) {
            g.lineStyle(thickness, rgb, alpha);
            g.moveTo(a.x, a.y);
            g.lineTo(b.x, b.y);
        }
        g.clearLineStyle();
        for (double k : {0.3, 0.62}) {
            const Point on = lerp(a, b, k), drop = lerp(on, centre, 0.16 + 0.1 * k);
            g.beginFill(0x9A0A0A, 0.95);
            g.drawEllipse(drop.x - 9, drop.y - 12, 18, 24);
            g.endFill();
        }
    }
}

}  // namespace table::effects
