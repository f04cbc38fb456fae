#include "table/protocol/TournamentCallbacks.h"

#include <array>

#include "table/protocol/RecordReader.h"

namespace table::protocol {

using platform::Value;
using platform::ValueArray;

namespace {

constexpr Presence kOptional = Presence::Optional;

struct SeatFields {
    NumberField masa{"masa", kTableNumber};
    NumberField puncte{"puncte", kAnyNumber, kOptional};
    ListField players{"players", kMaxTournamentPlayers, kOptional};
};
constexpr SeatFields kSeat;

struct PlayerFields {
    TextField username{"username", kMaxNameBytes};
    NumberField puncte{"puncte", kAnyNumber, kOptional};
};
constexpr PlayerFields kPlayer;

Checked<TournamentPlayer> checkPlayer(const Value& value, const std::string& path) {
    RecordReader in(value, path);
    TournamentPlayer p;
    p.username = in.text(kPlayer.username);
    p.puncte = in.number(kPlayer.puncte);
    return in.finish(std::move(p));
}

Checked<TournamentCallback> decodeSeat(const ValueArray& args) {
    RecordReader in(argumentAt(args, 0), "tourobj.init");
    TournamentSeatRecord r;
    r.masa = in.number(kSeat.masa);
    r.puncte = in.number(kSeat.puncte);
    r.players = in.list<TournamentPlayer>(kSeat.players, checkPlayer);
    Checked<TournamentSeatRecord> checked = in.finish(std::move(r));
    if (!checked) return checked.error();
    return TournamentCallback(std::move(checked).value());
}

Checked<TournamentCallback> decodeInitMasa(const ValueArray& args) {
    InitMasa r;
    RecordReader in(argumentAt(args, 0), "initMasa");
    r.players = in.list<TournamentPlayer>(kSeat.players, checkPlayer);
    Checked<InitMasa> checked = in.finish(std::move(r));
    if (!checked) return checked.error();
    return TournamentCallback(std::move(checked).value());
}

Checked<TournamentCallback> decodeAnuntaOra(const ValueArray& args) {
    const Value& hour = argumentAt(args, 0);
    if (hour.isNone()) return ProtocolError{ProtocolErrorKind::MissingField, "anuntaOra.args[0]", ""};
    Checked<double> h = checkNumber(hour, kHour, NumberForm::Number, "anuntaOra.args[0]");
    if (!h) return h.error();
    return TournamentCallback(AnuntaOra{static_cast<int>(h.value())});
}

template <typename Record>
Checked<TournamentCallback> noArguments(const ValueArray&) {
    return TournamentCallback(Record{});
}

struct CallbackEntry {
    std::string_view name;
    Checked<TournamentCallback> (*decode)(const ValueArray&);
};

constexpr std::array kCallbacks{
    CallbackEntry{TournamentSeatRecord::kCallback, decodeSeat},
    CallbackEntry{InitMasa::kCallback, decodeInitMasa},
    CallbackEntry{Rebalance::kCallback, noArguments<Rebalance>},
    CallbackEntry{AnuntaOra::kCallback, decodeAnuntaOra},
    CallbackEntry{EndTurneu::kCallback, noArguments<EndTurneu>},
    CallbackEntry{Haiafara::kCallback, noArguments<Haiafara>},
};

constexpr std::array<std::string_view, kCallbacks.size()> kCallbackNames = [] {
    std::array<std::string_view, kCallbacks.size()> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = kCallbacks[i].name;
    return names;
}();

}  // namespace

Checked<TournamentCallback> decodeTournamentCallback(std::string_view name, const Value& args) {
    ValueArray single;
    const ValueArray& list = argumentList(args, single);
    for (const CallbackEntry& e : kCallbacks)
        if (e.name == name) return e.decode(list);
    reportUnknownCallback("tourobj", name);
    return ProtocolError{ProtocolErrorKind::UnknownCallback, "tourobj", "no such callback"};
}

std::span<const std::string_view> tournamentCallbackNames() { return kCallbackNames; }

std::string_view callbackName(const TournamentCallback& callback) {
    return std::visit([](const auto& record) { return std::decay_t<decltype(record)>::kCallback; }, callback);
}

}  // namespace table::protocol
