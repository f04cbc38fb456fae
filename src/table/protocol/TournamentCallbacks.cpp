/*
 * Looks a callback name up in one constexpr table and hands the argument list to the decoder found
 * there. The record decoders read their fields through a RecordReader, and finish then gives the
 * record or the error. A new callback needs a record type in the variant and an entry in
 * kCallbacks, from which the name list is derived too.
 */
#include "table/protocol/TournamentCallbacks.h"

#include <array>

#include "table/protocol/CallbackTable.h"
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

Checked<TournamentSeatRecord> decodeSeat(const ValueArray& args) {
    // The path carries the object's name because the table connection has a callback called init
    // as well.
    RecordReader in(argumentAt(args, 0), "tourobj.init");
    TournamentSeatRecord r;
    r.masa = in.number(kSeat.masa);
    r.puncte = in.number(kSeat.puncte);
    r.players = in.list<TournamentPlayer>(kSeat.players, checkPlayer);
    return in.finish(std::move(r));
}

Checked<InitMasa> decodeInitMasa(const ValueArray& args) {
    InitMasa r;
    RecordReader in(argumentAt(args, 0), "initMasa");
    // Borrows the seat record's list rule, so a change to its size limit or presence affects both
    // callbacks.
    r.players = in.list<TournamentPlayer>(kSeat.players, checkPlayer);
    return in.finish(std::move(r));
}

Checked<AnuntaOra> decodeAnuntaOra(const ValueArray& args) {
    const Value& hour = argumentAt(args, 0);
    // An absent hour is told apart from a bad one: it is refused as MissingField before the range
    // check sees it.
    if (hour.isNone()) return ProtocolError{ProtocolErrorKind::MissingField, "anuntaOra.args[0]", ""};
    Checked<double> h = checkNumber(hour, kHour, NumberForm::Number, "anuntaOra.args[0]");
    if (!h) return h.error();
    return AnuntaOra{static_cast<int>(h.value())};
}

using Entry = CallbackEntry<TournamentCallback>;

constexpr std::array kCallbacks{
    decodedBy<TournamentCallback, TournamentSeatRecord, decodeSeat>(),
    decodedBy<TournamentCallback, InitMasa, decodeInitMasa>(),
    withoutArguments<TournamentCallback, Rebalance>(),
    decodedBy<TournamentCallback, AnuntaOra, decodeAnuntaOra>(),
    withoutArguments<TournamentCallback, EndTurneu>(),
    withoutArguments<TournamentCallback, Haiafara>(),
};

constexpr auto kCallbackNames = namesOf(kCallbacks);

}  // namespace

Checked<TournamentCallback> decodeTournamentCallback(std::string_view name, const Value& args) {
    // Backs the list when args is a single value; it is declared here because list may refer to it
    // until decode returns.
    ValueArray single;
    const ValueArray& list = argumentList(args, single);
    if (const Entry* callback = findCallback(kCallbacks, name)) return callback->decode(list);
    reportUnknownCallback("tourobj", name);
    return ProtocolError{ProtocolErrorKind::UnknownCallback, "tourobj", "no such callback"};
}

std::span<const std::string_view> tournamentCallbackNames() { return kCallbackNames; }

// Works for every alternative alike; a record added to the variant without kCallback fails to
// compile here.
std::string_view callbackName(const TournamentCallback& callback) {
    return std::visit([](const auto& record) { return std::decay_t<decltype(record)>::kCallback; }, callback);
}

}  // namespace table::protocol
