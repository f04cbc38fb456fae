// The slots of the table's shared objects: seats of `users` and the jackpot of `jackPotSO`.
#include <gtest/gtest.h>

#include "table/support/ProtocolSamples.h"
#include "table/protocol/FieldRules.h"
#include "table/protocol/SharedSlots.h"

namespace table::protocol {
namespace {

using platform::Value;
using platform::ValueObject;

// Changes one key of a good slot, so a refusal can only come from that key.
Value slotWith(const std::string& key, Value value) {
    Value slot = samples::seatSlot();
    slot.set(key, std::move(value));
    return slot;
}

TEST(SharedSlots, ASeatSlotKeepsItsSeatChipsIdsAndNumbers) {
    Checked<SeatSlot> decoded = decodeSeatSlot(samples::seatSlot());
    ASSERT_TRUE(decoded.ok()) << decoded.error().describe();
    const SeatSlot& s = decoded.value();
    EXPECT_EQ(s.name, "ana");
    EXPECT_EQ(s.loc, 5);
    EXPECT_EQ(s.credits, 1500);
    EXPECT_EQ(s.totalpoints, 123456);
    EXPECT_EQ(s.stamp, 3);
    // This field may hold a number or a text, so the comparison also checks that the number was
    // kept as a number.
    EXPECT_EQ(s.nrjocuri, NumberOrText(812.0));
    EXPECT_EQ(s.ready, 1);
    EXPECT_EQ(s.inJoc, 0);
    EXPECT_EQ(s.user_id, 9001);
    EXPECT_EQ(s.idu, 12);
    EXPECT_EQ(s.thumb, "ana.jpg");
    EXPECT_FALSE(s.isFree());
}

TEST(SharedSlots, TheFormsACorrectServerMayUse) {
    // One slot gathers the looser forms: chips as text, a text in place of a number, a long id as
    // text, and six keys left out.
    Value loose = slotWith("credits", "1500");
    loose.set("biggestwin", "No info");
    loose.set("faceBookId", "100004567890123456");
    for (const char* key : {"totalpoints", "stamp", "nrjocuri", "ready", "inJoc", "thumb"}) loose.erase(key);
    Checked<SeatSlot> decoded = decodeSeatSlot(loose);
    ASSERT_TRUE(decoded.ok()) << decoded.error().describe();
    EXPECT_EQ(decoded.value().credits, 1500) << "chips may come as their text";
    EXPECT_EQ(decoded.value().biggestwin, NumberOrText(std::string("No info"))) << "a text stays a text";
    // Doubles lie 16 apart at this size. This id is a multiple of 16 and so is held exactly; a
    // neighbouring id would be rounded.
    EXPECT_EQ(decoded.value().faceBookId, 100004567890123456.0) << "social ids run past 2^53";
    // An absent totalpoints stays distinguishable from 0, while an absent stamp simply becomes 0.
    EXPECT_FALSE(decoded.value().totalpoints.has_value());
    EXPECT_EQ(decoded.value().stamp, 0);
    EXPECT_EQ(decoded.value().thumb, "");

    // The name is looked at first: "junk" as loc would be refused in a taken seat, but here it is
    // not read. An empty object and null count as free too.
    for (Value freeSlot : {Value::object({{"name", ""}, {"loc", "junk"}}), Value::object(), Value::null()}) {
        Checked<SeatSlot> free = decodeSeatSlot(freeSlot);
        ASSERT_TRUE(free.ok()) << "a slot without a name is free, whatever else it holds";
        EXPECT_TRUE(free.value().isFree());
    }
}

TEST(SharedSlots, RefusesASlotThatCannotBeRightAndKeepsTheOthers) {
    using K = ProtocolErrorKind;
    // Text is accepted for credits only if it is a number, so "lots" and "" fail, and it is not
    // accepted for loc at all. A null idu counts as missing. A name that is a number is an error
    // and does not make the slot free.
    const std::tuple<std::string, Value, K> cases[] = {
        {"loc", 10, K::OutOfRange},      {"loc", 4.5, K::OutOfRange},     {"loc", "4", K::WrongType},
        {"credits", "lots", K::WrongType}, {"credits", "", K::WrongType}, {"stamp", 8, K::OutOfRange},
        {"idu", Value::null(), K::MissingField}, {"name", 7, K::WrongType},
        {"thumb", std::string(kMaxFileNameBytes + 1, 'x'), K::TooLong},
    };
    for (const auto& [key, value, kind] : cases) {
        Checked<SeatSlot> decoded = decodeSeatSlot(slotWith(key, value));
        ASSERT_FALSE(decoded.ok()) << key;
        EXPECT_EQ(decoded.error().kind, kind) << decoded.error().describe();
        // A slot decoded by itself has no index, so its path says "slot"; the list decoder below
        // puts the position there.
        EXPECT_EQ(decoded.error().path, "users.slot." + key);
    }

    ValueObject users;
    users.append("p1", samples::seatSlot());
    users.append("p2", slotWith("loc", -1));
    // The slot is good but its key is one byte too long. The fault belongs to the entry as a
    // whole, so its path stops at users[2] and does not repeat the key.
    users.append(std::string(kMaxShortTextBytes + 1, 'k'), samples::seatSlot());
    users.append("p4", Value::object({{"name", ""}}));
    SeatSlots seats = decodeSeatSlots(users);
    // Accepted slots keep their order and their keys, and a refused one leaves no gap: p4 moves up
    // to index 1.
    ASSERT_EQ(seats.slots.size(), 2u);
    EXPECT_EQ(seats.slots[0].first, "p1");
    EXPECT_EQ(seats.slots[1].first, "p4");
    ASSERT_EQ(seats.refused.size(), 2u);
    EXPECT_EQ(seats.refused[0].path, "users[1].loc");
    EXPECT_EQ(seats.refused[1].path, "users[2]");

    ValueObject crowd;
    // Five slots beyond the limit give one refusal together, not five, so an overfull object
    // cannot fill the refused list.
    for (std::size_t i = 0; i < kMaxSeatSlots + 5; ++i) crowd.append("p" + std::to_string(i), Value::object());
    SeatSlots capped = decodeSeatSlots(crowd);
    EXPECT_EQ(capped.slots.size(), kMaxSeatSlots);
    ASSERT_EQ(capped.refused.size(), 1u);
    EXPECT_EQ(capped.refused[0].kind, K::TooLong);
}

TEST(SharedSlots, TheJackpot) {
    ValueObject so;
    so.append("puncte", 250000);
    so.append("hand", "4 of a kind");
    so.append("tip", "lose");
    Checked<JackpotState> jackpot = decodeJackpot(so);
    ASSERT_TRUE(jackpot.ok());
    EXPECT_EQ(jackpot.value().puncte, 250000);
    EXPECT_EQ(jackpot.value().hand, "4 of a kind");
    EXPECT_EQ(jackpot.value().tip, "lose");

    // An object with no slots yet is valid, and puncte stays empty instead of becoming 0.
    Checked<JackpotState> early = decodeJackpot(ValueObject{});
    ASSERT_TRUE(early.ok()) << "slots arrive one at a time";
    EXPECT_FALSE(early.value().puncte.has_value());

    // Unlike the chips of a seat, the jackpot's number is not accepted as text.
    so.set("puncte", "250000");
    ASSERT_FALSE(decodeJackpot(so).ok());
    EXPECT_EQ(decodeJackpot(so).error().path, "jackPotSO.puncte");
}

}  // namespace
}  // namespace table::protocol
