// One RTMP connection against the scripted server: the five states it shows, the retry timer
// its owner arms when it drops, the owner's close that ends retrying, and the shared objects
// it subscribes once it is up.
#include "app/connection/RtmpConnection.h"

#include <gtest/gtest.h>

#include "app/support/AppFixture.h"
#include "platform/support/RtmpScriptedPeer.h"

namespace {

using app::RtmpConnection;
using platform::Value;
using State = RtmpConnection::State;
using namespace rtmp_test;

// A connection whose owner tries again after `retryMs` when it drops (0: never).
struct Retrying : RtmpConnection {
    // The connection gets its time from the same manual clock as the timer queue, so a test moves
    // both with one step.
    Retrying(platform::Clock& clock, platform::TimerQueue& timers)
        : RtmpConnection("test", apptest::rtmpOn(clock), timers) {}
    void onUp() override { ++ups; }
    void onDown(const Value& info) override {
        downs.push_back(info.text("code"));
        // The retry has to be asked for inside this callback, since a connection that drops
        // without one ends as Closed. With 0 nothing is armed.
        if (retryMs) retryIn(retryMs);
    }
    int retryMs = 0;
    int ups = 0;
    std::vector<std::string> downs;
};

struct Connection : ::testing::Test {
    // Keeps polling the connection and serving the peer in turn until the condition holds. Both
    // sides have to move, or the handshake would stall.
    bool drive(const std::function<bool()>& done) {
        return driveUntil([&] { nc.poll(); }, peer, done);
    }
    // The answer may go out only after the peer has seen the connect command, hence the wait
    // between the two. A failed assertion here leaves just this helper, not the calling test.
    void connectUp() {
        ASSERT_TRUE(nc.connect(peer.url("/holdemv2/c2m15"), {Value::object({{"type", "2"}})}));
        EXPECT_EQ(nc.state(), State::Connecting);
        ASSERT_TRUE(drive([&] { return peer.findCommand("connect") != nullptr; }));
        peer.send(connectSuccess());
        ASSERT_TRUE(drive([&] { return nc.connected(); }));
    }
    void advance(std::int64_t ms) {
        clock.advance(ms);
        timers.runDue();
    }

    // Each member is built from those above it and destroyed before them, so the connection goes
    // away while its clock and timers still exist.
    platform::ManualClock clock{0};
    platform::TimerQueue timers{clock};
    RtmpScriptedPeer peer;
    Retrying nc{clock, timers};
};

TEST_F(Connection, ADropArmsTheRetryAndItsTimerConnectsAgain) {
    EXPECT_EQ(nc.state(), State::Idle);
    nc.retryMs = 3000;
    connectUp();
    EXPECT_EQ(nc.state(), State::Up);
    EXPECT_EQ(nc.ups, 1);
    peer.dropClient();
    ASSERT_TRUE(drive([&] { return !nc.downs.empty(); }));
    EXPECT_EQ(nc.downs, std::vector<std::string>{"NetConnection.Connect.Closed"});
    EXPECT_EQ(nc.state(), State::Reconnecting);
    EXPECT_TRUE(nc.retryArmed());
    EXPECT_FALSE(nc.call("gataFunc", std::nullopt, {1})) << "nothing is sent while it is down";
    // The retry is armed for 3000 ms: at 2999 the state is unchanged, and one more millisecond
    // starts the connect. No new address is given, so the old one must have been kept.
    advance(2999);
    EXPECT_EQ(nc.state(), State::Reconnecting);
    advance(1);
    EXPECT_EQ(nc.state(), State::Connecting) << "the same address again";
    EXPECT_EQ(nc.uri(), peer.url("/holdemv2/c2m15"));
}

TEST_F(Connection, TheOwnersCloseEndsRetryingAndItsOwnEndIsNoNews) {
    nc.retryMs = 3000;
    connectUp();
    nc.close();
    EXPECT_EQ(nc.state(), State::Closed);
    // The condition is never true, so this runs to its limit of 200 and gives a late end of the
    // connection the chance to be reported. The owner closed it, so no drop may arrive and no
    // retry may be armed.
    driveUntil([&] { nc.poll(); }, peer, [] { return false; }, 200);
    EXPECT_TRUE(nc.downs.empty());
    EXPECT_FALSE(nc.retryArmed());

    // Closed while waiting to reconnect: the timer goes with it.
    Retrying other{clock, timers};
    other.retryMs = 1000;
    // Armed directly, without a connection before it. The clock then goes far past the 1000 ms,
    // and a timer left over from before the close would change the state.
    other.retryIn(1000);
    other.close();
    advance(5000);
    EXPECT_EQ(other.state(), State::Closed);
}

TEST_F(Connection, AConnectThatFailsWithoutARetryIsClosed) {
    ASSERT_TRUE(nc.connect("rtmp://127.0.0.1:1/holdemv2/x"));  // nothing listens there
    // The failure arrives through polling and not from the connect call, which itself succeeds.
    // The retry time is still 0, so the state ends at Closed.
    ASSERT_TRUE(drive([&] { return !nc.downs.empty(); }));
    EXPECT_EQ(nc.downs[0], "NetConnection.Connect.Failed");
    EXPECT_EQ(nc.state(), State::Closed);
    EXPECT_EQ(std::string(app::stateName(nc.state())), "closed");
}

TEST_F(Connection, SharedObjectsAskedForEarlySubscribeOnceItIsUp) {
    ASSERT_TRUE(nc.connect(peer.url("/holdemv2/c2m15")));
    // Asked for before the server has answered, so the subscription has to wait until the
    // connection is up. The second request returns the same object instead of making another.
    auto users = nc.sharedObject("users");
    EXPECT_EQ(nc.sharedObject("users"), users) << "one object per name";
    ASSERT_TRUE(drive([&] { return peer.findCommand("connect") != nullptr; }));
    peer.send(connectSuccess());
    // Looks through everything the peer has received so far, so it does not matter in which poll
    // the message came or what was sent around it.
    auto subscribed = [&] {
        for (const auto& m : peer.messages())
            if (m.type == 19 && m.payload.find("users") != std::string::npos) return true;
        return false;
    };
    ASSERT_TRUE(drive(subscribed));
    auto jackpot = nc.sharedObject("jackPotSO");
    ASSERT_TRUE(drive([&] {
        for (const auto& m : peer.messages())
            if (m.type == 19 && m.payload.find("jackPotSO") != std::string::npos) return true;
        return false;
    })) << "asked while up: subscribed at once";
}

}  // namespace
