#include "lobby/tutorial/TutorialPictures.h"

#include <array>
#include <span>
#include <string>

#include "app/ui/Button.h"
#include "app/ui/Label.h"
#include "app/ui/Theme.h"
#include "lobby/tutorial/TutorialCards.h"
#include "lobby/tutorial/TutorialTexts.h"

namespace lobby {

namespace {

namespace theme = app::ui::theme;
using platform::Sprite;
using platform::TextAlign;

// The hand the steps follow: the player holds 7 and Q, the board comes 2 9 7, then A, then 4;
// Alex holds A and K and wins with a pair of aces over the player's pair of sevens.
constexpr std::array<TutorialCard, 2> kOwn{{{7, 3}, {12, 4}}};
constexpr std::array<TutorialCard, 5> kBoard{{{2, 1}, {9, 2}, {7, 4}, {14, 3}, {4, 1}}};
constexpr std::array<TutorialCard, 2> kAlex{{{14, 2}, {13, 1}}};
constexpr int kSevens = 7, kAces = 14;

// The two ends of the hand list on the last step.
constexpr std::array<TutorialCard, 5> kRoyalFlush{{{10, 4}, {11, 4}, {12, 4}, {13, 4}, {14, 4}}};
constexpr std::array<TutorialCard, 5> kHighCard{{{13, 2}, {11, 1}, {8, 3}, {5, 4}, {3, 2}}};

constexpr double kCenterX = kPictureWidth / 2;
constexpr double kCardGap = 10;
constexpr double kBoardY = 72;
constexpr double kOwnY = 196;
constexpr std::uint32_t kTableRim = 0x5B3A1E;
constexpr std::uint32_t kTableFelt = 0x1F7A47;
constexpr std::uint32_t kTableFeltDark = 0x145A33;
constexpr std::uint32_t kSeatFill = 0x10261A;
constexpr std::uint32_t kGold = theme::kButtonTop;

struct Seat {
    const char* name;
    double x, y;  // the name plate's top-left corner
    double cardsX, cardsY;
};
constexpr double kPlateW = 110, kPlateH = 40;
// Alex sits on the right; the others only hold their cards.
constexpr std::array<Seat, 3> kSeats{{
    {"Ana", 8, 112, 124, 104},
    {"Radu", 309, 6, 425, 4},
    {"Alex", 660, 112, 594, 104},
}};
constexpr std::size_t kAlexSeat = 2;

platform::SpritePtr newPicture() {
    auto p = std::make_shared<Sprite>();
    p->setMouseEnabled(false);
    p->setMouseChildren(false);
    return p;
}

void addText(Sprite& p, std::string_view text, double x, double y, double width, double size,
             std::uint32_t colour = theme::kText, TextAlign align = TextAlign::Center) {
    auto t = app::ui::makeLabel(text, width, {.size = size, .color = colour, .bold = true, .align = align});
    t->setPosition(x, y);
    p.addChild(t);
}

void addAt(Sprite& p, platform::DisplayObjectPtr child, double x, double y) {
    child->setPosition(x, y);
    p.addChild(std::move(child));
}

// Cards side by side from x; a card of rank `markRank` gets the gold rim.
void addCards(Sprite& p, std::span<const TutorialCard> cards, double x, double y, double scale = 1,
              int markRank = 0) {
    for (const TutorialCard& c : cards) {
        addAt(p, makeCardFace(c, c.nr == markRank, scale), x, y);
        x += (kCardWidth + kCardGap) * scale;
    }
}

double rowWidth(std::size_t cards, double scale = 1) {
    return (static_cast<double>(cards) * (kCardWidth + kCardGap) - kCardGap) * scale;
}

void drawTable(Sprite& p) {
    auto& g = p.graphics();
    g.lineStyle(10, kTableRim);
    g.beginVerticalGradientFill(kTableFelt, kTableFeltDark, 20, 230);
    g.drawEllipse(70, 20, kPictureWidth - 140, 230);
    g.endFill();
    g.clearLineStyle();
}

// The five board places: the first `shown` cards face up, the rest empty outlines.
void addBoard(Sprite& p, std::size_t shown, int markRank) {
    const double x = kCenterX - rowWidth(kBoard.size()) / 2;
    addCards(p, std::span(kBoard).first(shown), x, kBoardY, 1, markRank);
    auto& g = p.graphics();
    g.lineStyle(2, 0xFFFFFF, 0.35);
    for (std::size_t i = shown; i < kBoard.size(); ++i)
        g.drawRoundRect(x + static_cast<double>(i) * (kCardWidth + kCardGap), kBoardY, kCardWidth, kCardHeight, 10);
    g.clearLineStyle();
}

void addPlate(Sprite& p, std::string_view name, double x, double y, bool winner) {
    auto plate = std::make_shared<Sprite>();
    auto& g = plate->graphics();
    g.lineStyle(winner ? 3 : 2, winner ? kGold : theme::kPanelRim);
    g.beginFill(kSeatFill, 0.9);
    g.drawRoundRect(0, 0, kPlateW, kPlateH, 14);
    g.endFill();
    addText(*plate, name, 0, 8, kPlateW, 17, winner ? kGold : theme::kText);
    addAt(p, plate, x, y);
}

void addSeatWithBacks(Sprite& p, const Seat& s) {
    addPlate(p, s.name, s.x, s.y, false);
    addAt(p, makeCardBack(0.5), s.cardsX, s.cardsY);
    addAt(p, makeCardBack(0.5), s.cardsX + 20, s.cardsY + 4);
}

// The player's own two cards at the bottom of the table with the seat's name beside them.
void addOwnSeat(Sprite& p, std::string_view limba, int markRank) {
    const double right = kCenterX + rowWidth(kOwn.size()) / 2;
    addCards(p, kOwn, kCenterX - rowWidth(kOwn.size()) / 2, kOwnY, 1, markRank);
    addPlate(p, pictureWords(limba).you, right + 14, kOwnY + (kCardHeight - kPlateH) / 2, false);
}

void addStageTag(Sprite& p, std::string_view tag) {
    addText(p, tag, kCenterX - 100, kBoardY + kCardHeight + 6, 200, 20, kGold);
}

void addDealerButton(Sprite& p, double x, double y) {
    auto d = std::make_shared<Sprite>();
    auto& g = d->graphics();
    g.lineStyle(2, 0x333333);
    g.beginFill(0xFFFFFF);
    g.drawCircle(13, 13, 13);
    g.endFill();
    addText(*d, "D", 0, 2, 26, 15, 0x202020);
    addAt(p, d, x, y);
}

// Steps 1, 3, 4 and 5: the table with `boardCards` turned and the example's pair marked.
platform::SpritePtr tableStep(std::size_t boardCards, std::string_view tag, std::string_view limba) {
    auto p = newPicture();
    drawTable(*p);
    for (const Seat& s : kSeats) addSeatWithBacks(*p, s);
    addDealerButton(*p, kCenterX - 110, kOwnY + 27);
    const int mark = boardCards >= 3 ? kSevens : 0;
    addBoard(*p, boardCards, mark);
    addStageTag(*p, tag);
    addOwnSeat(*p, limba, mark);
    return p;
}

void addChipStack(Sprite& p, double x, double y, std::string_view amount) {
    auto& g = p.graphics();
    for (int i = 0; i < 4; ++i) {
        g.lineStyle(2, 0xFFFFFF);
        g.beginFill(i % 2 ? 0x1F4FB0 : 0xB3261E);
        g.drawEllipse(x, y - i * 7, 56, 22);
        g.endFill();
    }
    g.clearLineStyle();
    addText(p, amount, x - 22, y + 24, 100, 20);
}

void addSlider(Sprite& p, double left, double right, double y, double at, std::string_view amount) {
    auto& g = p.graphics();
    const double knob = left + (right - left) * at;
    g.beginFill(0x06170D);
    g.drawRoundRect(left, y - 6, right - left, 12, 12);
    g.endFill();
    g.beginFill(kGold);
    g.drawRoundRect(left, y - 6, knob - left, 12, 12);
    g.endFill();
    g.lineStyle(3, theme::kButtonRim);
    g.beginVerticalGradientFill(theme::kButtonTop, theme::kButtonBottom, y - 18, 36);
    g.drawCircle(knob, y, 18);
    g.endFill();
    g.clearLineStyle();
    // The amount the slider stands at, in a bubble above the knob.
    g.lineStyle(2, kGold);
    g.beginFill(kSeatFill);
    g.drawRoundRect(knob - 40, y - 66, 80, 34, 12);
    g.endFill();
    g.clearLineStyle();
    addText(p, amount, knob - 40, y - 62, 80, 19, kGold);
    addText(p, "$20", left - 30, y + 22, 60, 15);
    addText(p, "$200", right - 30, y + 22, 60, 15);
}

// Step 2: the player's cards, the bet to call, the slider and the betting buttons.
platform::SpritePtr bettingStep() {
    auto p = newPicture();
    addCards(*p, kOwn, 30, 50);
    addChipStack(*p, 200, 86, "$20");
    addSlider(*p, 340, 730, 116, 0.12, "$40");
    constexpr std::array<const char*, 4> kActions{"FOLD", "CALL $20", "BET", "RAISE"};
    constexpr double w = 170, h = 64, gap = 20;
    double x = (kPictureWidth - (4 * w + 3 * gap)) / 2;
    for (const char* action : kActions) {
        auto b = app::ui::Button::create(action, w, h);
        addAt(*p, b, x, 216);
        x += w + gap;
    }
    return p;
}

// Step 6: all cards turned; Alex shows a pair of aces and wins.
platform::SpritePtr showdownStep(std::string_view limba) {
    auto p = newPicture();
    drawTable(*p);
    for (std::size_t i = 0; i < kAlexSeat; ++i) addSeatWithBacks(*p, kSeats[i]);
    const Seat& alex = kSeats[kAlexSeat];
    addPlate(*p, alex.name, alex.x, alex.y, true);
    addCards(*p, kAlex, alex.cardsX - 28, alex.cardsY - 8, 0.75, kAces);
    addText(*p, pictureWords(limba).winner, alex.x - 10, alex.y + kPlateH + 4, kPlateW + 20, 18, kGold);
    addBoard(*p, kBoard.size(), kAces);
    addStageTag(*p, "SHOWDOWN");
    addOwnSeat(*p, limba, 0);
    return p;
}

// An arrow from `fromY` up to `toY`.
void addUpArrow(Sprite& p, double x, double fromY, double toY) {
    auto& g = p.graphics();
    g.lineStyle(6, kGold);
    g.moveTo(x, fromY);
    g.lineTo(x, toY + 16);
    g.clearLineStyle();
    g.beginFill(kGold);
    g.moveTo(x - 14, toY + 18);
    g.lineTo(x, toY);
    g.lineTo(x + 14, toY + 18);
    g.lineTo(x - 14, toY + 18);
    g.endFill();
}

// Step 7: the strongest and the weakest hand, five cards each.
platform::SpritePtr summaryStep(std::string_view limba) {
    auto p = newPicture();
    const TutorialLabels& l = tutorialLabels(limba);
    const PictureWords& w = pictureWords(limba);
    const double x = 330;
    addText(*p, l.hands.front(), x, 16, rowWidth(5), 20, kGold);
    addCards(*p, kRoyalFlush, x, 46);
    addText(*p, l.hands.back(), x, 176, rowWidth(5), 20, kGold);
    addCards(*p, kHighCard, x, 206);
    addUpArrow(*p, 270, 286, 30);
    addText(*p, w.stronger, 50, 40, 200, 18, theme::kText, TextAlign::Right);
    addText(*p, w.weaker, 50, 256, 200, 18, theme::kText, TextAlign::Right);
    return p;
}

}  // namespace

platform::SpritePtr makeStepPicture(int step, std::string_view limba) {
    switch (step) {
        case 1: return tableStep(0, "PREFLOP", limba);
        case 2: return bettingStep();
        case 3: return tableStep(3, "FLOP", limba);
        case 4: return tableStep(4, "TURN", limba);
        case 5: return tableStep(5, "RIVER", limba);
        case 6: return showdownStep(limba);
        case 7: return summaryStep(limba);
        default: return newPicture();
    }
}

}  // namespace lobby
