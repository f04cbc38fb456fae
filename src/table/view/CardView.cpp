/*
 * Builds cards from vector shapes and a text field. A card is built once, then setCard changes its
 * rank text, colour and suit symbols, so the same object can serve hand after hand.
 */
#include "table/view/CardView.h"

#include "app/ui/Label.h"
#include "table/protocol/CardRecord.h"
#include "table/view/TableDrawing.h"

namespace table::view {

std::string rankText(std::string_view rank) {
    // Going through the rank number gives every spelling that is recognised the same drawn text.
    if (auto nr = protocol::rankOfFaceText(rank)) return protocol::cardFaceText(*nr);
    return std::string(rank);
}

std::shared_ptr<CardView> CardView::create(double width, double height) {
    // The constructor is private, which rules out make_shared; the children are added once the
    // shared pointer owns the card.
    std::shared_ptr<CardView> c(new CardView(width, height));
    c->build();
    return c;
}

void CardView::build() {
    face_ = std::make_shared<platform::Shape>();
    drawCardFace(face_->graphics(), w_, h_);
    addChild(face_);
    suits_ = std::make_shared<platform::Shape>();
    addChild(suits_);
    txt1 = app::ui::makeLabel("", w_ * 0.6, {.size = h_ * 0.27, .color = 0x333333, .bold = true});
    txt1->setName("txt1");
    txt1->setPosition(w_ * 0.04, 0);
    addChild(txt1);
}

void CardView::setCard(std::string_view rank, int suit) {
    txt1->setText(rankText(rank));
    platform::TextFormat colour;
    colour.color = protocol::cardTextColour(suit);
    txt1->setTextFormat(colour);
    // The symbols depend on the suit alone, so a new rank in the same suit leaves them as they
    // are.
    if (suit == suit_) return;
    suit_ = suit;
    auto& g = suits_->graphics();
    g.clear();
    drawSuit(g, suit, w_ * 0.22, h_ * 0.5, h_ * 0.17);
    drawSuit(g, suit, w_ * 0.6, h_ * 0.7, h_ * 0.4);
}

platform::SpritePtr makeCardBacks() {
    auto backs = std::make_shared<platform::Sprite>();
    for (int i = 0; i < 2; ++i) {
        auto back = std::make_shared<platform::Shape>();
        drawCardBack(back->graphics(), 26, 38);
        // The second back lies 12 right and 2 down, and the opposite tilts fan the pair.
        back->setPosition(i * 12, i * 2);
        back->setRotation(i ? 8 : -6);
        backs->addChild(back);
    }
    return backs;
}

std::shared_ptr<CardSet> CardSet::create() {
    auto set = std::make_shared<CardSet>();
    set->c1 = CardView::create(44, 62);
    set->c2 = CardView::create(44, 62);
    // At x = 28 the second card covers the right 16 pixels of the first, which is 44 wide, and
    // leaves its corner rank readable.
    set->c2->setPosition(28, 4);
    set->addChild(set->c1);
    set->addChild(set->c2);
    return set;
}

}  // namespace table::view
