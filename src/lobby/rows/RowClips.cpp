/*
 * Draws a lobby row as a named sprite whose first child is the background and whose later children
 * are its texts, so the texts lie over the panel. Both public builders turn the face into colours
 * through lookOf, let makeBackground paint the panel and its mark, and place each label with
 * addText. Nothing is kept between calls, so each call returns a fresh clip.
 */
#include "lobby/rows/RowClips.h"

#include <cstdint>

#include "app/ui/Label.h"
#include "app/ui/Theme.h"
#include "platform/display/Shape.h"

namespace lobby::rows {

namespace theme = app::ui::theme;

namespace {

// The rim colour serves twice: for the outline of the panel and for the mark drawn on it.
struct FaceLook {
    std::uint32_t top, bottom, rim, text;
};

// Plain felt, a greyed full table or finished tournament, a blue private table, and an amber
// table with rules or raised stakes.
FaceLook lookOf(RowFace face) {
    switch (face) {
    case RowFace::Plain: return {theme::kPanelTop, theme::kPanelBottom, theme::kPanelRim, theme::kText};
    case RowFace::FullOrOver: return {0x4A4A4A, 0x262626, 0x7A7A7A, 0xB8B8B8};
    case RowFace::Private: return {0x2C3E70, 0x141E42, 0x8FA8E0, theme::kText};
    case RowFace::RulesOrStakes: return {0x7A3E12, 0x42200A, theme::kButtonTop, theme::kText};
    }
    // Reached when the value matches none of the four cases, such as a number cast to RowFace. The
    // second call takes the Plain case, so the recursion is one level deep.
    return lookOf(RowFace::Plain);
}

// A padlock for private tables, a diamond for rules or stakes, on the right of the row.
void drawMark(platform::Graphics& g, RowFace face, std::uint32_t rgb) {
    // With a row of 466 by 80 the mark is centred on (432, 40).
    const double cx = kRowWidth - 34, cy = kRowHeight / 2;
    if (face == RowFace::Private) {
        g.lineStyle(4, rgb);
        g.drawRoundRect(cx - 9, cy - 22, 18, 22, 16);
        g.clearLineStyle();
        // The shackle spans y 18 to 40 and the body y 34 to 56, so filling the body second hides
        // the shackle's lower 6 units.
        g.beginFill(rgb);
        g.drawRoundRect(cx - 14, cy - 6, 28, 22, 6);
        g.endFill();
    } else if (face == RowFace::RulesOrStakes) {
        g.beginFill(rgb);
        g.moveTo(cx, cy - 16);
        g.lineTo(cx + 12, cy);
        g.lineTo(cx, cy + 16);
        g.lineTo(cx - 12, cy);
        g.lineTo(cx, cy - 16);
        g.endFill();
    }
}

platform::ShapePtr makeBackground(RowFace face) {
    const FaceLook look = lookOf(face);
    auto bg = std::make_shared<platform::Shape>();
    bg->setName("bg");
    auto& g = bg->graphics();
    g.lineStyle(theme::kPanelRimWidth, look.rim);
    g.beginVerticalGradientFill(look.top, look.bottom, 0, kRowHeight);
    // One unit is left free on each side, as the rim's stroke straddles this path.
    g.drawRoundRect(1, 1, kRowWidth - 2, kRowHeight - 2, theme::kPanelCorner);
    g.endFill();
    drawMark(g, face, look.rim);
    return bg;
}

void addText(platform::Sprite& clip, const char* name, const std::string& text, double x, double y, double width,
             const app::ui::LabelStyle& style) {
    auto field = app::ui::makeLabel(text, width, style);
    field->setName(name);
    field->setPosition(x, y);
    clip.addChild(field);
}

}  // namespace

platform::SpritePtr makeTableRowClip(const TableRowTexts& texts, RowFace face) {
    auto clip = std::make_shared<platform::Sprite>();
    clip->setName("cambuton2");
    clip->addChild(makeBackground(face));
    const FaceLook look = lookOf(face);
    const std::uint32_t number = face == RowFace::FullOrOver ? look.text : theme::kButtonTop;
    addText(*clip, "t", texts.t, 18, 20, 130, {.size = 28, .color = number, .bold = true});
    // The text box ends at x 400, short of the padlock's left edge at 418.
    addText(*clip, "t1", texts.t1, 160, 12, 240, {.size = 20, .color = look.text, .bold = true});
    addText(*clip, "t2", texts.t2, 160, 44, 240, {.size = 17, .color = look.text});
    return clip;
}

platform::SpritePtr makeTournamentRowClip(const TournamentRowTexts& texts, RowFace face) {
    auto clip = std::make_shared<platform::Sprite>();
    clip->setName("cambuton3");
    clip->addChild(makeBackground(face));
    const FaceLook look = lookOf(face);
    addText(*clip, "t", texts.t, 18, 10, 300, {.size = 22, .color = look.text, .bold = true});
    addText(*clip, "t4", texts.t4, 18, 46, 300, {.size = 16, .color = look.text});
    // This box spans x 300 to 450, where a mark would be. The faces tournamentRowFace gives, Plain
    // and FullOrOver, have no mark.
    addText(*clip, "t3", texts.t3, 300, 28, 150,
            {.size = 18, .color = look.text, .bold = true, .align = platform::TextAlign::Right});
    return clip;
}

}  // namespace lobby::rows
