// A playing card as the hand view draws it (the own cards `c1` and `c2`, the board `flop1` to
// `flop5`, the shown pairs): a white face with the rank text `txt1` in the corner, a small and a
// large suit symbol (the card picture's suit state), the rank and suits in the suit's colour.
// Also the card backs of the other seats and the shown pair `cardSetClass`.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"

namespace table::view {

// The rank as drawn: "2" to "10", "J", "Q", "K", "A" for a rank or its number text; any other
// text unchanged.
std::string rankText(std::string_view rank);

class CardView : public platform::Sprite {
public:
    static std::shared_ptr<CardView> create(double width, double height);

    // Draws the card; the face is drawn once, only the rank and the suit change.
    void setCard(std::string_view rank, int suit);
    const std::string& rank() const { return txt1->text(); }
    int suit() const { return suit_; }

    platform::TextFieldPtr txt1;

private:
    CardView(double width, double height) : w_(width), h_(height) {}
    void build();

    double w_, h_;
    int suit_ = 0;
    platform::ShapePtr face_, suits_;
};
using CardViewPtr = std::shared_ptr<CardView>;

// The two face-down cards in front of another seat.
platform::SpritePtr makeCardBacks();

// `cardSetClass`: a player's two cards shown after the hand.
class CardSet : public platform::Sprite {
public:
    static std::shared_ptr<CardSet> create();
    CardViewPtr c1, c2;
};

}  // namespace table::view
