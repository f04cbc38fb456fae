// The door of the tournament connection: the typed records of the tournament server's
// callbacks on the tournament client object `tourobj` and the one function that checks a
// call and returns its record or the reason it was refused. A name that `tourobj` does not
// define is refused as UnknownCallback and logged once.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Value.h"
#include "table/protocol/ProtocolError.h"

namespace table::protocol {

// One entry of the players lists (traced only).
struct TournamentPlayer {
    std::string username;
    double puncte = 0;
};

// `tournamentSeatRecord`: join the named table.
struct TournamentSeatRecord {
    static constexpr std::string_view kCallback = "init";
    double masa = 0;      // the table to join
    double puncte = 0;    // own tournament points (traced only), 0 when absent
    std::vector<TournamentPlayer> players;
};

// `initMasa`: the players of the table (traced only).
struct InitMasa {
    static constexpr std::string_view kCallback = "initMasa";
    std::vector<TournamentPlayer> players;
};

struct Rebalance { static constexpr std::string_view kCallback = "rebalance"; };

// `anuntaOra`: the server's current hour.
struct AnuntaOra {
    static constexpr std::string_view kCallback = "anuntaOra";
    int hour = 0;  // 0 to 23
};

struct EndTurneu { static constexpr std::string_view kCallback = "endTurneu"; };
// The same as endTurneu.
struct Haiafara { static constexpr std::string_view kCallback = "haiafara"; };

using TournamentCallback = std::variant<TournamentSeatRecord, InitMasa, Rebalance, AnuntaOra, EndTurneu, Haiafara>;

// `args` as in decodeTableCallback.
Checked<TournamentCallback> decodeTournamentCallback(std::string_view name, const platform::Value& args);

std::span<const std::string_view> tournamentCallbackNames();
std::string_view callbackName(const TournamentCallback& callback);

}  // namespace table::protocol
