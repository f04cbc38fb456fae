// The persistent call queue: the wheel prize claim is queued, stored and sent at once with
// its record's types intact; only the head is sent, again on every run of the sender, until a
// reply with its callId arrives; a stored claim goes out within about 5 s of the next launch;
// a reply without `bb` or for another callId leaves the queue alone. The stamp call goes out
// at once and its reply sets or clears the stamp of the shown trophy room.
#include "services/remoting/CallQueue.h"

#include <gtest/gtest.h>

#include "app/support/AppFixture.h"
#include "services/support/FakeRemoting.h"

namespace services::testing {
namespace {

using platform::Value;

// Stands in for the trophy room. Trophy 3 is selected from the start, the same number the stamp
// test sends, and the last dialog text is kept for the checks.
struct Room final : TrophyStampPort {
    bool shown() const override { return open; }
    double selectedTrophy() const override { return selected; }
    void setDialogText(const std::string& text) override { dialog = text; }
    bool open = true;
    double selected = 3;
    std::string dialog;
};

class CallQueueTest : public apptest::AppFixture {
protected:
    void SetUp() override { launch(); }
    // One run of the client over the same store: a new root, the queue as the store holds it.
    void launch() {
        // The queue and the connection go first: the destructor of FakeRemoting writes to the
        // scene it was given, so it has to run while that scene still exists. The store is
        // restarted before start(), so the new run begins with what the old one had stored.
        queue.reset();
        remoting.reset();
        if (root) root->removeFromParent();
        store.restart();
        start();
        dropLoadingOverlay();
        // Each text becomes "L" and its index, so a check such as "L318" names the exact text
        // used.
        for (std::size_t i = 0; i < scene().lists.langs.size(); ++i) scene().lists.langs[i] = "L" + std::to_string(i);
        scene().identity.useru = "77";
        remoting = std::make_unique<FakeRemoting>(scene());
        queue = std::make_unique<CallQueue>(kit());
        queue->install(room);
        // Registers the queue with the scene under its link interface, after install has given it
        // the trophy room.
        scene().links().install(static_cast<app::CallQueueLink&>(*queue));
    }
    const Value& queued() { return scene().lists.callsToPHP; }
    Value stored() { return store.flushed("tolvarinec2")["callsToPHP"]; }
    // A reply counts as an answer to a claim through its callId; bb is 4 unless a test needs
    // another value.
    Value claimReply(double callId, Value bb = 4) { return Value::object({{"bb", bb}, {"callId", callId}}); }

    Room room;
    std::unique_ptr<FakeRemoting> remoting;
    std::unique_ptr<CallQueue> queue;
};

TEST_F(CallQueueTest, AClaimIsQueuedStoredAndSentAtOnceWithItsTypes) {
    queue->consumaBonus(7);
    ASSERT_EQ(queued().size(), 1u);
    // Compares the whole queue with the flushed store, so a field lost or changed in type on the
    // way to the store would show here.
    EXPECT_EQ(stored(), queued()) << "the store holds the queue after every change";
    const Value& record = queued()[0];
    EXPECT_EQ(record.text("funct"), "UsersService.consumaBonus");
    EXPECT_EQ(record.text("functionHandler"), "completeHandlerConsumaBonus");
    EXPECT_TRUE(record["remoting"].boolOr(false));

    ASSERT_EQ(remoting->sent().size(), 1u);
    // sent() returns a new list by value, so the call is copied; a reference into that list would
    // not outlive this line.
    const auto call = remoting->sent()[0];
    EXPECT_EQ(call.target, "UsersService.consumaBonus");
    const Value& v = call.record;
    EXPECT_EQ(v.text("uid"), "77");
    EXPECT_EQ(v.text("joc"), "poker");
    // The type is asserted apart from the value, so that a number sent as text cannot slip
    // through.
    ASSERT_TRUE(v["tip"].isNumber());
    EXPECT_EQ(v.number("tip"), 7);
    EXPECT_EQ(v.text("cod"), "code777");
    ASSERT_TRUE(v["callId"].isNumber()) << "the callId travels as a number";
    EXPECT_EQ(v.number("callId"), clock.epochMs());
    // Around 1.6e12 milliseconds is far beyond a 32-bit integer, whose limit is about 2.1e9, so
    // the id has to keep its full value through the encoding.
    EXPECT_GT(v.number("callId"), 1.6e12);
    EXPECT_EQ(v.number("callId"), record.number("callId"));
    EXPECT_EQ(v.number("version"), 144);
    // The six fields are uid, joc, tip, cod, callId and version; an extra one would fail here.
    EXPECT_EQ(v.size(), 6u);
}

TEST_F(CallQueueTest, OnlyTheHeadIsSentUntilItsReplyArrives) {
    queue->consumaBonus(2);
    const double first = queued()[0].number("callId");
    // No timer runs between the two claims, so the clock alone cannot be relied on to tell their
    // ids apart.
    queue->consumaBonus(5);
    ASSERT_EQ(queued().size(), 2u);
    EXPECT_NE(queued()[1].number("callId"), first) << "two claims never share a callId";
    // Every call so far, and each run of the 5000 ms timer, sends the first claim only.
    advanceTimers(5000);
    for (const auto& call : remoting->sent()) EXPECT_EQ(call.record.number("callId"), first);
    // The first claim sends itself, the second makes the sender run again with the first still at
    // the head, and the timer makes it three. All three carry the first callId.
    EXPECT_EQ(remoting->sent().size(), 3u) << "queued, queued behind it, the timer";

    // Answers the oldest of the three open calls. One reply is enough to take the claim off the
    // queue, even though two repeats of it are still open.
    ASSERT_TRUE(remoting->answer(claimReply(first)));
    EXPECT_EQ(queued().size(), 1u);
    EXPECT_EQ(stored(), queued());
    advanceTimers(5000);
    EXPECT_EQ(remoting->sent().back().record.number("tip"), 5) << "the second claim goes out on the next run";
}

TEST_F(CallQueueTest, AStoredClaimIsSentWithinFiveSecondsOfTheNextLaunch) {
    queue->consumaBonus(4);
    const Value claim = queued()[0];
    launch();
    ASSERT_EQ(queued(), Value::array({claim}));
    // This is a new connection with an empty record, so the launch itself has sent nothing; the
    // stored claim waits for the timer.
    EXPECT_TRUE(remoting->sent().empty());
    advanceTimers(5000);
    ASSERT_EQ(remoting->sent().size(), 1u);
    // The record goes out as it was stored, with its old callId. A new id would not match the
    // queued claim when the reply comes.
    EXPECT_EQ(remoting->sent()[0].record, claim["variables"]) << "with the values it was built with";
    ASSERT_TRUE(remoting->answer(claimReply(claim.number("callId"), 0)));
    EXPECT_EQ(queued().size(), 0u);
    // The bb of the reply ends up in allowStopOn, here 0.
    EXPECT_EQ(scene().switches.allowStopOn, 0);
}

TEST_F(CallQueueTest, RepliesWithoutBbOrForAnotherClaimLeaveTheQueue) {
    struct Case {
        const char* what;
        Value reply;
        std::size_t left;
        double allowStopOn;
    };
    queue->consumaBonus(4);
    const double callId = queued()[0].number("callId");
    // The cases share one queue and run in this order. Without bb nothing changes and allowStopOn
    // stays at 3. With bb 6 and a foreign callId, allowStopOn is taken over but the claim stays.
    // The matching callId comes last because it empties the queue.
    const Case cases[] = {
        {"no bb", Value::object({{"callId", callId}}), 1, 3},
        {"no record", Value(), 1, 3},
        {"another callId", claimReply(callId + 9, 6), 1, 6},
        {"bb 4 while the menu is not shown", claimReply(callId, 4), 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The handler is called directly, so a reply can be tried without an open call to match
        // it.
        queue->completeHandlerConsumaBonus(c.reply);
        EXPECT_EQ(queued().size(), c.left);
        EXPECT_EQ(scene().switches.allowStopOn, c.allowStopOn);
    }
}

TEST_F(CallQueueTest, AFaultKeepsTheClaimForTheNextRun) {
    queue->consumaBonus(4);
    ASSERT_TRUE(remoting->fault());
    // A fault counts as no answer: the claim stays at the head, and the timer sends it a second
    // time.
    EXPECT_EQ(queued().size(), 1u);
    advanceTimers(5000);
    EXPECT_EQ(remoting->sent().size(), 2u);
}

TEST_F(CallQueueTest, AQueuedRecordNamingAnotherHandlerIsNotSent) {
    Value other = Value::object({{"variables", Value::object()}, {"remoting", true}, {"callId", 1},
                                 {"funct", "UsersService.deleteAccount"}, {"functionHandler", "completeHandlerDelete"}});
    // The record is put straight into the scene's queue, since consumaBonus would name its own
    // handler. It is marked for remoting, so the handler name is what keeps it from being sent.
    scene().lists.callsToPHP = Value::array({other});
    queue->checkCallsToPHP();
    EXPECT_TRUE(remoting->sent().empty());
}

TEST_F(CallQueueTest, TheStampReplySetsOrClearsTheStampOfTheShownRoom) {
    queue->addStamp(3);
    ASSERT_EQ(remoting->sent().size(), 1u);
    const Value v = remoting->sent()[0].record;
    EXPECT_EQ(remoting->sent()[0].target, "UsersService.addStamp");
    EXPECT_EQ(v.number("nr"), 3);
    EXPECT_TRUE(v["callId"].isNumber());
    EXPECT_TRUE(queued().size() == 0) << "the stamp call is not queued";

    const double callId = v.number("callId");
    ASSERT_TRUE(remoting->answer(Value::object({{"callId", callId}})));
    EXPECT_EQ(room.dialog, "L318");
    EXPECT_EQ(scene().identity.stamp, 3);
    // The same reply again, with trophy 3 still selected and now also the stamp, so it switches
    // the stamp off: from 3 back to 0.
    queue->completeHandlerStamp(Value::object({{"callId", callId}}));
    EXPECT_EQ(room.dialog, "L320") << "the trophy that already was the stamp clears it";
    EXPECT_EQ(scene().identity.stamp, 0);
    // Cleared first, so that an unwanted text from the next reply would be noticed.
    room.dialog.clear();
    queue->completeHandlerStamp(Value::object({{"nr", 3}}));
    EXPECT_EQ(room.dialog, "") << "a reply without callId changes nothing";
}

}  // namespace
}  // namespace services::testing
