/*
 * Draws the wheel's parts from the sector table, so that colours, prizes and pegs follow the
 * rules' own spans. wedgeOf turns a span into disc angles, and the wedges, labels and pegs all
 * take their place from it. makeDisc stacks them, and makeDiscPicture flattens that stack into one
 * bitmap centred on its holder, ready to be turned. Frame and pointer use the same centre at 0, 0,
 * while the spin button draws from its own top left corner.
 */
#include "lobby/wheel/WheelDrawing.h"

#include <cmath>
#include <numbers>
#include <string>

#include "app/ui/Label.h"
#include "app/ui/Theme.h"
#include "lobby/wheel/BonusWheel.h"
#include "platform/Value.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/render/Renderer.h"
#include "services/FormatNumar.h"

namespace lobby::wheel {

namespace {

namespace theme = app::ui::theme;

constexpr double kLabelStart = 204;  // the radius where a prize's text begins, reading inward
// Inside the rim at 220, so a peg of radius 5 stays wholly on the disc.
constexpr double kPegRadius = 211;
// An even count, so that the two alternating light colours also alternate where the circle closes.
constexpr int kLights = 24;
constexpr std::uint32_t kGold = theme::kButtonTop;
constexpr std::uint32_t kDarkGold = theme::kButtonPressedBottom;
// The sectors' colours in turn; the largest prize is gold.
constexpr std::uint32_t kSectorColours[] = {0xC62828, 0x1565C0, 0x2E7D32, 0x6A1B9A};
constexpr std::uint32_t kTopPrizeColour = 0xF2C65A;

// A point at `radius` and `degrees` clockwise from the top.
platform::Point polar(double radius, double degrees) {
    // y grows downward, hence the minus: 0 degrees is (0, -radius) at the top, 90 degrees is
    // (radius, 0) at the right.
    const double a = degrees * std::numbers::pi / 180;
    return {radius * std::sin(a), -radius * std::cos(a)};
}

void lineToPolar(platform::Graphics& g, double radius, double degrees) {
    auto p = polar(radius, degrees);
    g.lineTo(p.x, p.y);
}

// An arc as short straight steps from `from` to `to` degrees (clockwise from the top).
void arc(platform::Graphics& g, double radius, double from, double to) {
    // One step for about 2 degrees, at least two. The loop starts at 1, so the pen must already
    // stand at `from`. A wedge of 29 degrees takes 15 steps.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(to - from) / 2)));
    for (int i = 1; i <= steps; ++i) lineToPolar(g, radius, from + (to - from) * i / steps);
}

// Where sector `index` begins and ends on the disc, degrees clockwise from the top: the spans
// are turned into the disc's own angles (the pointer shows angle -rotation), and the gaps
// between them are shared out at their middle, so that the wedges close the circle.
struct Wedge {
    double from, to;
};
// Sector 1 (332 to 360) has 331 below it and 1 + 360 above it, so its borders are 331.5 and 360.5,
// and it is drawn from -0.5 to 28.5. Sector 12 ends at 359.5, which is the same border one turn
// on.
Wedge wedgeOf(std::size_t index) {
    const auto& all = sectors();
    const Sector& s = all[index];
    // After the last sector comes the first, taken one turn lower; the line below takes the last
    // one turn higher for the first sector.
    const double nextEnd = index + 1 < all.size() ? all[index + 1].spanEnd : all.front().spanEnd - 360;
    const double previousStart = index > 0 ? all[index - 1].spanStart : all.back().spanStart + 360;
    const double low = (s.spanStart + nextEnd) / 2, high = (s.spanEnd + previousStart) / 2;
    // Mirroring the angle swaps the ends: the higher border becomes the start.
    return {360 - high, 360 - low};
}

// Equal largest prizes would all count as top.
bool isTopPrize(const Sector& s) {
    for (const Sector& other : sectors())
        if (other.prize > s.prize) return false;
    return true;
}

std::uint32_t colourOf(std::size_t index) {
    // Four colours go evenly into twelve sectors, so the last and the first, which touch, differ
    // as well.
    return isTopPrize(sectors()[index]) ? kTopPrizeColour : kSectorColours[index % std::size(kSectorColours)];
}

void drawWedge(platform::Graphics& g, std::size_t index) {
    const Wedge w = wedgeOf(index);
    g.lineStyle(2, 0xFFFFFF, 0.85);
    g.beginFill(colourOf(index));
    g.moveTo(0, 0);
    // The straight line from the centre brings the pen to the start of the arc, which arc() itself
    // does not draw.
    lineToPolar(g, kDiscRadius, w.from);
    arc(g, kDiscRadius, w.from, w.to);
    g.lineTo(0, 0);
    g.endFill();
}

// The prize along the middle of its wedge, from the rim toward the hub.
platform::TextFieldPtr prizeLabel(std::size_t index) {
    // The label is 204 - 54 - 14 = 136 units wide, so it ends 14 units short of the hub.
    const Sector& s = sectors()[index];
    const Wedge w = wedgeOf(index);
    const double middle = (w.from + w.to) / 2;
    const std::uint32_t colour = isTopPrize(s) ? theme::kButtonText : theme::kText;
    auto label = app::ui::makeLabel(services::formatNumar(platform::numberToText(s.prize)),
                                    kLabelStart - kHubRadius - 14, {.size = 25, .color = colour, .bold = true});
    label->setName("prize" + std::to_string(s.number));
    const double half = label->height() / 2;
    const double a = middle * std::numbers::pi / 180;
    const platform::Point start = polar(kLabelStart, middle);
    // Turned so that its line runs inward; moved half a line across to sit on the middle.
    label->setRotation(middle + 90);
    // At middle 0 the turned text hangs to the left of its start point, so it moves right by half
    // its height; the cosine and sine carry that shift round to other angles.
    label->setPosition(start.x + half * std::cos(a), start.y + half * std::sin(a));
    return label;
}

void drawPegs(platform::Graphics& g) {
    g.lineStyle(1.5, theme::kButtonRim);
    // One peg at the start of each wedge is enough, since a wedge's end is the next one's start.
    for (std::size_t i = 0; i < sectors().size(); ++i) {
        auto p = polar(kPegRadius, wedgeOf(i).from);
        g.beginFill(kGold);
        g.drawCircle(p.x, p.y, 5);
        g.endFill();
    }
}

// A soft shade toward the hub and a thin gold ring at the rim.
void drawRings(platform::Graphics& g) {
    // Keeps the shade free of an outline; the gold ring then sets its own line with no fill.
    g.clearLineStyle();
    g.beginFill(0x000000, 0.18);
    g.drawCircle(0, 0, kHubRadius + 26);
    g.endFill();
    g.lineStyle(3, kGold);
    g.drawCircle(0, 0, kDiscRadius - 1);
}

}  // namespace

// Children are stacked in the order added: wedges at the bottom, then rings and pegs, then the
// prizes, which must stay readable.
platform::SpritePtr makeDisc() {
    auto disc = std::make_shared<platform::Sprite>();
    disc->setName("disc");
    auto wedges = std::make_shared<platform::Shape>();
    for (std::size_t i = 0; i < sectors().size(); ++i) drawWedge(wedges->graphics(), i);
    disc->addChild(wedges);
    auto rings = std::make_shared<platform::Shape>();
    drawRings(rings->graphics());
    drawPegs(rings->graphics());
    disc->addChild(rings);
    for (std::size_t i = 0; i < sectors().size(); ++i) disc->addChild(prizeLabel(i));
    return disc;
}

// `scale` must be above zero, as the bitmap is shrunk by 1 / scale. At 1.5 the side of 446 units
// becomes 669 pixels.
platform::SpritePtr makeDiscPicture(double scale) {
    auto disc = makeDisc();
    // The 3 spare units on each side hold the outlines that reach past the disc's radius.
    const double side = 2 * (kDiscRadius + 3);
    const int pixels = static_cast<int>(std::ceil(side * scale));
    platform::Matrix m;
    m.a = m.d = scale;
    // Moves the disc's centre from 0, 0 to the middle of the picture; without it three quarters
    // would be cut off.
    m.tx = m.ty = pixels / 2.0;
    auto picture = std::make_shared<platform::Image>(platform::snapshot(*disc, pixels, pixels, m));
    auto bitmap = std::make_shared<platform::Bitmap>(std::move(picture), true);
    bitmap->setName("picture");
    bitmap->setScale(1 / scale);
    // Uses the rounded pixel count, not `side`, so that the picture's true middle lies on 0, 0 and
    // the disc does not wobble when turned.
    bitmap->setPosition(-pixels / (2 * scale), -pixels / (2 * scale));
    auto holder = std::make_shared<platform::Sprite>();
    holder->addChild(bitmap);
    holder->setMouseEnabled(false);
    holder->setMouseChildren(false);
    return holder;
}

platform::SpritePtr makeFrame() {
    auto frame = std::make_shared<platform::Sprite>();
    frame->setName("frame");
    auto& g = frame->graphics();
    // Painted from back to front: the shadow 8 units lower, the gold disc, then a dark disc that
    // leaves a gold ring from 223 to 252.
    g.beginFill(0x000000, 0.35);
    g.drawCircle(0, 8, kFrameRadius + 4);
    g.endFill();
    g.lineStyle(3, theme::kButtonRim);
    g.beginVerticalGradientFill(kGold, kDarkGold, -kFrameRadius, 2 * kFrameRadius);
    g.drawCircle(0, 0, kFrameRadius);
    g.endFill();
    g.beginFill(0x3A2606);
    g.drawCircle(0, 0, kDiscRadius + 3);
    g.endFill();
    g.clearLineStyle();
    // Comes to 237, so a glow of radius 8 covers 229 to 245 and stays on the gold ring.
    const double lightRadius = (kDiscRadius + kFrameRadius) / 2 + 1;
    for (int i = 0; i < kLights; ++i) {
        auto p = polar(lightRadius, 360.0 * i / kLights);
        g.beginFill(0xFFF6C8, 0.35);
        g.drawCircle(p.x, p.y, 8);
        g.endFill();
        g.beginFill(i % 2 ? 0xFFF6C8 : 0xFFE07A);
        g.drawCircle(p.x, p.y, 4.5);
        g.endFill();
    }
    frame->setMouseEnabled(false);
    return frame;
}

platform::SpritePtr makePointer() {
    auto pointer = std::make_shared<platform::Sprite>();
    pointer->setName("pointer");
    auto& g = pointer->graphics();
    // Up is negative: the tip at -190 reaches 30 units into the disc, the base at -262 stands 10
    // units outside the frame.
    const double tip = -kDiscRadius + 30, base = -kFrameRadius - 10, half = 24;
    g.beginFill(0x000000, 0.3);
    g.moveTo(3, tip + 4);
    g.lineTo(half + 3, base + 4);
    g.lineTo(-half + 3, base + 4);
    g.endFill();
    g.lineStyle(3, theme::kButtonRim);
    // The gradient starts at the base and runs 72 units down to the tip.
    g.beginVerticalGradientFill(0xFFF3B0, kDarkGold, base, tip - base);
    g.moveTo(0, tip);
    g.lineTo(half, base);
    g.lineTo(-half, base);
    g.lineTo(0, tip);
    g.endFill();
    g.lineStyle(2, theme::kButtonRim);
    g.beginFill(theme::kAlert);
    g.drawCircle(0, base + 14, 7);
    g.endFill();
    pointer->setMouseEnabled(false);
    return pointer;
}

// The button measures 440 by 440, so its centre is at 220, 220 of its own space.
SpinButton::SpinButton() : Button(2 * kDiscRadius, 2 * kDiscRadius) {}

std::shared_ptr<SpinButton> SpinButton::create(Handler onClick) {
    // The constructor is protected, which rules out make_shared; the button is built once a shared
    // pointer owns it.
    std::shared_ptr<SpinButton> b(new SpinButton());
    b->build();
    b->setName("but");
    b->setOnClick(std::move(onClick));
    return b;
}

void SpinButton::setSpinning(bool on) {
    // An unchanged state costs no redraw. Otherwise the face is drawn with the current pressed
    // state, so a held button keeps its look.
    if (spinning_ == on) return;
    spinning_ = on;
    drawFace(face_->graphics(), pressed());
}

void SpinButton::drawFace(platform::Graphics& g, bool pressed) const {
    // The face is redrawn whole for each state; without clearing, old faces would pile up.
    g.clear();
    const double c = w_ / 2;
    // The whole disc answers the pointer: the player taps the wheel.
    g.beginFill(0x000000, 0);
    g.drawCircle(c, c, c);
    g.endFill();
    // Only the visible hub sinks when pressed; the tap circle above keeps to `c`, so the tap area
    // does not move under the finger.
    const double y = c + (pressed ? theme::kButtonPressedOffset : 0);
    const bool dark = pressed || spinning_;
    g.lineStyle(4, theme::kButtonRim);
    g.beginVerticalGradientFill(dark ? theme::kButtonPressedTop : 0xFFE58F, dark ? kDarkGold : theme::kButtonBottom,
                                y - kHubRadius, 2 * kHubRadius);
    g.drawCircle(c, y, kHubRadius);
    g.endFill();
    g.lineStyle(2, 0xFFF6C8, 0.7);
    g.drawCircle(c, y, kHubRadius - 8);
    // Leaves before the arrow is drawn, which is what makes the spinning face bare.
    if (spinning_) return;
    // A turning arrow: most of a circle and its head.
    const double r = 22, from = 50, to = 320;
    g.lineStyle(7, theme::kButtonText);
    auto start = polar(r, from);
    g.moveTo(c + start.x, y + start.y);
    // The 270 degrees from 50 to 320 in 27 steps of 10.
    for (int i = 1; i <= 27; ++i) {
        auto p = polar(r, from + (to - from) * i / 27);
        g.lineTo(c + p.x, y + p.y);
    }
    g.clearLineStyle();
    // The head is a triangle across the line's end, from radius 33 to 11 at 320 degrees, with its
    // tip 28 degrees further on at 348, short of the arrow's start at 50.
    auto outer = polar(r + 11, to), inner = polar(r - 11, to), head = polar(r, to + 28);
    g.beginFill(theme::kButtonText);
    g.moveTo(c + outer.x, y + outer.y);
    g.lineTo(c + head.x, y + head.y);
    g.lineTo(c + inner.x, y + inner.y);
    g.endFill();
}

}  // namespace lobby::wheel
