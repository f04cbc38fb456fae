// The connect records of the table and the tournament, keys in the server's order, and their
// addresses.
#include <gtest/gtest.h>

#include "table/support/ProtocolSamples.h"
#include "table/protocol/ConnectRecords.h"

namespace table::protocol {
namespace {

using platform::Value;

// The common input of the table tests. Fields not set here keep their defaults, so the expected
// record below also pins those defaults, such as an empty pass and mouth false.
TableConnectInput tableInput() {
    TableConnectInput in;
    in.version = 144;
    in.roomId = 15;
    in.uname = "me";
    in.premium = true;
    in.blockedUsers = "bob,eve";
    in.thumb = "default.jpg";
    in.totalpoints = 25000;
    in.userId = 9001;
    in.auth = "code-from-settings";
    in.cnr = 2;
    in.multiplu = 10;
    in.stamp = 3;
    in.faceBookId = 1234;
    return in;
}

TEST(ConnectRecords, TheTableRecordKeysInOrder) {
    // The input sets totalpoints but no credits, and the record carries both: 25000 under
    // totalpoints and 0 under credits.
    Value expected = Value::object({
        {"type", "2"}, {"mobil", 1}, {"version", 144}, {"roomId", 15}, {"uname", "me"}, {"regula", 0},
        {"min40", 0}, {"min80", 0}, {"premium", true}, {"mouth", false}, {"blocked_users", "bob,eve"},
        {"thumb", "default.jpg"}, {"credits", 0}, {"totalpoints", 25000}, {"user_id", 9001},
        {"auth", "code-from-settings"}, {"cnr", 2}, {"multiplu", 10}, {"goAgain", 0}, {"firstGame", true},
        {"pass", ""}, {"stamp", 3}, {"connectStatus", 1}, {"faceBookId", 1234},
    });
    Value record = tableConnectRecord(tableInput());
    EXPECT_EQ(record, expected);

    // Changes the record already built, so a second try sends the same data with only goAgain
    // going from 0 to 1.
    markAsRetry(record);
    expected.set("goAgain", 1);
    EXPECT_EQ(record, expected) << "the retry changes goAgain in its place";

    // Setting turnId is what adds the key: the plain record has 24 keys with stamp at index 21, so
    // this one has 25 with turnId at index 22.
    TableConnectInput tour = tableInput();
    tour.turnId = 31;
    tour.faceBookId = -5;
    Value onTour = tableConnectRecord(tour);
    const auto& entries = onTour.objectRef().entries();
    // Must stop the test on a short record, since index 22 is read next.
    ASSERT_EQ(entries.size(), 25u);
    EXPECT_EQ(entries[22].first, "turnId") << "after stamp, before connectStatus";
    EXPECT_EQ(entries[22].second, Value(31));
    EXPECT_EQ(onTour["faceBookId"], Value(0)) << "an id not above 0 is sent as 0";
}

TEST(ConnectRecords, TheTournamentRecordAndItsReconnectForm) {
    TournamentConnectInput in;
    in.version = 144;
    in.credits = 3000;
    in.userId = 9001;
    in.auth = "code-from-settings";
    in.tourNcIdent = 4242;
    in.uname = "me";
    in.turnId = 31;
    in.players = {"ana", "bob"};
    in.newTable = true;
    EXPECT_EQ(tournamentConnectRecord(in),
              Value::object({{"type", "2"}, {"masa", 2}, {"credits", 3000}, {"user_id", 9001},
                             {"auth", "code-from-settings"}, {"mobil", 1}, {"version", 144}, {"tourNcIdent", 4242},
                             {"uname", "me"}, {"turnId", 31}, {"players", Value::array({"ana", "bob"})},
                             {"newTable", true}}));
    // The same input gives a different record on reconnecting: masa and mobil are left out,
    // credits is 0 although the input holds 3000, and players comes before turnId.
    EXPECT_EQ(tournamentReconnectRecord(in),
              Value::object({{"type", "2"}, {"version", 144}, {"credits", 0}, {"user_id", 9001}, {"tourNcIdent", 4242},
                             {"auth", "code-from-settings"}, {"uname", "me"}, {"newTable", true},
                             {"players", Value::array({"ana", "bob"})}, {"turnId", 31}}));
    in.players.clear();
    EXPECT_EQ(tournamentConnectRecord(in)["players"], Value::array()) << "an empty list, never absent";
}

TEST(ConnectRecords, Addresses) {
    TransportPair plain;
    // The pair holds what goes before and after the host: the scheme and the port. The default
    // pair adds no port.
    TransportPair tunnel{"rtmpt://", ":80"};
    EXPECT_EQ(tableUrl(plain, "game.test", 2, 15), "rtmp://game.test/holdemv2/c2m15");
    // The fifth argument, a tournament id, changes the path from holdemv2 to turneu_c1. The last
    // part keeps its form, c and m each followed by a number, as c2m15 is made from 2 and 15.
    EXPECT_EQ(tableUrl(tunnel, "game.test", 31, 4, 31), "rtmpt://game.test:80/turneu_c1/c31m4");
    EXPECT_EQ(tournamentUrl(tunnel, "game.test", 31), "rtmpt://game.test:80/turneu/31");
}

}  // namespace
}  // namespace table::protocol
