// The rooms lobby's rules without a window: the limits and the texts that replace them, who
// may enter a room, the refusal line, the values of the rooms reply, the table order of the
// lobby's slots and the wait before the lobby opens again.
#include <gtest/gtest.h>

#include "lobby/rooms/RoomsRules.h"
#include "lobby/rows/TableRowRules.h"

namespace lobby {
namespace {

using platform::Value;

// Each case is checked against default limits: a text that is no number, is zero or is negative
// leaves the default in place. In the last case "1e3" gives 1000, " 70 " gives 70 despite its
// blanks, and "x1" leaves camera2Limit at 2500.
TEST(RoomsRules, TextsAboveZeroReplaceTheLimitsOthersLeaveThem) {
    struct Case {
        const char* t2;
        const char* t3;
        const char* t5;
        RoomLimits expected;
    } cases[] = {
        {"", "", "", {}},
        {"abc", "0", "-5", {}},
        {"300000", "60000", "3000", {3000, 60000, 300000}},
        {"1e3", " 70 ", "x1", {2500, 70, 1000}},
    };
    for (const auto& c : cases) {
        RoomLimits l;
        // The texts run against the order of the limits: the first sets camera4Limit, the second
        // camera3Limit and the third camera2Limit. Swapping arguments here would still compile.
        l.takeTexts(c.t2, c.t3, c.t5);
        EXPECT_EQ(l.camera2Limit, c.expected.camera2Limit) << c.t5;
        EXPECT_EQ(l.camera3Limit, c.expected.camera3Limit) << c.t3;
        EXPECT_EQ(l.camera4Limit, c.expected.camera4Limit) << c.t2;
    }
}

// The comparison is strict, so 2500 is refused for room 2 and 2500.5 passes, while room 1 lets in
// a balance of 0. The refusal line must print 200000 in full digits, never in exponent form.
TEST(RoomsRules, ABalanceMustBeAboveTheLimitAndTheRefusalPrintsItPlain) {
    const RoomLimits l;
    EXPECT_TRUE(roomAllowed(1, 0, l));
    EXPECT_FALSE(roomAllowed(2, 2500, l)) << "equal to the limit is refused";
    EXPECT_TRUE(roomAllowed(2, 2500.5, l));
    EXPECT_FALSE(roomAllowed(4, 199999, l));
    EXPECT_EQ(refusalLine(200000, "Minimum balance", "points"), "Minimum balance 200000 points.");
}

TEST(RoomsRules, ARepliesValuesReplaceOnlyTheRoomsItCounts) {
    // The array is indexed by room number, so element 0 belongs to no room and four rooms give a
    // size of 5.
    Value camere = Value::array();
    platform::FormData first;
    // FormData holds its fields twice, as ordered pairs and as a map by key. The test skips the
    // decoder, so it has to fill both itself.
    for (auto [k, v] : {std::pair{"errortxt", "ok"}, {"cnr", "4"}, {"cam1", "a"}, {"cam2", "b"}, {"cam3", "c"}, {"cam4", "d"}}) {
        first.pairs.emplace_back(k, v);
        first.values[k] = v;
    }
    takeRoomValues(first, camere);
    platform::FormData second;
    second.pairs = {{"cnr", "2"}, {"cam1", "A"}, {"cam2", "B"}, {"cam3", "ignored"}};
    for (const auto& [k, v] : second.pairs) second.values[k] = v;
    takeRoomValues(second, camere);
    EXPECT_EQ(camere[1].toText(), "A");
    EXPECT_EQ(camere[2].toText(), "B");
    EXPECT_EQ(camere[3].toText(), "c") << "beyond cnr the earlier value stays";
    EXPECT_EQ(camere[4].toText(), "d");

    // A count far beyond what the reply holds costs no more than its fields.
    platform::FormData huge;
    // The count "1e12" reads as a valid number, so the work must be bounded by the fields present.
    // Only cam1 is there, so element 1 changes and the array keeps its size of 5.
    huge.pairs = {{"cnr", "1e12"}, {"cam1", "x"}};
    for (const auto& [k, v] : huge.pairs) huge.values[k] = v;
    takeRoomValues(huge, camere);
    EXPECT_EQ(camere[1].toText(), "x");
    EXPECT_EQ(camere.size(), 5u);
}

TEST(RoomsRules, SlotsGoInNumericTableOrderAndUnusableSlotsAreLeftOut) {
    // The order comes from the roomId value and not from the key, since as text "t10" would sort
    // before "t9". A roomId given as the text "11" still counts as a number, while a slot that is
    // no object or has no roomId is dropped.
    platform::ValueObject slots;
    slots.set("t10", Value::object({{"roomId", 10}}));
    slots.set("t9", Value::object({{"roomId", 9}}));
    slots.set("text", Value::object({{"roomId", "11"}}));
    slots.set("bad", Value("not a slot"));
    slots.set("none", Value::object({{"users", Value::array()}}));
    slots.set("t1", Value::object({{"roomId", 1}}));
    std::vector<double> order;
    for (const auto& s : slotsByTable(slots)) order.push_back(s["roomId"].toNumber());
    EXPECT_EQ(order, (std::vector<double>{1, 9, 10, 11}));
}

TEST(RoomsRules, TheLobbyOpensAgainAfterAWaitThatDoublesUpToThirtySeconds) {
    std::vector<int> waits;
    // The attempt number starts at 1 and the wait is 1000 ms doubled n - 1 times. The sixth would
    // be 32000, so the cap of 30000 holds from there on.
    for (int n = 1; n <= 8; ++n) waits.push_back(reopenDelayMs(n));
    EXPECT_EQ(waits, (std::vector<int>{1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000}));
}

TEST(RoomsRules, ASlotBecomesItsRowWithoutItsPassword) {
    // The number of users becomes the player count, here 3. A rule flag may be a number or a
    // boolean, so regula 1 is set, but the text "1" in min80 is not taken as one.
    const Value slot = Value::object({{"roomId", 12}, {"users", Value::array({"a", "b", "c"})}, {"regula", 1},
                                      {"min40", false}, {"min80", "1"}, {"multiplu", 20}, {"priv", true},
                                      {"pass", "secret"}});
    const rows::TableRow row = rows::tableRowFromSlot(slot);
    EXPECT_EQ(row.nr, 12);
    EXPECT_EQ(row.players, 3);
    EXPECT_TRUE(row.regula);
    EXPECT_FALSE(row.min40);
    EXPECT_FALSE(row.min80) << "a text is no flag";
    EXPECT_EQ(row.multiplu, 20);
    EXPECT_TRUE(row.priv);
    // A slot with nothing but its roomId must still give a usable row: no players, and stakes at
    // the normal value, which hasRules() does not count as a rule.
    const rows::TableRow bare = rows::tableRowFromSlot(Value::object({{"roomId", 3}}));
    EXPECT_EQ(bare.players, 0);
    EXPECT_EQ(bare.multiplu, rows::kNormalStakes);
    EXPECT_FALSE(bare.hasRules());
}

}  // namespace
}  // namespace lobby
