/*
 * Draws a trophy in layers, at fixed coordinates of the picture. makeTrophy looks up a metal and a
 * mark by number, paints plinth, stem, handles and bowl in that order into one shape, and adds the
 * mark on top as one or more further children. Later layers cover the ends of earlier ones, so the
 * order matters. The draw functions set their own line and fill styles, except polygon and
 * drawStar, which use what the caller has set.
 */
#include "lobby/trophies/TrophyPictures.h"

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string_view>
#include <utility>

#include "app/ui/Label.h"
#include "app/ui/Theme.h"
#include "platform/display/Shape.h"

namespace lobby {

namespace {

namespace theme = app::ui::theme;

struct Metal {
    std::uint32_t light, dark, rim;
};
constexpr Metal kGold{0xFFE58F, 0xB8860B, 0x5A3E0A};
constexpr Metal kSilver{0xF4F6F8, 0x8E979F, 0x3E454B};
constexpr Metal kBronze{0xF0B77C, 0x8C5A2B, 0x4A2C10};
constexpr Metal kPlatinum{0xE8F6FF, 0x7FA6BF, 0x30485A};

enum class Mark { Crown, Hundred, Chip, Star, Thousand, FourCards, Diamond };

struct Look {
    Metal metal;
    Mark mark;
};
// Indexed by trophy number minus 1, so the order here is the numbering: trophy 4 is entry 3, gold
// with the star.
constexpr Look kLooks[kTrophyCount] = {
    {kGold, Mark::Crown},   {kSilver, Mark::Hundred},  {kBronze, Mark::Chip},     {kGold, Mark::Star},
    {kSilver, Mark::Thousand}, {kBronze, Mark::FourCards}, {kPlatinum, Mark::Diamond},
};

// The middle of the cup's bowl, where the mark goes.
constexpr double kMarkX = kTrophyWidth / 2, kMarkY = 48;

// A closed outline through the points, back to the first.
void polygon(platform::Graphics& g, std::initializer_list<platform::Point> points) {
    g.moveTo(points.begin()->x, points.begin()->y);
    for (auto p = points.begin() + 1; p != points.end(); ++p) g.lineTo(p->x, p->y);
    g.lineTo(points.begin()->x, points.begin()->y);
}

void drawPlinth(platform::Graphics& g) {
    g.lineStyle(2, 0x1E1206);
    g.beginVerticalGradientFill(0x6B4423, 0x3B230F, 120, 28);
    g.drawRoundRect(20, 120, 80, 28, 10);
    g.endFill();
    g.lineStyle(1, kGold.rim);
    g.beginFill(kGold.light);
    g.drawRoundRect(38, 128, 44, 11, 4);
    g.endFill();
}

// Narrowest at y 106 and widest at the foot, which ends at 120 on the plinth's top. The upper edge
// at 86 disappears under the bowl, drawn later.
void drawStem(platform::Graphics& g, const Metal& m) {
    g.lineStyle(2, m.rim);
    g.beginVerticalGradientFill(m.light, m.dark, 86, 34);
    polygon(g, {{54, 86}, {66, 86}, {64, 106}, {80, 120}, {40, 120}, {56, 106}});
    g.endFill();
}

// The two handles, a dark stroke with a lighter one inside it.
void drawHandles(platform::Graphics& g, const Metal& m) {
    g.clearLineStyle();
    const std::pair<double, std::uint32_t> strokes[] = {{7, m.rim}, {3, m.light}};
    for (const auto& [thickness, colour] : strokes) {
        g.lineStyle(thickness, colour);
        // Mirrors the curves about x 60. On the right a control point lies at 122, outside the
        // picture, but the curve itself reaches only about 114.5, so even the 7-wide stroke stays
        // within 120. Both ends are covered by the bowl.
        for (int side : {-1, 1}) {
            const double c = kTrophyWidth / 2;
            g.moveTo(c + side * 33, 26);
            g.curveTo(c + side * 62, 24, c + side * 52, 50);
            g.curveTo(c + side * 45, 66, c + side * 26, 66);
        }
    }
}

void drawBowl(platform::Graphics& g, const Metal& m) {
    g.lineStyle(2.5, m.rim);
    // The light band sits at 35% of the width, x 49.2, so the cup seems lit from the left; the
    // pale ellipse at the end strengthens that.
    g.beginLinearGradientFill({{0, m.dark}, {0.35, m.light}, {1, m.dark}}, {24, 0}, {96, 0});
    g.moveTo(24, 16);
    g.lineTo(96, 16);
    g.curveTo(96, 84, 60, 90);
    g.curveTo(24, 84, 24, 16);
    g.endFill();
    g.lineStyle(2, m.rim);
    g.beginFill(m.light);
    // The rim spans y 10 to 22 and so covers the bowl's straight top edge at 16.
    g.drawEllipse(24, 10, 72, 12);
    g.endFill();
    g.clearLineStyle();
    g.beginFill(0xFFFFFF, 0.35);
    g.drawEllipse(34, 26, 8, 40);
    g.endFill();
}

// A star of five points around x, y.
void drawStar(platform::Graphics& g, double x, double y, double outer, double inner) {
    // Points alternate between outer (even i) and inner (odd i) in steps of 36 degrees, starting
    // straight up. Step 10 falls on step 0 again and closes the outline.
    for (int i = 0; i <= 10; ++i) {
        const double a = std::numbers::pi * i / 5;
        const double r = i % 2 ? inner : outer;
        const double px = x + r * std::sin(a), py = y - r * std::cos(a);
        if (i == 0) g.moveTo(px, py);
        else g.lineTo(px, py);
    }
}

void drawCrown(platform::Graphics& g) {
    g.lineStyle(2, 0x5A0F0A);
    g.beginFill(0xC62828);
    polygon(g, {{44, 60}, {44, 40}, {52, 49}, {60, 35}, {68, 49}, {76, 40}, {76, 60}});
    g.endFill();
    g.beginFill(0xFFF6C8);
    for (double x : {44.0, 60.0, 76.0}) g.drawCircle(x, x == 60 ? 35 : 40, 3);
    g.endFill();
}

void drawChip(platform::Graphics& g) {
    g.lineStyle(2, 0x5A0F0A);
    g.beginFill(0xC62828);
    g.drawCircle(kMarkX, kMarkY, 17);
    g.endFill();
    g.clearLineStyle();
    g.beginFill(0xFFFFFF);
    for (int i = 0; i < 8; ++i) {
        const double a = std::numbers::pi * i / 4;
        // Eight spots 45 degrees apart, reaching from radius 10.4 to 15.6: clear of the inner disc
        // of 8 and inside the edge at 17.
        g.drawCircle(kMarkX + 13 * std::sin(a), kMarkY - 13 * std::cos(a), 2.6);
    }
    g.endFill();
    g.lineStyle(2, 0xFFFFFF);
    g.beginFill(0xE53935);
    g.drawCircle(kMarkX, kMarkY, 8);
    g.endFill();
}

// Uses fixed coordinates like the crown, so changing kMarkX or kMarkY moves neither of them.
void drawDiamond(platform::Graphics& g) {
    g.lineStyle(2, 0x1F5F7A);
    g.beginVerticalGradientFill(0xE0FAFF, 0x4FC3F7, 34, 34);
    polygon(g, {{48, 36}, {72, 36}, {80, 45}, {60, 68}, {40, 45}});
    g.endFill();
    g.lineStyle(1.2, 0xFFFFFF, 0.9);
    g.moveTo(40, 45);
    g.lineTo(80, 45);
    g.moveTo(54, 36);
    g.lineTo(52, 45);
    g.lineTo(60, 68);
    g.moveTo(66, 36);
    g.lineTo(68, 45);
    g.lineTo(60, 68);
}

// Four cards fanned out: four of a kind.
void addCards(platform::Sprite& trophy) {
    const double angles[] = {-27, -9, 9, 27};
    for (double angle : angles) {
        auto card = std::make_shared<platform::Shape>();
        auto& g = card->graphics();
        g.lineStyle(1.5, 0x202020);
        g.beginFill(0xFFFFFF);
        // The card stands above its own origin, from y -26 to -6, so rotation swings it about a
        // point below it. With that point at (60, 66) for all four, they spread like a hand of
        // cards.
        g.drawRoundRect(-7, -26, 14, 20, 4);
        g.endFill();
        g.clearLineStyle();
        g.beginFill(0x202020);
        g.drawCircle(0, -16, 3);
        g.endFill();
        card->setPosition(kMarkX, kMarkY + 18);
        card->setRotation(angle);
        trophy.addChild(card);
    }
}

void addNumber(platform::Sprite& trophy, std::string_view text) {
    // Four digits need the smaller size: "1000" gets 17, "100" gets 21.
    auto label = app::ui::makeLabel(text, 60, {.size = text.size() > 3 ? 17.0 : 21.0, .color = theme::kButtonText,
                                               .bold = true, .align = platform::TextAlign::Center});
    label->setPosition(kMarkX - 30, kMarkY - label->height() / 2);
    trophy.addChild(label);
}

void addMark(platform::Sprite& trophy, Mark mark) {
    auto shape = std::make_shared<platform::Shape>();
    auto& g = shape->graphics();
    switch (mark) {
    case Mark::Crown: drawCrown(g); break;
    case Mark::Chip: drawChip(g); break;
    case Mark::Diamond: drawDiamond(g); break;
    case Mark::Star:
        g.lineStyle(2, 0x5A0F0A);
        g.beginFill(0xC62828);
        drawStar(g, kMarkX, kMarkY, 19, 8);
        g.endFill();
        break;
    // The numbers and the cards add their own children and return, so the empty shape is not
    // added.
    case Mark::Hundred: addNumber(trophy, "100"); return;
    case Mark::Thousand: addNumber(trophy, "1000"); return;
    case Mark::FourCards: addCards(trophy); return;
    }
    trophy.addChild(shape);
}

}  // namespace

platform::SpritePtr makeTrophy(int number) {
    auto trophy = std::make_shared<platform::Sprite>();
    if (number < 1 || number > kTrophyCount) return trophy;
    const Look& look = kLooks[number - 1];
    auto body = std::make_shared<platform::Shape>();
    auto& g = body->graphics();
    drawPlinth(g);
    drawStem(g, look.metal);
    drawHandles(g, look.metal);
    drawBowl(g, look.metal);
    trophy->addChild(body);
    addMark(*trophy, look.mark);
    // Taps on the body or the mark count as taps on the trophy itself, where the trophy room puts
    // its listener.
    trophy->setMouseChildren(false);
    return trophy;
}

}  // namespace lobby
