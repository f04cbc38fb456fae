// The pure table rules beside the records: the seat mapping, the card texts and the hand
// phrases.
#include <gtest/gtest.h>

#include "table/protocol/CardRecord.h"
#include "table/protocol/HandPhrases.h"
#include "table/protocol/SeatMapping.h"

namespace table::protocol {
namespace {

// Nine seats, 0 to 8, are counted on from the one after the own seat, so the panel is (loc - own +
// 8) mod 9. With own seat 4, seat 5 gives panel 0, seat 8 gives 3, seat 0 wraps to 4 and seat 3
// gives 7. An own seat of -1 makes the formula return loc itself.
TEST(SeatMapping, OtherSeatsTurnAroundTheOwnSeat) {
    // loc, loculMeu, panel
    const std::array<std::array<int, 3>, 8> cases{{
        {0, 4, 4}, {5, 4, 0}, {8, 4, 3}, {3, 4, 7},
        {0, -1, 0}, {8, -1, 8},  // before the own slot is seen: the panel is the seat (8 is never shown)
        {0, 8, 0}, {7, 8, 7},
    }};
    for (const auto& [loc, own, panel] : cases) EXPECT_EQ(panelForSeat(loc, own), panel) << loc << " from " << own;
}

TEST(CardRecord, FaceTextsAndColours) {
    const std::pair<int, const char*> faces[] = {{2, "2"}, {10, "10"}, {11, "J"}, {12, "Q"}, {13, "K"}, {14, "A"}};
    // Each pair is checked in both directions, so the two functions must stay inverses of each
    // other.
    for (auto [nr, face] : faces) {
        EXPECT_EQ(cardFaceText(nr), face);
        EXPECT_EQ(rankOfFaceText(face), nr);
    }
    // The text must match a face exactly. A lenient number parse would accept "02" and "10 ", and
    // a case-blind one "k".
    for (const char* bad : {"", "1", "15", "02", "k", "10 ", "AA"}) EXPECT_FALSE(rankOfFaceText(bad).has_value()) << bad;
    EXPECT_EQ(cardTextColour(1), 0x333333u);
    EXPECT_EQ(cardTextColour(4), 0x333333u);
    EXPECT_EQ(cardTextColour(2), 0xB91F01u);
    EXPECT_EQ(cardTextColour(3), 0xB91F01u);
}

std::vector<std::string> someLangs() {
    // Entries not set below stay empty strings, but their indexes remain valid.
    std::vector<std::string> langs(410);
    langs[251] = "cu";
    langs[265] = "kicker";
    langs[266] = "2 perechi";
    langs[267] = "o pereche";
    langs[268] = "trei";
    langs[269] = "chinta";
    langs[270] = "culoare";
    langs[271] = "full";
    langs[272] = "careu";
    langs[273] = "chinta royala";
    return langs;
}

TEST(HandPhrases, EachPhraseOnceInTheTablesOrder) {
    const auto langs = someLangs();
    // The result joins two entries, 269 for straight and 270 for flush.
    EXPECT_EQ(translateHand("straight flush 9-K", langs), "chinta culoare 9-K");
    EXPECT_EQ(translateHand("flush A-J-9-4-2 with flush", langs), "culoare A-J-9-4-2 cu flush")
        << "a second flush stays in English";
    EXPECT_EQ(translateHand("2 pair A/10 with K kicker", langs), "2 perechi A/10 cu K kicker");
    EXPECT_EQ(translateHand("one pair 9 with A kicker", langs), "o pereche 9 cu A kicker");
    EXPECT_EQ(translateHand("Royal Flush", langs), "Royal Flush") << "case counts";
    EXPECT_EQ(translateJackpotHand("4 of a kind 9 with K kicker", langs), "careu 9 with K kicker")
        << "the jackpot popup leaves \"with\"";
    // An index beyond the end of the list reads as an empty text, so the phrase disappears and the
    // space after it remains.
    EXPECT_EQ(translateHand("full house 9-K", {}), " 9-K") << "missing texts are empty";
    ASSERT_EQ(handPhrases().size(), 10u);
    // The longer phrase has to come before plain "flush", which would otherwise match inside it
    // and leave "royal" untranslated.
    EXPECT_EQ(handPhrases()[0].english, "royal flush");
    EXPECT_EQ(handPhrases()[9].langsIndex, 251);
}

}  // namespace
}  // namespace table::protocol
