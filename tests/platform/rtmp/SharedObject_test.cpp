// Remote shared objects against the scripted server: subscription, one sync per message,
// send messages, and what the client writes back.
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/amf/Amf0Reader.h"
#include "platform/rtmp/NetConnection.h"
#include "platform/rtmp/SharedObject.h"
#include "platform/support/RecordingClient.h"
#include "platform/support/RtmpScriptedPeer.h"

using namespace platform;
using namespace rtmp_test;
using testing_support::RecordingClient;

namespace {

// The events of the client's shared-object messages: (name, type, slot, value bytes).
struct SentEvent {
    std::string object;
    int type;
    // The event body as sent, not decoded: for a change request, the length-prefixed slot name
    // followed by the AMF value.
    Bytes data;
};
// Walks everything the peer has received so far on each call, so counts and indexes are cumulative
// over a test and include the first subscription.
std::vector<SentEvent> sentEvents(const RtmpScriptedPeer& peer) {
    std::vector<SentEvent> out;
    for (const auto& m : peer.messages()) {
        // Type 19 is the AMF0 shared object message.
        if (m.type != 19) continue;
        const Bytes& p = m.payload;
        std::size_t len = (std::uint8_t(p[0]) << 8) | std::uint8_t(p[1]);
        std::string name = p.substr(2, len);
        // Skips the name with its two-byte length, then 12 bytes of version and flags. For "users"
        // the first event starts at 2 + 5 + 12 = 19.
        std::size_t at = 2 + len + 12;
        // An event needs at least its five header bytes, one for the type and four for the body
        // length. The body itself may be empty.
        while (at + 5 <= p.size()) {
            int type = std::uint8_t(p[at]);
            // The bytes go through uint8_t so that values above 127 do not turn negative, and the
            // top one is widened first so that the shift by 24 does not overflow an int.
            std::size_t n = (std::size_t(std::uint8_t(p[at + 1])) << 24) | (std::uint8_t(p[at + 2]) << 16) |
                            (std::uint8_t(p[at + 3]) << 8) | std::uint8_t(p[at + 4]);
            out.push_back({name, type, p.substr(at + 5, n)});
            at += 5 + n;
        }
    }
    return out;
}

class SharedObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        RtmpEnvironment env;
        env.clock = &clock;
        nc = std::make_unique<NetConnection>(env);
        nc->setStatusListener([this](const Value& info) { codes.push_back(info.text("code")); });
        ASSERT_TRUE(nc->connect(peer.url("/holdemv2/c2m15")));
        // The success reply is sent only after the connect command has arrived, so every test
        // begins with a connection that is up.
        ASSERT_TRUE(drive([&] { return peer.findCommand("connect") != nullptr; }));
        peer.send(connectSuccess());
        ASSERT_TRUE(drive([&] { return nc->connected(); }));
    }
    bool drive(const std::function<bool()>& done) {
        return driveUntil([&] { nc->poll(); }, peer, done);
    }
    // The condition never holds, so this simply keeps both sides running up to the limit. It is
    // for checks that something does not happen, where there is no event to wait for.
    void settle() { driveUntil([&] { nc->poll(); }, peer, [] { return false; }, 100); }
    // The listener and client are set before connecting so that the first server message finds
    // them in place. The caller must keep the returned pointer, because dropping the last one ends
    // the subscription.
    std::shared_ptr<SharedObject> subscribe(const std::string& name) {
        auto so = SharedObject::getRemote(name, nc->uri());
        so->setSyncListener([this](const std::vector<SharedObject::Change>& changes) { syncs.push_back(changes); });
        so->setClient(client);
        EXPECT_TRUE(so->connect(*nc));
        return so;
    }

    ManualClock clock;
    RtmpScriptedPeer peer;
    std::unique_ptr<NetConnection> nc;
    std::vector<std::string> codes;
    std::vector<std::vector<SharedObject::Change>> syncs;
    RecordingClient client;
};

// Turns each change into "code:slot", or the code alone when there is no slot, as with "clear".
std::vector<std::string> describe(const std::vector<SharedObject::Change>& changes) {
    std::vector<std::string> out;
    for (const auto& c : changes) out.push_back(c.code + (c.name.empty() ? "" : ":" + c.name));
    return out;
}

TEST_F(SharedObjectTest, EachMessageGivesOneSyncWithItsChanges) {
    auto users = subscribe("users");
    ASSERT_TRUE(drive([&] { return !sentEvents(peer).empty(); }));
    auto sent = sentEvents(peer);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].object, "users");
    EXPECT_EQ(sent[0].type, 1);  // use
    // Sending the request is not enough; the object counts as connected once the server has
    // answered it.
    EXPECT_FALSE(users->connected());

    const Bytes slot0 = amfObject({{"name", amfString("ana")}, {"loc", amfNumber(4)}});
    // The last event holds two slots, s1 and s2, one after the other, and each must become a
    // change of its own.
    peer.send(soMessage("users", 1,
                        soEvent(11, "") + soEvent(8, "") + soEvent(4, utf8("s0") + slot0) +
                            soEvent(4, utf8("s1") + amfNumber(3) + utf8("s2") + amfString("x"))));
    ASSERT_TRUE(drive([&] { return syncs.size() == 1; }));
    EXPECT_TRUE(users->connected());
    // Events 11 and 8 in the same message give a single "clear" between them.
    EXPECT_EQ(describe(syncs[0]), (std::vector<std::string>{"clear", "change:s0", "change:s1", "change:s2"}));
    EXPECT_EQ(users->get("s0").text("name"), "ana");
    EXPECT_EQ(users->get("s1"), Value(3));
    EXPECT_EQ(users->version(), 1u);

    peer.send(soMessage("users", 2, soEvent(4, utf8("s1") + amfNumber(4))));
    peer.send(soMessage("users", 3, soEvent(9, utf8("s0"))));
    // Two messages sent back to back still give two syncs, even if they arrive together.
    ASSERT_TRUE(drive([&] { return syncs.size() == 3; }));
    EXPECT_EQ(describe(syncs[1]), std::vector<std::string>{"change:s1"});
    // The old value has to be saved before the slot is overwritten or deleted, since the listener
    // receives it with the change.
    EXPECT_EQ(syncs[1][0].oldValue, Value(3));
    EXPECT_EQ(users->get("s1"), Value(4));
    EXPECT_EQ(describe(syncs[2]), std::vector<std::string>{"delete:s0"});
    EXPECT_EQ(syncs[2][0].oldValue.text("name"), "ana");
    EXPECT_FALSE(users->data().contains("s0"));

    peer.send(soMessage("users", 4, soEvent(8, "")));
    ASSERT_TRUE(drive([&] { return syncs.size() == 4; }));
    EXPECT_EQ(describe(syncs[3]), std::vector<std::string>{"clear"});
    EXPECT_TRUE(users->data().empty());

    // The client wrote nothing beyond its subscription.
    EXPECT_EQ(sentEvents(peer).size(), 1u);
}

TEST_F(SharedObjectTest, SendMessagesReachTheClientInOrderWithSyncs) {
    // Both objects report to the same `syncs` list and the same client, so the indexes below
    // follow arrival order across the two.
    auto jackpot = subscribe("jackPotSO");
    auto users = subscribe("users");
    peer.send(soMessage("jackPotSO", 1,
                        soEvent(11, "") + soEvent(4, utf8("puncte") + amfNumber(1500)) +
                            soEvent(6, amfString("gettext") + amfString("a") + amfNumber(1)) +
                            soEvent(4, utf8("tip") + amfString("win"))));
    peer.send(soMessage("users", 1, soEvent(11, "")));
    peer.send(soMessage("nobody", 1, soEvent(4, utf8("x") + amfNumber(1))));  // not subscribed: ignored
    // Event 6 sits between two changes and splits that message into two syncs, one for the changes
    // before it and one for those after. The third comes from "users".
    ASSERT_TRUE(drive([&] { return syncs.size() == 3; }));
    EXPECT_EQ(describe(syncs[0]), (std::vector<std::string>{"clear", "change:puncte"}));
    EXPECT_EQ(describe(syncs[1]), std::vector<std::string>{"change:tip"});
    EXPECT_EQ(describe(syncs[2]), std::vector<std::string>{"clear"});
    ASSERT_EQ(client.calls.size(), 1u);
    EXPECT_EQ(client.calls[0].first, "gettext");
    // The first string of the event selects the method and is not repeated among the arguments.
    EXPECT_EQ(client.calls[0].second[0], Value("a"));
    EXPECT_EQ(client.calls[0].second[1], Value(1));
    EXPECT_EQ(jackpot->get("puncte"), Value(1500));
}

TEST_F(SharedObjectTest, WritesOnlyWhenTheOwnerSetsOrRemoves) {
    auto users = subscribe("users");
    peer.send(soMessage("users", 7, soEvent(11, "")));
    ASSERT_TRUE(drive([&] { return users->connected(); }));
    users->setProperty("seat", Value(3));
    users->remove("old");
    // Three events: the subscription, then one for each of the two writes.
    ASSERT_TRUE(drive([&] { return sentEvents(peer).size() == 3; }));
    auto sent = sentEvents(peer);
    EXPECT_EQ(sent[1].type, 3);  // request change
    EXPECT_EQ(sent[1].data, utf8("seat") + amfNumber(3));
    EXPECT_EQ(sent[2].type, 10);  // request remove
    EXPECT_EQ(sent[2].data, utf8("old"));
    // The server's confirmation shows as "success".
    peer.send(soMessage("users", 8, soEvent(5, utf8("seat"))));
    // The first sync is the "clear" from the subscription, so setting and removing slots produced
    // no sync by themselves.
    ASSERT_TRUE(drive([&] { return syncs.size() == 2; }));
    EXPECT_EQ(describe(syncs[1]), std::vector<std::string>{"success:seat"});
    // The confirmation names only the slot, so the value must be the one stored by setProperty.
    EXPECT_EQ(users->get("seat"), Value(3));
}

TEST_F(SharedObjectTest, DroppedOrClosedObjectsAndEndedConnectionsGetNoMore) {
    auto users = subscribe("users");
    peer.send(soMessage("users", 1, soEvent(11, "")));
    ASSERT_TRUE(drive([&] { return syncs.size() == 1; }));
    // This is the last pointer to the object, so the subscription ends here and the change sent
    // next has nobody to report to.
    users.reset();  // dropped by its owner
    peer.send(soMessage("users", 2, soEvent(4, utf8("a") + amfNumber(1))));
    settle();
    EXPECT_EQ(syncs.size(), 1u);

    auto again = subscribe("users");
    // The server has not confirmed this subscription yet, and closing it still writes a release.
    again->close();
    ASSERT_TRUE(drive([&] { return sentEvents(peer).size() == 4; }));
    // use, release (the dropped object), use, release (the closed one)
    EXPECT_EQ(sentEvents(peer)[1].type, 2);
    EXPECT_EQ(sentEvents(peer)[3].type, 2);
    peer.send(soMessage("users", 3, soEvent(4, utf8("a") + amfNumber(2))));
    settle();
    EXPECT_EQ(syncs.size(), 1u);

    auto third = subscribe("users");
    // Subscribing again to a name that was released twice works like the first time once the
    // server confirms it.
    peer.send(soMessage("users", 1, soEvent(11, "")));
    ASSERT_TRUE(drive([&] { return third->connected(); }));
    peer.dropClient();
    // The loss shows only when poll() notices it, so the test waits for the connection to go down
    // before checking that the object went down with it.
    ASSERT_TRUE(drive([&] { return !nc->connected(); }));
    EXPECT_FALSE(third->connected());
    // A shared object needs a connection that is up and has its address.
    EXPECT_FALSE(third->connect(*nc));
    EXPECT_FALSE(SharedObject::getRemote("users", "rtmp://elsewhere/x")->connect(*nc));
}

}  // namespace
