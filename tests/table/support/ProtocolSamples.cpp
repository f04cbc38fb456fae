/*
 * Builds fixed records and call lists for the protocol tests, and renders a Value as text when an
 * expectation fails. The small builders each return one newly made record, and goodTableCalls
 * wraps them as argument lists, so editing a builder also changes the call that carries it. The
 * reStart record is laid over the startJoc one in the same way. Lookup by name goes through the
 * table list, built again on each request, so no function here keeps state between calls.
 */
#include "table/support/ProtocolSamples.h"

namespace platform {

// Lives in the namespace of Value because GoogleTest finds PrintTo by argument-dependent lookup.
// It calls itself for nested items. Strings are quoted, so the text "7" and the number 7 look
// different in a failure message.
void PrintTo(const Value& value, std::ostream* out) {
    switch (value.type()) {
        case Value::Type::String: *out << '"' << value.stringRef() << '"'; return;
        case Value::Type::Array: {
            *out << '[';
            // Empty for the first item and a comma afterwards: two strings print as ["a", "b"],
            // and an empty array as [].
            const char* sep = "";
            for (const Value& item : value.arrayRef()) {
                *out << sep;
                PrintTo(item, out);
                sep = ", ";
            }
            *out << ']';
            return;
        }
        case Value::Type::Object: {
            *out << '{';
            const char* sep = "";
            for (const auto& [key, item] : value.objectRef()) {
                *out << sep << key << ": ";
                PrintTo(item, out);
                sep = ", ";
            }
            *out << '}';
            return;
        }
        default: *out << value.toText();
    }
}

}  // namespace platform

namespace table::protocol::samples {

Value tableState() {
    return Value::object({
        {"multiplu", 10},     {"gameStatus", false}, {"minCRED", 200},  {"maxCRED", 2000},
        {"exCredits", 0},     {"smallBLIND", 5},     {"bigBLIND", 10},  {"startit", 0},
        {"startTime", 1700000000}, {"uid", 7},       {"regula", false}, {"min40", false},
        {"min80", false},     {"inJoc", 0},          {"cards", Value::array()}, {"flop", Value::array()},
    });
}

// The four ids differ (dealer 3, small blind 4, big blind 5, turn 7), so a reader that mixes up
// two fields gives a visibly wrong value. The two blind pots equal the blinds, 5 and 10.
Value handStart() {
    return Value::object({
        {"smallBLIND", 5}, {"bigBLIND", 10}, {"smallBLINDPot", 5}, {"bigBLINDPot", 10}, {"moveTime", 20},
        {"carti", Value::array({card(14, 1), card(10, 3)})},
        {"dealerId", 3}, {"turnId", 7}, {"bigBlindId", 5}, {"smallBlindId", 4},
    });
}

Value restart() {
    Value r = Value::object({{"gameStatus", true}, {"startTime", 1700000000}, {"uid", 7}, {"regula", false}});
    // Held in a local because the loop below walks what objectRef() gives from it; a temporary in
    // the loop header could be gone before the first pass. None of its keys occurs in r yet, so
    // the copying adds fields and overwrites none.
    Value start = handStart();
    for (const auto& [key, value] : start.objectRef()) r.set(key, value);
    r.set("puncteLaMasa", 640);
    return r;
}

Value turn() {
    return Value::object({{"lastPlayerPot", 40}, {"turnId", 7}, {"toCallValue", 30}, {"moveTime", 20}, {"act", "RAISE"}});
}

// The turn key is spelled turnid here but turnId in handStart() and turn(). Keys are matched by
// their text, so making the spelling uniform would change what the tests feed in.
Value bettingRound() {
    return Value::object({
        {"potBet", 120}, {"moveTime", 20}, {"turnid", 4}, {"lastAction", "CALL"}, {"lastActionPot", 40},
        {"flop", Value::array({card(2, 4), card(13, 2), card(7, 1)})},
    });
}

// Winners are listed as numbers, while the three maps use the same ids as string keys, so a winner
// has to be changed in all four places. The shares add up to the pot: 800 + 400 = 1200, with
// comision not taken out of them.
Value showdown() {
    return Value::object({
        {"potBet", 1200},
        {"winners", Value::array({7, 4})},
        {"showCardsAtEnd", 1},
        {"winPots", Value::object({{"7", 800}, {"4", 400}})},
        {"winHands", Value::object({{"7", "2 pair A/10 with K kicker"}, {"4", "one pair 9 with A kicker"}})},
        {"winCards", Value::object({{"7", Value::array({card(14, 1), card(10, 3)})},
                                    {"4", Value::array({card(9, 2), card(9, 4)})}})},
        {"comision", 15},
    });
}

Value seatSlot() {
    return Value::object({
        {"name", "ana"}, {"loc", 5}, {"credits", 1500}, {"totalpoints", 123456}, {"jackpot", 250000},
        {"stamp", 3}, {"nrjocuri", 812}, {"biggestwin", 40000}, {"ready", 1}, {"inJoc", 0},
        {"user_id", 9001}, {"idu", 12}, {"thumb", "ana.jpg"}, {"faceBookId", 0},
    });
}

std::vector<Call> goodTableCalls() {
    // Wraps a single argument as a list of one. Passing a record bare would put it where the
    // argument list belongs. Calls without arguments use an empty array instead, and sendCards
    // ends up as a list within a list because its one argument is itself an array.
    auto one = [](Value v) { return Value::array({std::move(v)}); };
    return {
        {"init", one(tableState())},
        {"reStart", one(restart())},
        {"prepareStartV2", one(Value::object({{"thetime", 5}}))},
        {"cancelStart", Value::array()},
        {"jocStarted", Value::array()},
        {"startJoc", one(handStart())},
        {"changeTurn", one(turn())},
        {"changeEtapa", one(bettingRound())},
        {"showWinner", one(showdown())},
        {"trownOut", Value::array()},
        {"aruncaAfara", Value::array()},
        {"notReadyOut", Value::array()},
        {"addChips", one(Value::object({{"totalpoints", 9000}, {"chips", 1000}}))},
        {"sendTXT", one(Value::object({{"username", "ana"}, {"txt", "nice hand :)"}, {"uid", 4}}))},
        {"bombUser", one(Value::object({{"who", 9001}, {"from", 9002}, {"tip", "bow"}}))},
        {"jackPotWin", one(Value::object({{"ids", Value::array({7, 4})}, {"names", Value::array({"me", "ana"})},
                                          {"winValue", 50000}, {"players", 2}}))},
        {"sendCards", one(Value::array({card("K", 2), card("10", 4), 4, "ana"}))},
        {"infoLoc", one(Value::object({{"username", "ana"}, {"loc", 5}}))},
        {"discon", Value::array({"ana"})},
        {"updateCredits", one(Value::object({{"cr", 77}, {"explained", "daily bonus"}}))},
        {"pingReceived", Value::array()},
    };
}

// Returns a copy of the arguments of the first match, so the result outlives the temporary list it
// was found in.
Value goodTableArgs(const std::string& name) {
    for (const Call& call : goodTableCalls())
        if (call.name == name) return call.args;
    // An unknown or misspelled name raises no error here; the caller gets a default Value instead
    // of an argument list.
    return Value();
}

// Both lists contain an init with different arguments, so a name identifies a call only within its
// own list; goodTableArgs("init") gives the table's.
std::vector<Call> goodTournamentCalls() {
    Value players = Value::array({Value::object({{"username", "me"}, {"puncte", 3000}}),
                                  Value::object({{"username", "ana"}, {"puncte", 2500}})});
    return {
        {"init", Value::array({Value::object({{"puncte", 3000}, {"masa", 4}, {"players", players}})})},
        {"initMasa", Value::array({Value::object({{"players", players}})})},
        {"rebalance", Value::array({1})},
        {"anuntaOra", Value::array({21})},
        {"endTurneu", Value::array()},
        {"haiafara", Value::array()},
    };
}

}  // namespace table::protocol::samples
