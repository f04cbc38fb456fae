// The table connection against the scripted RTMP server: the join's connect record goes out
// as an ordered array with the access code of the settings, the server's calls and the seat
// sync reach the table's listeners through the door, the keep-alive goes out and its answer
// comes back, and moving to another table makes no reconnection of the table left.
#include "table/connection/TableConnection.h"

#include <gtest/gtest.h>

#include "platform/rtmp/RtmpCommand.h"
#include "platform/support/RtmpScriptedPeer.h"
#include "table/support/TablePlayFixture.h"

namespace {

using platform::Value;
using namespace rtmp_test;
using namespace tabletest;

// Runs the real table connection over a socket to a scripted server, so that encoding, decoding
// and subscriptions are exercised and not only the status logic. A test joins with gotoTable,
// polls until the peer has seen the expected message, lets the peer answer, and polls again until
// the recorders show the effect. Timers follow the test clock while traffic needs polling, so a
// step that depends on both moves the clock first and then drives the connection.
class TableOnTheWire : public apptest::AppFixture {
protected:
    // The access code is stored in the constructor, which runs before SetUp calls start(); the
    // join record later carries it as auth.
    TableOnTheWire() { settings.set("tableAuthCode", "k3y9"); }
    void SetUp() override {
        start();
        dropLoadingOverlay();
        advanceTimers(10000);
        platform::RtmpEnvironment env = apptest::rtmpOn(clock);
        // The table's address names no port, so it means 1935, RTMP's default. Mapping that to the
        // peer's own port lets the address stay as the client builds it.
        env.ports.set(1935, peer.port());
        mnc = std::make_shared<table::TableConnection>(env, runtime.timers(), scene());
        tournc = std::make_shared<table::TournamentConnection>(env, runtime.timers(), scene());
        scene().connections.mnc = mnc;
        scene().connections.tournc = tournc;
        fanout.add(events);
        // Each connection is wired to the other, so both must exist before either call.
        mnc->wire(screens, lobby, fanout, *tournc);
        tournc->wire(*mnc, screens, lobby);
        scene().switches.rtmpHost = "127.0.0.1";
        scene().identity.username = "ana";
        scene().identity.useru = 501;
    }
    // Gives the result of driveUntil, so a caller asserts it before reading what the peer or the
    // recorders hold.
    bool drive(const std::function<bool()>& done) { return driveUntil([&] { mnc->poll(); }, peer, done); }
    // A while of traffic, for what must not happen.
    void settle() { driveUntil([&] { mnc->poll(); }, peer, [] { return false; }, 400); }
    bool seen(const std::string& name) {
        return std::find(events.names.begin(), events.names.end(), name) != events.names.end();
    }
    bool subscribed(const std::string& so) {
        // Type 19 is RTMP's AMF0 shared object message. The name is searched for anywhere in the
        // payload, so a name contained in a longer one would match too.
        for (const auto& m : peer.messages())
            if (m.type == 19 && m.payload.find(so) != std::string::npos) return true;
        return false;
    }

    RtmpScriptedPeer peer;
    RecordingScreens screens;
    RecordingLobby lobby;
    RecordingEvents events;
    table::TableEventFanout fanout;
    std::shared_ptr<table::TableConnection> mnc;
    std::shared_ptr<table::TournamentConnection> tournc;
};

TEST_F(TableOnTheWire, TheJoinReachesTheTableAndItsCallsComeBackThroughTheDoor) {
    scene().table.cnr = 2;
    scene().navigation.NEXT_STEP = "lamasa";
    mnc->gotoTable(15, "", true);
    ASSERT_TRUE(drive([&] { return peer.findCommand("connect") != nullptr; }));
    auto connect = platform::decodeRtmpCommand(peer.findCommand("connect")->payload);
    ASSERT_TRUE(connect);
    // The app is the path of the address without the host; cnr 2 and table 15 give c2m15.
    EXPECT_EQ(connect.value().commandObject.text("app"), "holdemv2/c2m15");
    const Value& record = connect.value().args.at(0);
    std::vector<std::string> keys;
    for (const auto& [key, value] : record.objectRef()) keys.push_back(key);
    // Keys are compared in the order they were sent, so a record that sorted them or left one out
    // fails even if its values are right.
    EXPECT_EQ(keys, (std::vector<std::string>{"type",      "mobil",       "version",   "roomId",   "uname",
                                              "regula",    "min40",       "min80",     "premium",  "mouth",
                                              "blocked_users", "thumb",  "credits",   "totalpoints", "user_id",
                                              "auth",      "cnr",         "multiplu",  "goAgain",  "firstGame",
                                              "pass",      "stamp",       "connectStatus", "faceBookId"}));
    EXPECT_EQ(record.text("auth"), "k3y9");

    peer.send(connectSuccess());
    ASSERT_TRUE(drive([&] { return mnc->connected(); }));
    EXPECT_TRUE(screens.visible);
    // The subscriptions follow the accepted connect. The seat sync is sent only after they have
    // been seen, since it answers the one for users.
    ASSERT_TRUE(drive([&] { return subscribed("users") && subscribed("jackPotSO"); }));

    peer.send(command("init", 0, amfNull(),
                      amfObject({{"multiplu", amfNumber(10)}, {"gameStatus", amfBool(false)}, {"minCRED", amfNumber(100)},
                                 {"maxCRED", amfNumber(2000)}, {"smallBLIND", amfNumber(5)},
                                 {"bigBLIND", amfNumber(10)}, {"uid", amfNumber(33)}})));
    ASSERT_TRUE(drive([&] { return seen("init"); }));
    // One message with two events: the first accepts the subscription, the second changes slot s0.
    // Together they count as a single sync.
    peer.send(soMessage("users", 1,
                        soEvent(11, "") + soEvent(4, utf8("s0") + amfObject({{"name", amfString("ana")},
                                                                            {"loc", amfNumber(4)}}))));
    ASSERT_TRUE(drive([&] { return events.usersSyncs == 1; }));

    scene().table.betting.uid = 33;
    advanceTimers(table::TableConnection::kPingMs);
    ASSERT_TRUE(drive([&] { return peer.findCommand("pingFromClient") != nullptr; }));
    peer.send(command("pingReceived", 0, amfNull()));
    ASSERT_TRUE(drive([&] { return seen("pingReceived"); }));
    // The time is counted from the answer, one millisecond short of the limit. The polling
    // afterwards lets a wrong drop become visible before the check.
    advanceTimers(table::TableConnection::kPingWatchdogMs - 1);
    settle();
    EXPECT_TRUE(mnc->connected()) << "the answer pushed the watchdog back";
}

TEST_F(TableOnTheWire, MovingToAnotherTableMakesNoReconnectionOfTheOneLeft) {
    scene().table.cnr = 2;
    scene().navigation.NEXT_STEP = "lamasa";
    mnc->gotoTable(15, "", true);
    ASSERT_TRUE(drive([&] { return peer.findCommand("connect") != nullptr; }));
    peer.send(connectSuccess());
    ASSERT_TRUE(drive([&] { return mnc->connected(); }));

    // Leaves table 15 while it is still connected, so its connection ends as part of the move.
    // That end must not be taken for a drop, which would start retries against the new join.
    mnc->gotoTable(16, "", true);
    settle();
    EXPECT_EQ(mnc->uri(), "rtmp://127.0.0.1/holdemv2/c2m16");
    // The peer gives the second connect no success, so the connection stays at this stage.
    EXPECT_EQ(mnc->state(), app::RtmpConnection::State::Connecting);
    EXPECT_FALSE(mnc->hideJocArmed()) << "the reconnect policy never ran";
    EXPECT_EQ(scene().table.tryingtoreconect, 0);
    // A retry would have put 1 here; 0 shows that table 16 was joined afresh.
    EXPECT_EQ(mnc->credentialsSaved()["goAgain"], Value(0));
}

}  // namespace
