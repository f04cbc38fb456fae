// The door of the tournament connection: the table assignment, the hour and the end.
#include <gtest/gtest.h>

#include "table/support/ProtocolSamples.h"
#include "table/protocol/TournamentCallbacks.h"

namespace table::protocol {
namespace {

using platform::Value;

// The samples and the list of names are walked by one index, so both must keep the same order. A
// callback added to one needs its counterpart at the same place in the other.
TEST(TournamentCallbacks, EveryCallbackDecodesItsGoodRecordUnderItsOwnName) {
    std::vector<samples::Call> calls = samples::goodTournamentCalls();
    ASSERT_EQ(calls.size(), tournamentCallbackNames().size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].name, tournamentCallbackNames()[i]);
        Checked<TournamentCallback> decoded = decodeTournamentCallback(calls[i].name, calls[i].args);
        ASSERT_TRUE(decoded.ok()) << calls[i].name << ": " << decoded.error().describe();
        // The name is read back from the decoded record, which catches a callback that decodes
        // well but into another callback's type.
        EXPECT_EQ(callbackName(decoded.value()), calls[i].name);
    }
}

TEST(TournamentCallbacks, TheAssignmentNamesTheTableAndTheHourIsKept) {
    auto seat = decodeTournamentCallback("init", samples::goodTournamentCalls()[0].args);
    ASSERT_TRUE(seat.ok());
    // std::get throws when the variant holds another type, so this line also checks which record
    // was decoded.
    const auto& record = std::get<TournamentSeatRecord>(seat.value());
    EXPECT_EQ(record.masa, 4);
    EXPECT_EQ(record.puncte, 3000);
    // An ASSERT, because the lines after it index the second player.
    ASSERT_EQ(record.players.size(), 2u);
    EXPECT_EQ(record.players[1].username, "ana");
    EXPECT_EQ(record.players[1].puncte, 2500);

    auto bare = decodeTournamentCallback("init", Value::array({Value::object({{"masa", 9}})}));
    ASSERT_TRUE(bare.ok()) << "points and players are traced only";
    EXPECT_TRUE(std::get<TournamentSeatRecord>(bare.value()).players.empty());

    // Both ends of the valid range; 24 is refused in the next test.
    for (int hour : {0, 23}) {
        auto said = decodeTournamentCallback("anuntaOra", Value::array({hour}));
        ASSERT_TRUE(said.ok());
        EXPECT_EQ(std::get<AnuntaOra>(said.value()).hour, hour);
    }
}

TEST(TournamentCallbacks, RefusesWhatCannotBeRight) {
    using K = ProtocolErrorKind;
    struct Bad {
        std::string name;
        Value args;
        K kind;
        std::string path;
    };
    // A path leads from the callback down to the field at fault, with list positions in brackets.
    // Problems in "init" are reported under "tourobj.init", those of the other two callbacks under
    // their own names, and an unknown name under "tourobj" alone. A number that is not whole, like
    // 2.5, has the right type and so counts as out of range, while the text "21" is a wrong type
    // and is not converted. An optional field such as players may be absent, but once present it
    // must be valid.
    const Bad cases[] = {
        {"init", Value::array({Value::object({{"puncte", 1}})}), K::MissingField, "tourobj.init.masa"},
        {"init", Value::array({Value::object({{"masa", 2.5}})}), K::OutOfRange, "tourobj.init.masa"},
        {"init", Value::array({Value::object({{"masa", -1}})}), K::OutOfRange, "tourobj.init.masa"},
        {"init", Value::array({Value::object({{"masa", 3}, {"players", Value::array({Value::object({{"puncte", 1}})})}})}),
         K::MissingField, "tourobj.init.players[0].username"},
        {"initMasa", Value::array({Value::object({{"players", "all"}})}), K::WrongType, "initMasa.players"},
        {"anuntaOra", Value::array({24}), K::OutOfRange, "anuntaOra.args[0]"},
        {"anuntaOra", Value::array({"21"}), K::WrongType, "anuntaOra.args[0]"},
        {"anuntaOra", Value::array(), K::MissingField, "anuntaOra.args[0]"},
        {"gotoTable", Value::array({1}), K::UnknownCallback, "tourobj"},
    };
    for (const Bad& c : cases) {
        auto decoded = decodeTournamentCallback(c.name, c.args);
        // The decoding must have failed before error() is read; the path tells which case broke.
        ASSERT_FALSE(decoded.ok()) << c.path;
        EXPECT_EQ(decoded.error().kind, c.kind) << decoded.error().describe();
        EXPECT_EQ(decoded.error().path, c.path) << decoded.error().describe();
    }
}

}  // namespace
}  // namespace table::protocol
