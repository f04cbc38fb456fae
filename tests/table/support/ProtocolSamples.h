// Records as a correct table or tournament server sends them, for the protocol tests, and a
// printer that lets failed expectations show Values.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Value.h"

namespace platform {
void PrintTo(const Value& value, std::ostream* out);
}

namespace table::protocol::samples {

using platform::Value;

inline Value card(Value nr, Value cl) { return Value::object({{"nr", std::move(nr)}, {"cl", std::move(cl)}}); }

Value tableState();   // init, watching: no running hand
Value handStart();    // startJoc
Value restart();      // reStart
Value turn();         // changeTurn
Value bettingRound(); // changeEtapa with the flop
Value showdown();     // showWinner with showCardsAtEnd 1
Value seatSlot();     // one slot of `users`

// A call as it arrives: its name and its argument list.
struct Call {
    std::string name;
    Value args;
};

// One good call for every table callback with an effect, in the order of tableCallbackNames().
std::vector<Call> goodTableCalls();
// The arguments of the good call of that name.
Value goodTableArgs(const std::string& name);
// One good call for every tournament callback.
std::vector<Call> goodTournamentCalls();

}  // namespace table::protocol::samples
