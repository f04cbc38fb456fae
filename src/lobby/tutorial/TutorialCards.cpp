/*
 * Draws each card as one sprite from vector shapes, with text labels for the rank and suit of a
 * face. Sizes are multiplied by `scale` while drawing, so the sprite's own scale stays untouched
 * and its top-left corner is the origin.
 */
#include "lobby/tutorial/TutorialCards.h"

#include <array>
#include <string_view>

#include "app/ui/Label.h"
#include "app/ui/Theme.h"
#include "table/protocol/CardRecord.h"

namespace lobby {

namespace {

namespace theme = app::ui::theme;

constexpr std::array<std::string_view, 4> kSuits{"\u2663", "\u2666", "\u2665", "\u2660"};
constexpr std::uint32_t kCardWhite = 0xFAFAF5;
constexpr std::uint32_t kCardEdge = 0x8A8A80;
constexpr std::uint32_t kBackFill = 0x8E1B1B;
constexpr std::uint32_t kBackPattern = 0xC94A3A;

// Suits count from 1 and the array from 0, so 4 gives index 3, the spade. A suit outside 1 to 4
// gives a question mark instead of reading past the array.
std::string_view suitSymbol(int cl) { return cl >= 1 && cl <= 4 ? kSuits[static_cast<std::size_t>(cl - 1)] : "?"; }

void addText(platform::Sprite& card, std::string_view text, double x, double y, double width, double size,
             std::uint32_t colour, platform::TextAlign align) {
    auto t = app::ui::makeLabel(text, width, {.size = size, .color = colour, .bold = true, .align = align});
    t->setPosition(x, y);
    card.addChild(t);
}

}  // namespace

platform::SpritePtr makeCardFace(TutorialCard card, bool marked, double scale) {
    const double w = kCardWidth * scale, h = kCardHeight * scale;
    auto s = std::make_shared<platform::Sprite>();
    auto& g = s->graphics();
    if (marked) {
        g.lineStyle(4 * scale, theme::kButtonTop);
    } else {
        // The plain edge stays 1 thick at any scale, while the gold rim shrinks with the card: 3
        // at scale 0.75.
        g.lineStyle(1, kCardEdge);
    }
    g.beginFill(kCardWhite);
    g.drawRoundRect(0, 0, w, h, 10 * scale);
    g.endFill();
    const std::uint32_t colour = table::protocol::cardTextColour(card.cl);
    const auto left = platform::TextAlign::Left;
    addText(*s, table::protocol::cardFaceText(card.nr), 3 * scale, 1 * scale, w, 19 * scale, colour, left);
    addText(*s, suitSymbol(card.cl), 4 * scale, 22 * scale, w, 14 * scale, colour, left);
    // The large suit is right-aligned in a field 4 narrower than the card, which keeps it off the
    // right edge; at scale 1 it starts at y 30.
    addText(*s, suitSymbol(card.cl), 0, h - 50 * scale, w - 4 * scale, 32 * scale, colour,
            platform::TextAlign::Right);
    s->setMouseEnabled(false);
    s->setMouseChildren(false);
    return s;
}

platform::SpritePtr makeCardBack(double scale) {
    const double w = kCardWidth * scale, h = kCardHeight * scale;
    auto s = std::make_shared<platform::Sprite>();
    auto& g = s->graphics();
    g.lineStyle(2 * scale, kCardWhite);
    g.beginFill(kBackFill);
    g.drawRoundRect(0, 0, w, h, 10 * scale);
    g.endFill();
    // The fill has ended, so the inner frame and the two diagonals are lines only. At scale 0.5
    // the card is 28 by 40 and the frame, inset by 2.5, is 23 by 35.
    g.lineStyle(1.5 * scale, kBackPattern);
    g.drawRoundRect(5 * scale, 5 * scale, w - 10 * scale, h - 10 * scale, 6 * scale);
    g.moveTo(5 * scale, 5 * scale);
    g.lineTo(w - 5 * scale, h - 5 * scale);
    g.moveTo(w - 5 * scale, 5 * scale);
    g.lineTo(5 * scale, h - 5 * scale);
    s->setMouseEnabled(false);
    return s;
}

}  // namespace lobby
