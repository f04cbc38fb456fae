/*
 * Builds the table's pictures from plain fills, lines and curves sent to the Graphics it is given.
 * Small helpers set their own fill or line style and end it again, and the larger drawings are put
 * together from them in paint order, later shapes covering earlier ones. Most of the public
 * drawings begin by wiping the Graphics, so they must come before whatever is to lie on top; the
 * suit symbol and the slider track do not wipe and add to what is there. No state is kept between
 * calls.
 */
#include "table/view/TableDrawing.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/ui/Theme.h"
#include "table/protocol/CardRecord.h"

namespace table::view {

using platform::Graphics;
namespace theme = app::ui::theme;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Sets no line style of its own, so a style still switched on would outline the disc. Callers
// clear theirs first.
void disc(Graphics& g, double cx, double cy, double r, std::uint32_t rgb, double alpha = 1) {
    g.beginFill(rgb, alpha);
    g.drawCircle(cx, cy, r);
    g.endFill();
}

void polygon(Graphics& g, std::initializer_list<platform::Point> points, std::uint32_t rgb, double alpha = 1) {
    g.beginFill(rgb, alpha);
    bool first = true;
    for (const auto& p : points) {
        // The first point starts the path and the rest extend it. The path is not led back to its
        // start; the fill closes it.
        if (first) g.moveTo(p.x, p.y);
        else g.lineTo(p.x, p.y);
        first = false;
    }
    g.endFill();
}

// Leaves no line style behind. Called in the middle of an outlined shape, it would therefore also
// end that shape's outline.
void line(Graphics& g, double x1, double y1, double x2, double y2, double width, std::uint32_t rgb) {
    g.lineStyle(width, rgb);
    g.moveTo(x1, y1);
    g.lineTo(x2, y2);
    g.clearLineStyle();
}

// An arc as a quadratic curve from (x1, y1) to (x2, y2) bent through the control point.
void curve(Graphics& g, double x1, double y1, double cx, double cy, double x2, double y2, double width, std::uint32_t rgb) {
    g.lineStyle(width, rgb);
    g.moveTo(x1, y1);
    g.curveTo(cx, cy, x2, y2);
    g.clearLineStyle();
}

void star(Graphics& g, double cx, double cy, double outer, double inner, std::uint32_t rgb) {
    g.beginFill(rgb);
    for (int i = 0; i < 10; ++i) {
        double r = i % 2 ? inner : outer;
        // The ten points lie 36 degrees apart, outer and inner by turns. The start at -90 degrees
        // is straight up, because y grows downwards: point 0 is the top tip, point 1 an inner
        // corner at -54 degrees.
        double a = -kPi / 2 + i * kPi / 5;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) g.moveTo(x, y);
        else g.lineTo(x, y);
    }
    g.endFill();
}

// Hearts and spades share their lobes: two discs and a point, turned up or down.
void lobes(Graphics& g, double cx, double cy, double s, bool pointDown, std::uint32_t rgb) {
    // `dir` mirrors the shape vertically around cy. For s = 100 at the origin with the point down,
    // the discs of radius 26.5 sit at x = -23.5 and 23.5, y = -17. The triangle starts at y = -8,
    // 49 to each side, where it about meets the discs' outer edges, and ends in the tip at y = 50.
    const double dir = pointDown ? 1 : -1;
    const double lobeY = cy - dir * s * 0.17;
    disc(g, cx - s * 0.235, lobeY, s * 0.265, rgb);
    disc(g, cx + s * 0.235, lobeY, s * 0.265, rgb);
    polygon(g, {{cx - s * 0.49, lobeY + dir * s * 0.09}, {cx + s * 0.49, lobeY + dir * s * 0.09}, {cx, cy + dir * s * 0.5}},
            rgb);
}

// The apex is at the given centre and the foot half a size below it, so the upper part disappears
// under the lobes or leaves of the same colour.
void stem(Graphics& g, double cx, double cy, double s, std::uint32_t rgb) {
    polygon(g, {{cx, cy}, {cx + s * 0.17, cy + s * 0.5}, {cx - s * 0.17, cy + s * 0.5}}, rgb);
}

}  // namespace

// Paints from back to front. The rail follows the screen only in width; its top and its height of
// 400 are fixed, so `height` affects just the floor and the console. The width must be well above
// 276, the two side margins together.
void drawTable(Graphics& g, double width, double height, double consoleTop) {
    g.clear();
    g.beginVerticalGradientFill(look::kFloorTop, look::kFloorBottom, 0, height);
    g.drawRect(0, 0, width, height);
    g.endFill();
    // The rail: a stadium across the upper part of the screen, the felt inset in it.
    const double railX = 138, railY = 14, railW = width - 2 * railX, railH = 400;
    g.lineStyle(3, look::kRailEdge);
    g.beginVerticalGradientFill(look::kRailTop, look::kRailBottom, railY, railH);
    // Passing the full height as the corner size makes the ends completely round. The felt and the
    // line on it pass their own reduced heights for the same reason, which keeps the three
    // outlines parallel.
    g.drawRoundRect(railX, railY, railW, railH, railH);
    g.endFill();
    const double inset = 20;
    g.lineStyle(2, look::kRailEdge);
    g.beginVerticalGradientFill(look::kFeltTop, look::kFeltBottom, railY + inset, railH - 2 * inset);
    g.drawRoundRect(railX + inset, railY + inset, railW - 2 * inset, railH - 2 * inset, railH - 2 * inset);
    g.endFill();
    // Measured from the rail's edge, so the line lies 26 inside the felt. At a width of 1088 it is
    // 720 x 308, placed at (184, 60).
    const double line2 = inset + 26;
    g.lineStyle(1.5, look::kFeltLine, 0.35);
    g.drawRoundRect(railX + line2, railY + line2, railW - 2 * line2, railH - 2 * line2, railH - 2 * line2);
    // Without this the console's rectangle would get the felt line as a border; only its top edge
    // is meant to have one, drawn last.
    g.clearLineStyle();
    g.beginFill(look::kConsole, look::kConsoleAlpha);
    g.drawRect(0, consoleTop, width, height - consoleTop);
    g.endFill();
    line(g, 0, consoleTop, width, consoleTop, 1.5, look::kFeltLine);
}

namespace {
// Wipes the drawing, so the back's pattern and the suits have to follow it. The corner size comes
// from the shorter side, so cards of different sizes keep the same look.
void cardShape(Graphics& g, double width, double height, std::uint32_t fill, std::uint32_t edge) {
    g.clear();
    g.lineStyle(1, edge);
    g.beginFill(fill);
    g.drawRoundRect(0, 0, width, height, std::min(width, height) * 0.22);
    g.endFill();
    g.clearLineStyle();
}
}  // namespace

void drawCardFace(Graphics& g, double width, double height) { cardShape(g, width, height, look::kCardFace, look::kCardEdge); }

// Adds to the drawing without clearing it, so it can go on a finished card face. A suit outside 1
// to 3 is drawn as spades.
void drawSuit(Graphics& g, int suit, double cx, double cy, double s) {
    const std::uint32_t c = protocol::cardTextColour(suit);
    switch (suit) {
    case 1:  // clubs
        disc(g, cx, cy - s * 0.25, s * 0.22, c);
        disc(g, cx - s * 0.25, cy + s * 0.05, s * 0.22, c);
        disc(g, cx + s * 0.25, cy + s * 0.05, s * 0.22, c);
        // The three leaves have a radius of 0.22 s but lie about 0.25 s from the centre, which
        // leaves a gap there; this small disc fills it.
        disc(g, cx, cy + s * 0.0, s * 0.12, c);
        stem(g, cx, cy, s, c);
        break;
    case 2:  // diamonds
        polygon(g, {{cx, cy - s * 0.5}, {cx + s * 0.38, cy}, {cx, cy + s * 0.5}, {cx - s * 0.38, cy}}, c);
        break;
    case 3:  // hearts
        lobes(g, cx, cy, s, true, c);
        break;
    default:  // spades
        // Smaller and raised to leave room for the stem. For s = 100 the tip is at 53 above the
        // centre, the lobes end at about 31 below it and the stem at 43 below.
        lobes(g, cx, cy - s * 0.08, s * 0.9, false, c);
        stem(g, cx, cy - s * 0.02, s * 0.9, c);
        break;
    }
}

void drawCardBack(Graphics& g, double width, double height) {
    cardShape(g, width, height, look::kCardBack, look::kCardFace);
    g.lineStyle(1, look::kCardBackPattern, 0.8);
    g.drawRoundRect(3, 3, width - 6, height - 6, std::min(width, height) * 0.16);
    g.clearLineStyle();
    // The diamond's corners stay 7 inside the card's edges, so width and height must both be above
    // 14.
    polygon(g, {{width / 2, 7}, {width - 7, height / 2}, {width / 2, height - 7}, {7, height / 2}}, look::kCardBackPattern,
            0.35);
}

// Does not clear, while the knob's drawing does: a knob drawn later into the same Graphics would
// erase the track.
void drawSliderTrack(Graphics& g, double y, double width, double height) {
    g.lineStyle(1.5, theme::kButtonRim);
    g.beginFill(0x000000, 0.55);
    g.drawRoundRect(0, y, width, height, height);
    g.endFill();
    g.clearLineStyle();
}

void drawSliderKnob(Graphics& g, double width, double height) {
    g.clear();
    g.lineStyle(2, theme::kButtonRim);
    g.beginVerticalGradientFill(theme::kButtonTop, theme::kButtonBottom, 0, height);
    g.drawRoundRect(0, 0, width, height, 14);
    g.endFill();
    g.lineStyle(2, theme::kButtonRim, 0.6);
    // Three upright grip lines, 6 apart around the middle of the knob.
    for (double dx : {-6.0, 0.0, 6.0}) {
        g.moveTo(width / 2 + dx, height * 0.28);
        g.lineTo(width / 2 + dx, height * 0.72);
    }
    g.clearLineStyle();
}

std::uint32_t chipColour(int level) {
    static constexpr std::array<std::uint32_t, 6> kLevels{0xC62828, 0x1565C0, 0x212121, 0x6A1B9A, 0xEF6C00, 0x00897B};
    // Levels below 1 count as 1. Otherwise the cast to an unsigned index would turn a negative
    // number into a huge one and pick an unrelated colour. Above 6 the colours repeat: level 7
    // gives index 6 % 6 = 0, the colour of level 1.
    if (level < 1) level = 1;
    return kLevels[static_cast<std::size_t>(level - 1) % kLevels.size()];
}

void drawChipStack(Graphics& g, int level) {
    g.clear();
    const std::uint32_t c = chipColour(level);
    for (int i = 0; i < 3; ++i) {
        // From the bottom chip up, so each higher one covers part of the one below. With a height
        // of 22 the tops are at 12, 7 and 2, and the lowest chip ends at 22.
        const double y = kChipStackHeight - 10 - i * 5;
        g.lineStyle(1, 0x000000, 0.6);
        g.beginFill(c);
        g.drawEllipse(0, y, kChipStackWidth, 10);
        g.endFill();
        g.lineStyle(1.5, 0xFFFFFF, 0.85);
        g.drawEllipse(5, y + 2, kChipStackWidth - 10, 6);
        g.clearLineStyle();
    }
}

void drawDealerButton(Graphics& g, double r) {
    g.clear();
    g.lineStyle(2, 0x333333);
    g.beginFill(0xFFFFFF);
    g.drawCircle(r, r, r);
    g.endFill();
    g.lineStyle(1, 0x999999);
    // No fill is active any more, so this is only a ring, 4 inside the rim; r must be greater than
    // 4.
    g.drawCircle(r, r, r - 4);
    g.clearLineStyle();
}

void drawSeatFrame(Graphics& g, double width, double height, double boxWidth, double boxHeight) {
    g.clear();
    g.lineStyle(1.5, look::kSeatRim);
    g.beginFill(look::kSeat, look::kSeatAlpha);
    g.drawRoundRect(0, 0, width, height, 16);
    g.endFill();
    g.clearLineStyle();
    g.beginFill(look::kPictureBox);
    g.drawRect(5, 5, boxWidth, boxHeight);
    g.endFill();
    const double cx = 5 + boxWidth / 2;
    disc(g, cx, 5 + boxHeight * 0.36, boxHeight * 0.17, look::kSilhouette);
    g.beginFill(look::kSilhouette);
    // The shoulders run past the box on purpose: with a boxHeight of 50 they span y = 35 to 65,
    // while the box ends at 55.
    g.drawEllipse(cx - boxHeight * 0.38, 5 + boxHeight * 0.6, boxHeight * 0.76, boxHeight * 0.6);
    g.endFill();
    g.beginFill(look::kPictureBox);  // the box's lower edge cuts the shoulders
    // Has to come after the shoulders, which it covers from the box's edge down. It reaches to 5 +
    // 1.3 x boxHeight, so the frame must be at least that high to contain it.
    g.drawRect(5, 5 + boxHeight, boxWidth, boxHeight * 0.3);
    g.endFill();
}

namespace {

// The parts emoticon faces are made of, in a box of size s.
struct Face {
    Graphics& g;
    double s;
    // Goes before the other parts, since its filled disc would cover them. Radius 0.46 s plus half
    // the outline makes 0.48 s, which just stays inside the box.
    void base(std::uint32_t rgb = 0xFFD23F) const {
        g.lineStyle(s * 0.04, 0x9C6B00);
        g.beginFill(rgb);
        g.drawCircle(s / 2, s / 2, s * 0.46);
        g.endFill();
        g.clearLineStyle();
    }
    void eyes() const {
        disc(g, s * 0.35, s * 0.38, s * 0.055, 0x3A2400);
        disc(g, s * 0.65, s * 0.38, s * 0.055, 0x3A2400);
    }
    void closedEyes() const {
        // The control point lies above both ends, so the lid arches upwards. A quadratic curve
        // rises only half way to it: here to 0.35 s.
        curve(g, s * 0.27, s * 0.4, s * 0.35, s * 0.3, s * 0.43, s * 0.4, s * 0.045, 0x3A2400);
        curve(g, s * 0.57, s * 0.4, s * 0.65, s * 0.3, s * 0.73, s * 0.4, s * 0.045, 0x3A2400);
    }
    void crossEyes() const {
        for (double x : {0.35, 0.65}) {
            line(g, s * (x - 0.07), s * 0.31, s * (x + 0.07), s * 0.45, s * 0.045, 0x3A2400);
            line(g, s * (x + 0.07), s * 0.31, s * (x - 0.07), s * 0.45, s * 0.045, 0x3A2400);
        }
    }
    void angryBrows() const {
        // The inner ends are lower than the outer ones, which gives the frown towards the nose.
        line(g, s * 0.24, s * 0.24, s * 0.43, s * 0.32, s * 0.05, 0x3A2400);
        line(g, s * 0.76, s * 0.24, s * 0.57, s * 0.32, s * 0.05, 0x3A2400);
    }
    void smile(double depth = 0.18) const {
        // `depth` moves the control point, and the mouth dips by half of it: 0.18 puts its lowest
        // point at 0.69 s.
        curve(g, s * 0.3, s * 0.6, s * 0.5, s * (0.6 + depth), s * 0.7, s * 0.6, s * 0.05, 0x3A2400);
    }
    void frown() const { curve(g, s * 0.32, s * 0.72, s * 0.5, s * 0.55, s * 0.68, s * 0.72, s * 0.05, 0x3A2400); }
    void flat() const { line(g, s * 0.33, s * 0.66, s * 0.67, s * 0.66, s * 0.05, 0x3A2400); }
    void openMouth(double height) const {
        g.beginFill(0x5A1A00);
        g.moveTo(s * 0.27, s * 0.58);
        g.lineTo(s * 0.73, s * 0.58);
        // Returns to the left corner below the straight upper lip. The opening is half of `height`
        // deep, so 0.36 reaches down to 0.76 s.
        g.curveTo(s * 0.5, s * (0.58 + height), s * 0.27, s * 0.58);
        g.endFill();
    }
    void tears() const {
        disc(g, s * 0.3, s * 0.52, s * 0.05, 0x3FA9F5);
        disc(g, s * 0.7, s * 0.52, s * 0.05, 0x3FA9F5);
    }
    void cheeks() const {
        disc(g, s * 0.25, s * 0.58, s * 0.07, 0xF06292, 0.7);
        disc(g, s * 0.75, s * 0.58, s * 0.07, 0xF06292, 0.7);
    }
};

// A thumb up or down on a green or red disc.
void thumb(Graphics& g, double s, bool up) {
    disc(g, s / 2, s / 2, s * 0.46, up ? 0x43A047 : 0xE53935);
    // The fist lies low for a thumb up and high for a thumb down, which leaves room for the thumb
    // on the other side.
    const double top = up ? s * 0.44 : s * 0.22;
    g.lineStyle(s * 0.035, 0x7A4A10);
    g.beginFill(0xFFE0B2);
    g.drawRoundRect(s * 0.28, top, s * 0.42, s * 0.34, s * 0.1);
    g.endFill();
    g.beginFill(0xFFE0B2);
    // Overlaps the fist so that the two join: pointing up it ends at 0.50 s with the fist starting
    // at 0.44 s, pointing down it starts at 0.52 s with the fist ending at 0.56 s.
    g.drawRoundRect(s * 0.42, up ? s * 0.14 : s * 0.52, s * 0.15, s * 0.36, s * 0.12);
    g.endFill();
    g.clearLineStyle();
}

// Takes the indexes that are not faces and expects a drawing already cleared by `drawEmoticon`.
// Numbers without a case of their own, 20 among them, get the dumbbell.
void drawSymbol(Graphics& g, int index, double s) {
    switch (index) {
    // Lowered by 0.03 s because a star reaches further up than down: for s = 100 it spans from 7
    // to about 90.
    case 5: star(g, s / 2, s / 2 + s * 0.03, s * 0.46, s * 0.2, 0xFFC107); break;
    case 15:  // a fish
        g.beginFill(0x29B6F6);
        g.drawEllipse(s * 0.12, s * 0.3, s * 0.58, s * 0.4);
        g.endFill();
        // The tail's point starts at 0.66 s, inside the body that ends at 0.70 s, so no gap shows.
        polygon(g, {{s * 0.66, s * 0.5}, {s * 0.92, s * 0.3}, {s * 0.92, s * 0.7}}, 0x0288D1);
        disc(g, s * 0.27, s * 0.45, s * 0.04, 0x0D2A3A);
        break;
    case 16: thumb(g, s, true); break;
    case 17: thumb(g, s, false); break;
    case 18:  // clapping hands
        g.lineStyle(s * 0.04, 0x7A4A10);
        g.beginFill(0xF5C27A);
        g.drawEllipse(s * 0.14, s * 0.22, s * 0.34, s * 0.56);
        g.endFill();
        g.beginFill(0xF5C27A);
        g.drawEllipse(s * 0.52, s * 0.22, s * 0.34, s * 0.56);
        g.endFill();
        g.clearLineStyle();
        for (double y : {0.12, 0.2}) line(g, s * 0.5, s * y, s * 0.5, s * (y + 0.04), s * 0.04, 0xFFC107);
        break;
    case 19:  // a flexed arm
        g.lineStyle(s * 0.04, 0x7A4A10);
        g.beginFill(0xF5C27A);
        g.moveTo(s * 0.15, s * 0.85);
        g.lineTo(s * 0.2, s * 0.45);
        g.curveTo(s * 0.45, s * 0.15, s * 0.62, s * 0.2);
        g.lineTo(s * 0.7, s * 0.36);
        g.lineTo(s * 0.5, s * 0.42);
        g.curveTo(s * 0.85, s * 0.55, s * 0.75, s * 0.85);
        g.lineTo(s * 0.15, s * 0.85);
        g.endFill();
        g.clearLineStyle();
        break;
    default:  // a dumbbell
        g.beginFill(0x455A64);
        g.drawRect(s * 0.2, s * 0.46, s * 0.6, s * 0.08);
        g.endFill();
        // The weights cover 0.12 to 0.30 and 0.70 to 0.88, symmetric about the middle and
        // overlapping the ends of the bar.
        for (double x : {0.12, 0.7}) {
            g.beginFill(0x263238);
            g.drawRoundRect(s * x, s * 0.28, s * 0.18, s * 0.44, s * 0.06);
            g.endFill();
        }
        break;
    }
}

}  // namespace

// Indexes 0 to 4 and 6 to 14 are faces put together from `Face`, with `base` first; the rest go on
// to `drawSymbol`. The order of the cases is the chat's numbering, so a picture cannot be moved to
// another index on its own.
void drawEmoticon(Graphics& g, int index, double s) {
    g.clear();
    Face f{g, s};
    switch (index) {
    case 0: f.base(); f.eyes(); f.smile(); break;                               // :)
    case 1: f.base(); f.closedEyes(); f.openMouth(0.3); break;                  // :))
    case 2: f.base(); f.eyes(); f.frown(); break;                               // :(
    case 3: f.base(); f.closedEyes(); f.frown(); f.tears(); break;              // :((
    case 4: f.base(); f.eyes(); f.flat(); break;                                // :|
    case 6:                                                                     // :*
        f.base(); f.closedEyes();
        disc(g, s * 0.5, s * 0.66, s * 0.07, 0xD81B60);
        break;
    case 7:                                                                     // :p
        f.base(); f.eyes(); f.flat();
        g.beginFill(0xE57373);
        // Drawn after the mouth line, so the tongue covers the part of it that it hangs from.
        g.drawEllipse(s * 0.44, s * 0.64, s * 0.16, s * 0.16);
        g.endFill();
        break;
    case 8: f.base(); f.eyes(); f.openMouth(0.36); break;                       // :D
    case 9:                                                                     // :cool
        f.base(); f.smile(0.14);
        g.beginFill(0x111111);
        g.drawRoundRect(s * 0.2, s * 0.32, s * 0.26, s * 0.14, s * 0.06);
        g.endFill();
        g.beginFill(0x111111);
        g.drawRoundRect(s * 0.54, s * 0.32, s * 0.26, s * 0.14, s * 0.06);
        g.endFill();
        // The bridge overlaps both lenses by 0.02 s, which keeps the glasses in one piece.
        line(g, s * 0.44, s * 0.36, s * 0.56, s * 0.36, s * 0.04, 0x111111);
        break;
    case 10:                                                                    // :zip
        f.base(); f.eyes(); f.flat();
        // The stitches run from 0.62 s to 0.70 s, evenly across the mouth line at 0.66 s.
        for (double x = 0.36; x <= 0.64; x += 0.07) line(g, s * x, s * 0.62, s * x, s * 0.7, s * 0.03, 0x3A2400);
        break;
    case 11: f.base(0xFF8A50); f.eyes(); f.angryBrows(); f.frown(); break;      // >:(
    case 12: f.base(); f.crossEyes(); f.flat(); break;                          // x:|
    case 13:                                                                    // >:x
        f.base(0xF4511E); f.eyes(); f.angryBrows();
        line(g, s * 0.42, s * 0.6, s * 0.58, s * 0.74, s * 0.05, 0x3A2400);
        line(g, s * 0.58, s * 0.6, s * 0.42, s * 0.74, s * 0.05, 0x3A2400);
        break;
    case 14: f.base(); f.eyes(); f.cheeks(); f.smile(0.1); break;               // :$
    default: drawSymbol(g, index, s); break;
    }
}

void drawTrophy(Graphics& g, int n, double s) {
    static constexpr std::array<std::uint32_t, 7> kMetals{0xCD7F32, 0xC0C0C0, 0xFFD700, 0x2ECC71,
                                                          0x3498DB, 0xE74C3C, 0xB9F2FF};
    // Out of range numbers take the nearest stamp: 0 is drawn as 1 and 9 as 7, so the index stays
    // inside the array.
    const std::uint32_t c = kMetals[static_cast<std::size_t>(std::clamp(n, 1, 7) - 1)];
    g.clear();
    g.lineStyle(s * 0.06, c);
    // With no fill active the handles are open rings. They come before the cup, which then hides
    // their inner sides.
    g.drawCircle(s * 0.22, s * 0.32, s * 0.13);
    g.drawCircle(s * 0.78, s * 0.32, s * 0.13);
    g.lineStyle(s * 0.03, 0x3A2A00);
    g.beginFill(c);
    g.moveTo(s * 0.24, s * 0.12);
    g.lineTo(s * 0.76, s * 0.12);
    g.curveTo(s * 0.76, s * 0.6, s * 0.5, s * 0.62);
    g.curveTo(s * 0.24, s * 0.6, s * 0.24, s * 0.12);
    g.endFill();
    g.beginFill(c);
    // Starts at 0.60 s, slightly inside the cup that ends at 0.62 s, and stands on the foot at
    // 0.76 s.
    g.drawRect(s * 0.44, s * 0.6, s * 0.12, s * 0.16);
    g.endFill();
    g.beginFill(c);
    g.drawRoundRect(s * 0.28, s * 0.76, s * 0.44, s * 0.14, s * 0.06);
    g.endFill();
    g.clearLineStyle();
}

}  // namespace table::view
