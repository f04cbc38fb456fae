// The records and addresses with which the client connects to a table and to a tournament:
// the table connect record, the tournament connect record and its reconnect form, each an
// ordered record whose keys go out in the server's order (the RTMP client sends a top-level
// record of connect() as an ECMA array, keys in order), and the addresses of both. The
// access code `auth` is handed in from the settings; it is never written here.
#pragma once

#include <optional>
#include <string>

#include "platform/Value.h"

namespace table::protocol {

// What the table connect record is made from.
struct TableConnectInput {
    std::string type = "2";  // `userNcType`
    double version = 0;      // the client's `versionNumber`
    double roomId = 0;       // the table number
    std::string uname;
    bool premium = false;    // `isVip`
    std::string blockedUsers;  // the comma-separated names the player blocked
    std::string thumb;       // own picture file name
    double totalpoints = 0;  // `credits`: account points, tournament points in a tournament
    double userId = 0;       // `useru`
    std::string auth;        // the 4-character connect code, from the settings
    double cnr = 0;          // room, or the tournament on a tournament table
    double multiplu = 0;
    double goAgain = 0;      // 1 in the saved copy before every retry
    bool firstGame = true;
    std::string pass;        // the join's password, "" from every caller
    double stamp = 0;        // own trophy stamp, 0 for none
    std::optional<double> turnId;  // `tourId`, on tournament tables only
    double faceBookId = 0;   // the stored social-network id; 0 unless above 0
};

platform::Value tableConnectRecord(const TableConnectInput& in);
// The saved record of a join as every retry re-sends it: goAgain becomes 1, in place.
void markAsRetry(platform::Value& savedRecord);

// What the tournament connect records are made from.
struct TournamentConnectInput {
    std::string type = "2";
    double version = 0;      // the client's `versionNumber`
    double credits = 0;      // the tournament points
    double userId = 0;
    std::string auth;        // the same setting as the table's
    double tourNcIdent = 0;  // drawn once per run
    std::string uname;
    double turnId = 0;       // `tourId`
    platform::ValueArray players;  // the stored played-with list, empty when there is none
    bool newTable = false;   // a table change is under way
};

platform::Value tournamentConnectRecord(const TournamentConnectInput& in);
// Sent instead while a hand runs: no masa and no mobil, credits 0.
platform::Value tournamentReconnectRecord(const TournamentConnectInput& in);

// The transport pair of the addresses: the scheme "rtmp://" or "rtmpt://", and the port
// suffix, empty or ":80".
struct TransportPair {
    std::string scheme = "rtmp://";
    std::string portSuffix;
};

// scheme + host + suffix + "/holdemv2/c" + cnr + "m" + table; on a tournament table
// scheme + host + suffix + "/turneu_c1/c" + tourId + "m" + table.
std::string tableUrl(const TransportPair& transport, const std::string& host, double cnr, double table,
                     std::optional<double> tourId = std::nullopt);
// scheme + host + suffix + "/turneu/" + tourId.
std::string tournamentUrl(const TransportPair& transport, const std::string& host, double tourId);

}  // namespace table::protocol
