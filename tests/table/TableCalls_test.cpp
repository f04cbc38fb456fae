// The client's calls on the table connection: names and argument lists in the server's order.
#include <gtest/gtest.h>

#include <cmath>

#include "table/support/ProtocolSamples.h"
#include "table/protocol/TableCalls.h"

namespace table::protocol {
namespace {

using platform::Value;

// Wraps the argument vector in a Value, so one comparison covers count, order and the type of each
// argument. The name is added to the message because a failed check reports a line in this helper,
// not in the calling test.
void expectCall(const TableCall& call, const std::string& name, const Value& args) {
    EXPECT_EQ(call.name, name);
    EXPECT_EQ(Value(call.args), args) << name;
}

TEST(TableCalls, EveryCallWithItsArgumentsInOrder) {
    // The fraction is dropped, not rounded: 140.9 goes out as 140.
    expectCall(changeTurnCall(7, BetAction::Raise, 140.9), "changeTurn", Value::array({7, "RAISE", 140}));
    expectCall(changeTurnCall(7, BetAction::Call, 40), "changeTurn", Value::array({7, "CALL", 40}));
    expectCall(changeTurnCall(7, BetAction::Bet, 20), "changeTurn", Value::array({7, "BET", 20}));
    // Fold and check carry 0 whatever amount is passed in; the 55 must not reach the server.
    expectCall(changeTurnCall(7, BetAction::Fold, 55), "changeTurn", Value::array({7, "FOLD", 0}));
    expectCall(changeTurnCall(7, BetAction::Check, 55), "changeTurn", Value::array({7, "CHECK", 0}));
    // A NaN amount has no integer value to convert to, so it is sent as 0.
    expectCall(changeTurnCall(7, BetAction::Call, std::nan("")), "changeTurn", Value::array({7, "CALL", 0}));
    expectCall(gataFuncCall(7, true), "gataFunc", Value::array({7, 1}));
    expectCall(gataFuncCall(7, false), "gataFunc", Value::array({7, 0}));
    expectCall(addChipsCall("1500", 7), "addChips", Value::array({"1500", 7}));
    // The argument list holds one element, an array of four, so the nesting matters. Rank 14
    // travels as the text "A" and 10 as "10".
    expectCall(sendCardsCall({14, 1}, {10, 3}, 7, "me"), "sendCards",
               Value::array({Value::array({samples::card("A", 1), samples::card("10", 3), 7, "me"})}));
    expectCall(bombUserCall(9001, 9002, ThrownKind::Bow, 200), "bombUser",
               Value::array({Value::object({{"who", 9001}, {"from", 9002}, {"tip", "bow"}, {"pr", 200}})}));
    expectCall(bombUserCall(9001, 9002, ThrownKind::Bomb, 200), "bombUser",
               Value::array({Value::object({{"who", 9001}, {"from", 9002}, {"tip", "bomb"}, {"pr", 200}})}));
    expectCall(sendTXTCall("hello", 7, "me"), "sendTXT", Value::array({"hello", 7, "me"}));
    expectCall(muteUserCall(9001, 7), "muteUser", Value::array({9001, 7}));
    expectCall(plecCall(7), "plec", Value::array({7}));
    expectCall(pingFromClientCall(7), "pingFromClient", Value::array({7}));
    expectCall(haiafaraCall(), "haiafara", Value::array());
}

TEST(TableCalls, ChatIsCutTo200CharactersNotBytes) {
    EXPECT_EQ(sendTXTCall(std::string(250, 'a'), 7, "me").args[0].stringRef(), std::string(200, 'a'));
    std::string accented;
    // 201 letters make 402 bytes. Keeping 200 letters leaves 400 bytes, while a cut by bytes would
    // leave only 100 letters.
    for (int i = 0; i < 201; ++i) accented += "\xC8\x99";  // one two-byte letter each
    std::string sent = sendTXTCall(accented, 7, "me").args[0].stringRef();
    EXPECT_EQ(sent.size(), 400u) << "no letter is split";
    // The four-byte sign counts as one character after a and b. The literal is split before "cd"
    // because c and d are hex digits and would extend the \x8F escape.
    EXPECT_EQ(firstCharacters("ab\xF0\x9F\x83\x8F" "cd", 3), "ab\xF0\x9F\x83\x8F");
    EXPECT_EQ(firstCharacters("short", 200), "short");
}

TEST(TableCalls, TheThrownItemPriceRoundsHalvesUp) {
    EXPECT_EQ(thrownItemPrice(10, 2000), 200);
    // 10 percent of 2005 is 200.5. Rounding halves to the even number would give 200, so this case
    // tells the two rules apart; 99.5 gives 100 under both.
    EXPECT_EQ(thrownItemPrice(10, 2005), 201) << "200.5 rounds up";
    EXPECT_EQ(thrownItemPrice(10, 2004), 200);
    EXPECT_EQ(thrownItemPrice(10, 995), 100) << "99.5 rounds up";
    EXPECT_EQ(thrownItemPrice(10, 994), 99);
}

}  // namespace
}  // namespace table::protocol
