// Records checked per second at the table protocol's door: a full `users` pass of nine seat
// slots (run at every seat sync) and the heaviest hand callback, a showdown result with two
// winners.
#include <benchmark/benchmark.h>

#include "table/protocol/SharedSlots.h"
#include "table/protocol/TableCallbacks.h"

using platform::Value;
using namespace table::protocol;

namespace {

// Times two decoders, each on one input built once before its loop: users() feeds decodeSeatSlots
// and showdown() feeds decodeTableCallback. The results go only to DoNotOptimize and are not
// checked, so the sample records have to stay acceptable for the figures to mean accepted records.
Value card(int nr, int cl) { return Value::object({{"nr", nr}, {"cl", cl}}); }

platform::ValueObject users() {
    platform::ValueObject slots;
    for (int i = 0; i < 9; ++i)
        slots.append("p" + std::to_string(i),
                     Value::object({{"name", "player" + std::to_string(i)}, {"loc", i}, {"credits", 15000 + i},
                                    {"totalpoints", 1234567}, {"jackpot", 250000}, {"stamp", 3}, {"nrjocuri", 812},
                                    {"biggestwin", 99000}, {"ready", 1}, {"inJoc", 1}, {"user_id", 100000 + i},
                                    {"idu", i}, {"thumb", "p" + std::to_string(i) + ".jpg"}, {"faceBookId", 0}}));
    return slots;
}

Value showdown() {
    // The pots of 800 and 400 add up to potBet 1200, and winPots, winHands and winCards are keyed
    // by the same ids, 7 and 4, that winners lists.
    Value record = Value::object({
        {"potBet", 1200}, {"winners", Value::array({7, 4})}, {"showCardsAtEnd", 1},
        {"winPots", Value::object({{"7", 800}, {"4", 400}})},
        {"winHands", Value::object({{"7", "2 pair A/10 with K kicker"}, {"4", "one pair 9 with A kicker"}})},
        {"winCards", Value::object({{"7", Value::array({card(14, 1), card(10, 3)})}, {"4", Value::array({card(9, 2), card(9, 4)})}})},
        {"comision", 15},
    });
    // The decoder takes a callback's argument list, so the record goes in as its single element.
    return Value::array({record});
}

void BM_SeatSlotsPass(benchmark::State& state) {
    platform::ValueObject slots = users();
    for (auto _ : state) benchmark::DoNotOptimize(decodeSeatSlots(slots));
    // One item is one pass over all nine slots, so the rate per slot is nine times the reported
    // one.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SeatSlotsPass);

void BM_ShowdownResult(benchmark::State& state) {
    Value args = showdown();
    for (auto _ : state) benchmark::DoNotOptimize(decodeTableCallback("showWinner", args));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShowdownResult);

}  // namespace
