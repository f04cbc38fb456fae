/*
 * Builds the records that open a table or tournament connection, and the addresses to connect to.
 * Each builder copies its input struct into a fresh record and adds fixed values for some keys.
 * The order of the append calls is the order of the keys on the wire, so moving a line changes
 * what is sent.
 */
#include "table/protocol/ConnectRecords.h"

#include <cmath>

namespace table::protocol {

using platform::Value;
using platform::ValueObject;

Value tableConnectRecord(const TableConnectInput& in) {
    // NaN, an infinity, zero and a negative id all go out as 0; the finite test is needed because
    // infinity would pass the test for above 0.
    double faceBookId = std::isfinite(in.faceBookId) && in.faceBookId > 0 ? in.faceBookId : 0;
    ValueObject r;
    r.append("type", in.type);
    r.append("mobil", 1);
    r.append("version", in.version);
    r.append("roomId", in.roomId);
    r.append("uname", in.uname);
    r.append("regula", 0);
    r.append("min40", 0);
    r.append("min80", 0);
    r.append("premium", in.premium);
    r.append("mouth", false);
    r.append("blocked_users", in.blockedUsers);
    r.append("thumb", in.thumb);
    r.append("credits", 0);
    r.append("totalpoints", in.totalpoints);
    r.append("user_id", in.userId);
    r.append("auth", in.auth);
    r.append("cnr", in.cnr);
    r.append("multiplu", in.multiplu);
    r.append("goAgain", in.goAgain);
    r.append("firstGame", in.firstGame);
    r.append("pass", in.pass);
    r.append("stamp", in.stamp);
    // Without a tournament the key is left out altogether, not sent as null, and connectStatus
    // then follows stamp directly.
    if (in.turnId) r.append("turnId", *in.turnId);
    r.append("connectStatus", 1);
    r.append("faceBookId", faceBookId);
    return Value(std::move(r));
}

// Only this key changes, so the retry repeats the values of the first attempt, such as stamp and
// pass.
void markAsRetry(Value& savedRecord) { savedRecord.set("goAgain", 1); }

Value tournamentConnectRecord(const TournamentConnectInput& in) {
    ValueObject r;
    r.append("type", in.type);
    r.append("masa", 2);
    r.append("credits", in.credits);
    r.append("user_id", in.userId);
    r.append("auth", in.auth);
    r.append("mobil", 1);
    r.append("version", in.version);
    r.append("tourNcIdent", in.tourNcIdent);
    r.append("uname", in.uname);
    r.append("turnId", in.turnId);
    r.append("players", Value(in.players));
    r.append("newTable", in.newTable);
    return Value(std::move(r));
}

// Takes the same input as tournamentConnectRecord but keeps its own key order, with turnId last,
// and does not read in.credits.
Value tournamentReconnectRecord(const TournamentConnectInput& in) {
    ValueObject r;
    r.append("type", in.type);
    r.append("version", in.version);
    r.append("credits", 0);
    r.append("user_id", in.userId);
    r.append("tourNcIdent", in.tourNcIdent);
    r.append("auth", in.auth);
    r.append("uname", in.uname);
    r.append("newTable", in.newTable);
    r.append("players", Value(in.players));
    r.append("turnId", in.turnId);
    return Value(std::move(r));
}

namespace {

std::string base(const TransportPair& transport, const std::string& host) {
    return transport.scheme + host + transport.portSuffix;
}

}  // namespace

std::string tableUrl(const TransportPair& transport, const std::string& host, double cnr, double table,
                     std::optional<double> tourId) {
    using platform::numberToText;
    // A tourId takes the place of cnr, which is then not read: tourId 7 with table 3 ends in
    // "/turneu_c1/c7m3", while cnr 2 without a tourId ends in "/holdemv2/c2m3".
    if (tourId) return base(transport, host) + "/turneu_c1/c" + numberToText(*tourId) + "m" + numberToText(table);
    return base(transport, host) + "/holdemv2/c" + numberToText(cnr) + "m" + numberToText(table);
}

std::string tournamentUrl(const TransportPair& transport, const std::string& host, double tourId) {
    return base(transport, host) + "/turneu/" + platform::numberToText(tourId);
}

}  // namespace table::protocol
