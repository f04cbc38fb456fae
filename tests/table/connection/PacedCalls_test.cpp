// The paced "gataFunc" calls of the table connection: 500 ms apart, the first 500 ms after
// the latest was queued; a call that cannot be sent is lost; a fault shows "Error 031".
#include "table/connection/PacedCalls.h"

#include <gtest/gtest.h>

#include "app/support/AppFixture.h"
#include "table/connection/TableConnection.h"

namespace {

using apptest::FakeConnection;
using platform::Value;
using table::PacedCalls;

// Queues ready records for gataFunc on a manual clock and checks when they leave, in which order,
// and what a lost or failed call does. Paced runs PacedCalls against a fake connection that notes
// the time and arguments of each send, while RecordingTable keeps the real TableConnection and
// replaces only its network call, to follow a fault up to the shown text. The record's p1 and p2
// arrive as two positional arguments.
Value ready(int p2) { return Value::object({{"p1", 17}, {"p2", p2}}); }

struct Paced : ::testing::Test {
    // Moves one millisecond at a time so that each timer runs at its own due time; a single jump
    // of 2000 would blur the send times compared below.
    void advance(std::int64_t ms) {
        for (std::int64_t i = 0; i < ms; ++i) {
            clock.advance(1);
            timers.runDue();
        }
    }
    platform::ManualClock clock{0};
    platform::TimerQueue timers{clock};
    FakeConnection table{"mnc", clock, timers};
    int faults = 0;
    PacedCalls paced{timers, table, {[](const Value&) {}, [this](const Value&) { ++faults; }}};
};

TEST_F(Paced, CallsLeaveHalfASecondApartAfterTheLatestWasQueued) {
    paced.startCall(PacedCalls::kGataFunc, ready(1));
    advance(100);
    paced.startCall(PacedCalls::kGataFunc, ready(0));
    advance(100);
    paced.startCall(PacedCalls::kGataFunc, ready(1));
    advance(2000);
    ASSERT_EQ(table.sent.size(), 3u);
    std::vector<std::int64_t> at;
    for (const auto& s : table.sent) at.push_back(s.atMs);
    // The latest call was queued at 200 ms, so the first leaves at 200 + 500 = 700 and the others
    // follow in the order they were queued.
    EXPECT_EQ(at, (std::vector<std::int64_t>{700, 1200, 1700}));
    EXPECT_EQ(table.sent[0].method, "gataFunc");
    EXPECT_EQ(table.sent[0].args, (platform::ValueArray{17, 1}));
    EXPECT_EQ(table.sent[1].args, (platform::ValueArray{17, 0}));
    EXPECT_FALSE(paced.senderRunning());
    ASSERT_TRUE(table.last.status);
    table.last.status(Value::object({{"code", "NetConnection.Call.Failed"}}));
    EXPECT_EQ(faults, 1);
}

TEST_F(Paced, CallWithoutATableConnectionIsLostAndTheSenderStops) {
    table.sendsWhileDown = false;
    paced.startCall(PacedCalls::kGataFunc, ready(1));
    advance(500);
    EXPECT_TRUE(paced.callDetails().empty());
    EXPECT_FALSE(paced.senderRunning());
    // The call was already dropped at 500 ms, so a connection that comes up afterwards finds
    // nothing to send.
    table.up();
    advance(1000);
    EXPECT_TRUE(table.sent.empty());
}

// The table connection with its network replaced: it keeps the responder of the last call.
struct RecordingTable : table::TableConnection {
    using TableConnection::TableConnection;
    bool call(std::string_view, std::optional<platform::NetConnection::Responder> responder,
              platform::ValueArray) override {
        // A call made without a responder stores an empty one, which the later check of
        // last.status would catch.
        last = responder.value_or(platform::NetConnection::Responder{});
        return true;
    }
    platform::NetConnection::Responder last;
};

struct TableConnectionTest : apptest::AppFixture {};

TEST_F(TableConnectionTest, AFaultAnswerToAPacedCallShowsError031) {
    start();
    RecordingTable mnc(apptest::rtmpOn(clock), runtime.timers(), scene());
    EXPECT_EQ(mnc.name(), "mnc");
    EXPECT_EQ(mnc.state(), app::RtmpConnection::State::Idle);
    mnc.startCall(PacedCalls::kGataFunc, ready(1));
    advanceTimers(500);
    ASSERT_TRUE(mnc.last.status);
    mnc.last.status(Value::object({{"code", "NetConnection.Call.Failed"}}));
    EXPECT_EQ(scene().statInfo->text(), "Error 031");
}

}  // namespace
