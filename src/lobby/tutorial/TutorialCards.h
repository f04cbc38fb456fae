// The playing cards of the tutorial's pictures: a face-up card (white, its rank in the corner
// and its suit large in the middle, dark for clubs and spades, red for diamonds and hearts, as
// at the table) and a card back. Drawn with the house theme; a marked card has a gold rim,
// for the cards that make the example's hand.
#pragma once

#include "platform/display/DisplayObjectContainer.h"

namespace lobby {

struct TutorialCard {
    int nr;  // rank 2 to 14
    int cl;  // suit 1 to 4: clubs, diamonds, hearts, spades
};

inline constexpr double kCardWidth = 56;
inline constexpr double kCardHeight = 80;

platform::SpritePtr makeCardFace(TutorialCard card, bool marked = false, double scale = 1);
platform::SpritePtr makeCardBack(double scale = 1);

}  // namespace lobby
