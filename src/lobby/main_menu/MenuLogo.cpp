/*
 * Draws the logo from vector shapes and text labels alone; no picture is loaded. Two frames are
 * built from the same layout, differing in their line of text, and each gets its own set of
 * display objects. The order in which the frames are added has to agree with the face numbers in
 * the header, because the clip is stopped on a frame by number.
 */
#include "lobby/main_menu/MenuLogo.h"

#include "app/ui/Label.h"
#include "app/ui/Panel.h"
#include "app/ui/Theme.h"
#include "platform/display/Shape.h"

namespace lobby {

namespace theme = app::ui::theme;

namespace {

constexpr double kCardW = 54, kCardH = 76;
constexpr std::uint32_t kCardRed = 0xC62828, kCardBlack = 0x1A1A1A, kChipRed = 0xB3261E;

// A heart (or, upside down with a stem, a spade) centred on x, y, `r` wide at each lobe.
void drawSuit(platform::Graphics& g, double x, double y, double r, std::uint32_t rgb, bool spade) {
    // Flips the heart's vertical offsets, with y growing downward. For y = -4 and r = 8 a heart
    // has its lobes centred at -7.2 and its tip at 13.6; a spade has lobes at -0.8 and its tip at
    // -21.6, then a stem reaching down to 13.6.
    const double dir = spade ? -1 : 1;
    g.beginFill(rgb);
    g.drawCircle(x - r, y - dir * r * 0.4, r);
    g.endFill();
    g.beginFill(rgb);
    g.drawCircle(x + r, y - dir * r * 0.4, r);
    g.endFill();
    g.beginFill(rgb);
    g.moveTo(x - 2 * r, y - dir * r * 0.1);
    g.lineTo(x + 2 * r, y - dir * r * 0.1);
    g.lineTo(x, y + dir * r * 2.2);
    g.lineTo(x - 2 * r, y - dir * r * 0.1);
    g.endFill();
    if (!spade) return;
    g.beginFill(rgb);
    g.moveTo(x, y);
    g.lineTo(x + r * 0.9, y + r * 2.2);
    g.lineTo(x - r * 0.9, y + r * 2.2);
    g.lineTo(x, y);
    g.endFill();
}

platform::ShapePtr card(bool spade, double rotation, double x, double y) {
    auto s = std::make_shared<platform::Shape>();
    auto& g = s->graphics();
    g.lineStyle(2, theme::kPanelRim);
    g.beginFill(0xFFFFFF);
    // Centred on the shape's own origin, so the rotation set below turns the card about its
    // middle.
    g.drawRoundRect(-kCardW / 2, -kCardH / 2, kCardW, kCardH, 10);
    g.endFill();
    // Without this the suit's circles and triangles would get the card's rim as an outline.
    g.clearLineStyle();
    drawSuit(g, 0, -4, 8, spade ? kCardBlack : kCardRed, spade);
    s->setRotation(rotation);
    s->setPosition(x, y);
    return s;
}

platform::ShapePtr chip(double x, double y) {
    auto s = std::make_shared<platform::Shape>();
    auto& g = s->graphics();
    g.beginFill(kChipRed);
    g.drawCircle(0, 0, 17);
    g.endFill();
    g.lineStyle(4, 0xFFFFFF);
    // Drawn with no fill open, so it is a bare ring: 4 wide at radius 11, it covers 9 to 13 inside
    // the disc of 17.
    g.drawCircle(0, 0, 11);
    s->setPosition(x, y);
    return s;
}

// One face: the panel, the cards and the chip on the left, the name and the line on the right.
std::vector<platform::DisplayObjectPtr> face(const char* line) {
    std::vector<platform::DisplayObjectPtr> parts;
    parts.push_back(app::ui::makePanel(kLogoWidth, kLogoHeight));
    parts.push_back(card(true, -16, 48, 64));
    parts.push_back(card(false, 12, 86, 62));
    parts.push_back(chip(100, 100));
    auto name = app::ui::makeLabel("POKER", 170, {.size = 38, .color = theme::kButtonTop, .bold = true,
                                                  .align = platform::TextAlign::Center});
    name->setPosition(122, 24);
    parts.push_back(name);
    auto sub = app::ui::makeLabel(line, 170, {.size = 14, .color = theme::kText, .bold = true,
                                              .align = platform::TextAlign::Center});
    sub->setName("line");
    sub->setPosition(122, 80);
    parts.push_back(sub);
    return parts;
}

}  // namespace

platform::MovieClipPtr makeMenuLogo() {
    auto logo = std::make_shared<platform::MovieClip>();
    logo->setName("logo");
    logo->setMouseEnabled(false);
    // Added first to be face 1; swapping the two calls would make both face constants select the
    // wrong language.
    logo->addFrame(face("JOACĂ CU PRIETENII"), "ro");
    logo->addFrame(face("PLAY WITH FRIENDS"), "en");
    logo->gotoAndStop(kLogoFaceEnglish);
    return logo;
}

}  // namespace lobby
