// NetConnection against a scripted server on loopback: the connect command, calls both
// ways, the close and replace rules, the chunk stream as a server writes it, the control
// messages, and bad input from the server.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/Clock.h"
#include "platform/amf/Amf0Reader.h"
#include "platform/rtmp/NetConnection.h"
#include "platform/support/RecordingClient.h"
#include "platform/support/RtmpScriptedPeer.h"

using namespace platform;
using namespace rtmp_test;
using testing_support::RecordingClient;

namespace {

// Reads values up to the end or to the first one that does not decode, so a damaged payload gives
// a shorter list and trips the size checks in the tests. For a command the order is name,
// transaction id, command object, then the arguments.
std::vector<Value> amfValues(const Bytes& payload) {
    Amf0Reader r(payload);
    std::vector<Value> out;
    while (!r.atEnd()) {
        auto v = r.readValue();
        if (!v) break;
        out.push_back(v.value());
    }
    return out;
}

// User control is message type 4 and travels on chunk stream 2, the one RTMP keeps for control
// messages. The payload is a 16-bit event followed by its 32-bit value.
Bytes userControl(unsigned event, std::uint32_t value) { return chunked(2, 4, 0, 0, be16(event) + be32(value)); }

// Each connection from make() reports into the same codes and client members, so a test with
// several scenarios has to clear what it compares before each one. The tests run on a ManualClock,
// which keeps a slow machine from triggering a timeout.
class NetConnectionTest : public ::testing::Test {
protected:
    std::unique_ptr<NetConnection> make() {
        RtmpEnvironment env;
        env.clock = &clock;
        auto nc = std::make_unique<NetConnection>(env);
        nc->setStatusListener([this](const Value& info) {
            // The code is recorded before the hook runs, because the hook may destroy the very
            // connection that is calling. Nothing after the hook touches that connection.
            codes.push_back(info.text("code"));
            if (onStatus) onStatus(info.text("code"));
        });
        nc->setClient(client);
        return nc;
    }
    // Keeps polling the connection against the peer until done() holds. False means the rounds ran
    // out first, which the stall test uses on purpose.
    bool drive(NetConnection& nc, RtmpScriptedPeer& peer, const std::function<bool()>& done, int rounds = 4000) {
        return driveUntil([&] { nc.poll(); }, peer, done, rounds);
    }
    // Polls a while and lets nothing happen: for "raises nothing more" checks.
    void settle(NetConnection* nc, RtmpScriptedPeer& peer) {
        // The condition never holds, so the full 200 rounds are spent. A null nc lets the peer run
        // on after the connection was destroyed.
        driveUntil([&] { if (nc) nc->poll(); }, peer, [] { return false; }, 200);
    }
    // Brings a connection up to Success. It returns void because gtest's ASSERT macros return from
    // the function they stand in. The last check expects a single code, so codes must be empty on
    // entry.
    void connectUp(NetConnection& nc, RtmpScriptedPeer& peer, const std::string& path = "/holdemv2/c2m15") {
        ASSERT_TRUE(nc.connect(peer.url(path)));
        ASSERT_TRUE(drive(nc, peer, [&] { return peer.findCommand("connect") != nullptr; }));
        // The answer waits until the connect command has arrived, the order a real server keeps.
        peer.send(connectSuccess());
        ASSERT_TRUE(drive(nc, peer, [&] { return nc.connected(); }));
        ASSERT_EQ(codes, std::vector<std::string>{"NetConnection.Connect.Success"});
    }

    // Connections keep using the clock and the client they were given. They are locals of the
    // tests and therefore go before these members do.
    ManualClock clock;
    std::vector<std::string> codes;
    std::function<void(const std::string&)> onStatus;
    RecordingClient client;
};

TEST_F(NetConnectionTest, ConnectCommandCarriesTheCommandObjectAndEcmaArrayArguments) {
    RtmpScriptedPeer peer;
    auto nc = make();
    const std::string url = peer.url("/holdemv2/c2m15");
    Value record = Value::object({{"type", "2"}, {"mobil", 1}, {"uname", "ana"}, {"premium", false}});
    ASSERT_TRUE(nc->connect(url, {record, Value(7)}));
    ASSERT_TRUE(drive(*nc, peer, [&] { return peer.findCommand("connect") != nullptr; }));
    ASSERT_FALSE(peer.decodeFailed());

    // The chunk size goes out first, before the connect command.
    ASSERT_GE(peer.messages().size(), 2u);
    // Type 1 is Set Chunk Size. Without it the peer would cut messages at the RTMP default of 128
    // bytes and misread a longer connect command.
    EXPECT_EQ(peer.messages()[0].type, 1);
    EXPECT_EQ(peer.messages()[0].payload, be32(4096));

    const SeenMessage& connect = *peer.findCommand("connect");
    auto v = amfValues(connect.payload);
    // Name, transaction id and command object, then the two arguments passed to connect().
    ASSERT_EQ(v.size(), 5u);
    // The connect command takes transaction 1, so later calls count on from 2 and a rejection
    // below is sent with id 1.
    EXPECT_EQ(v[1].toNumber(), 1);
    const Value& object = v[2];
    // The app is the path without its leading slash, while tcUrl repeats the whole address.
    EXPECT_EQ(object.text("app"), "holdemv2/c2m15");
    EXPECT_EQ(object.text("tcUrl"), url);
    // Object encoding 0 tells the server that this client speaks AMF0.
    EXPECT_EQ(object["objectEncoding"], Value(0));
    EXPECT_FALSE(object.text("flashVer").empty());
    for (const char* key : {"swfUrl", "fpad", "capabilities", "audioCodecs", "videoCodecs", "videoFunction"})
        EXPECT_TRUE(object.has(key)) << key;
    // The record is an ECMA array (marker 8) with its keys in the given order.
    {
        Amf0Reader r(connect.payload);
        // Reading past the name, the id and the command object leaves the reader on the marker of
        // the first argument.
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(r.readValue());
        ASSERT_LT(r.position() + 5, connect.payload.size());
        // The raw bytes are compared because a decoded Value would not show the marker. After 0x08
        // comes the 32-bit entry count, 4 for this record.
        EXPECT_EQ(connect.payload.substr(r.position(), 5), u8(0x08) + be32(4));
    }
    std::vector<std::string> keys;
    for (const auto& [k, val] : v[3].objectRef()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"type", "mobil", "uname", "premium"}));
    EXPECT_EQ(v[3].text("uname"), "ana");
    EXPECT_EQ(v[4], Value(7));

    // Having sent the command is not enough: connected() turns true once the server's success has
    // been handled.
    EXPECT_FALSE(nc->connected());
    peer.send(connectSuccess());
    ASSERT_TRUE(drive(*nc, peer, [&] { return nc->connected(); }));
    EXPECT_EQ(codes, std::vector<std::string>{"NetConnection.Connect.Success"});
}

TEST_F(NetConnectionTest, NamesThatAreNoLiteralAddressAreResolvedOffTheFramePath) {
    // "127.1" is no address inet_pton takes, so it goes through the resolver thread, which
    // answers it without any name server.
    RtmpScriptedPeer peer;
    auto nc = make();
    ASSERT_TRUE(nc->connect("rtmp://127.1:" + std::to_string(peer.port()) + "/holdemv2/c2m15"));
    ASSERT_TRUE(drive(*nc, peer, [&] { return peer.findCommand("connect") != nullptr; }));
    peer.send(connectSuccess());
    ASSERT_TRUE(drive(*nc, peer, [&] { return nc->connected(); }));
}

TEST_F(NetConnectionTest, CallsBothWays) {
    RtmpScriptedPeer peer;
    auto nc = make();
    connectUp(*nc, peer);

    Value result, status;
    int results = 0;
    // The counter shows how many answers reached the responder, which the stored value alone would
    // not.
    NetConnection::Responder responder{[&](const Value& v) { result = v, ++results; },
                                       [&](const Value& v) { status = v; }};
    ASSERT_TRUE(nc->call("gataFunc", responder, {Value(3), Value(1)}));
    ASSERT_TRUE(nc->call("gataFunc", responder, {Value(3), Value(0)}));
    ASSERT_TRUE(nc->call("pingFromClient", std::nullopt, {Value(3)}));
    // This call was made last, so its arrival means both gataFunc calls are there as well.
    ASSERT_TRUE(drive(*nc, peer, [&] { return peer.findCommand("pingFromClient") != nullptr; }));
    auto ping = amfValues(peer.findCommand("pingFromClient")->payload);
    ASSERT_EQ(ping.size(), 4u);
    EXPECT_EQ(ping[1], Value(0));  // no responder: transaction 0
    EXPECT_TRUE(ping[2].isNull());
    EXPECT_EQ(ping[3], Value(3));
    std::vector<double> ids;
    // The first 11 bytes are the string marker, a two-byte length and the eight letters of the
    // name, so comparing them picks out the gataFunc commands.
    for (const auto& m : peer.messages())
        if (m.type == 20 && m.payload.compare(0, 11, amfString("gataFunc")) == 0) ids.push_back(amfValues(m.payload)[1].toNumber());
    // Id 1 went to connect, and the call without a responder uses none of the numbers.
    ASSERT_EQ(ids, (std::vector<double>{2, 3}));

    // Answers come back to their responder: _result, then _error; an unknown id is ignored,
    // and so is one that is no number at all (NaN matches every key of an ordered map).
    peer.send(command("_result", std::nan(""), amfNull(), amfNumber(7)));
    // Packing the three answers into one send also checks that the reader goes on to the next
    // message after an id it does not know.
    peer.send(command("_result", 2, amfNull(), amfNumber(42)) + command("_result", 99, amfNull(), amfNumber(1)) +
              command("_error", 3, amfNull(), amfObject({{"code", amfString("NetConnection.Call.Failed")}})));
    // A server call and a status the server sends on its own.
    peer.send(command("init", 0, amfNull(), amfObject({{"uid", amfNumber(5)}}) + amfString("x")));
    peer.send(command("pingReceived", 0, amfNull()));
    // Sent last, so once its code shows up, the answers and server calls before it have been
    // handled. It goes to the status listener and not to the client, whose call count stays at 2.
    peer.send(command("onStatus", 0, amfNull(), amfObject({{"code", amfString("NetConnection.Connect.AppShutdown")}})));
    ASSERT_TRUE(drive(*nc, peer, [&] { return codes.size() == 2; }));
    // Exactly one answer got through, the one for id 2. A match for NaN or 99 would have raised
    // the count or left another value.
    EXPECT_EQ(results, 1);
    EXPECT_EQ(result, Value(42));
    EXPECT_EQ(status.text("code"), "NetConnection.Call.Failed");
    ASSERT_EQ(client.calls.size(), 2u);
    EXPECT_EQ(client.calls[0].first, "init");
    // The arguments start behind the null command object, so index 0 is the first real one.
    EXPECT_EQ(client.calls[0].second[0].number("uid"), 5);
    EXPECT_EQ(client.calls[0].second[1], Value("x"));
    EXPECT_EQ(client.calls[1].first, "pingReceived");
    EXPECT_EQ(client.calls[1].second.size(), 0u);
    EXPECT_EQ(codes[1], "NetConnection.Connect.AppShutdown");

    // Not connected: nothing goes out.
    nc->close();
    // call() returns false, which lets the caller know that the command was not sent.
    EXPECT_FALSE(nc->call("pingFromClient", std::nullopt, {Value(3)}));
}

// The rules the table relies on, one scenario each.
TEST_F(NetConnectionTest, CloseAndReplaceRules) {
    using Codes = std::vector<std::string>;
    const Codes success{"NetConnection.Connect.Success"};
    const Codes closed{"NetConnection.Connect.Success", "NetConnection.Connect.Closed"};
    {
        SCOPED_TRACE("close() of an up connection raises Closed once");
        codes.clear();
        RtmpScriptedPeer peer;
        auto nc = make();
        connectUp(*nc, peer);
        nc->close();
        EXPECT_FALSE(nc->connected());
        // Closed is delivered by poll(), hence the rounds here. Dropping the socket afterwards
        // must not add a second one.
        settle(nc.get(), peer);
        peer.dropClient();
        settle(nc.get(), peer);
        EXPECT_EQ(codes, closed);
        EXPECT_TRUE(peer.clientClosed());
    }
    {
        SCOPED_TRACE("close() before success is silent, even if the answer comes later");
        codes.clear();
        RtmpScriptedPeer peer;
        auto nc = make();
        ASSERT_TRUE(nc->connect(peer.url("/holdemv2/c1m1")));
        ASSERT_TRUE(drive(*nc, peer, [&] { return peer.findCommand("connect") != nullptr; }));
        nc->close();
        // This success answers a session that is already closed, so it must neither raise a code
        // nor turn connected() true.
        peer.send(connectSuccess());
        settle(nc.get(), peer);
        EXPECT_TRUE(codes.empty());
        EXPECT_FALSE(nc->connected());
    }
    {
        SCOPED_TRACE("a destroyed connection raises nothing");
        codes.clear();
        RtmpScriptedPeer peer;
        auto nc = make();
        connectUp(*nc, peer);
        nc.reset();
        peer.dropClient();
        settle(nullptr, peer);
        // Unlike close(), destroying the object leaves no Closed behind, so the code list still
        // ends with Success.
        EXPECT_EQ(codes, success);
    }
    {
        SCOPED_TRACE("connect() again drops the old session silently");
        codes.clear();
        RtmpScriptedPeer first, second;
        auto nc = make();
        connectUp(*nc, first);
        nc->close();  // its Closed is queued ...
        ASSERT_TRUE(nc->connect(second.url("/holdemv2/c1m1")));  // ... and dropped by the new session
        ASSERT_TRUE(drive(*nc, second, [&] { return second.findCommand("connect") != nullptr; }));
        // The old peer drops its side while the new session waits for its answer. That loss must
        // not be taken for one of the new connection.
        first.dropClient();
        second.send(connectSuccess());
        ASSERT_TRUE(drive(*nc, second, [&] { return nc->connected(); }));
        // Two successes with no Closed between them: a listener sees the new session start but
        // never hears that the old one ended.
        EXPECT_EQ(codes, (Codes{"NetConnection.Connect.Success", "NetConnection.Connect.Success"}));
    }
    {
        SCOPED_TRACE("the server going away after success: Closed once");
        codes.clear();
        RtmpScriptedPeer peer;
        auto nc = make();
        connectUp(*nc, peer);
        peer.dropClient();
        ASSERT_TRUE(drive(*nc, peer, [&] { return codes.size() == 2; }));
        // More rounds after the first Closed would bring out a second one if the lost socket were
        // reported again.
        settle(nc.get(), peer);
        EXPECT_EQ(codes, closed);
        EXPECT_FALSE(nc->connected());
    }
    {
        SCOPED_TRACE("the server going away before success: Failed");
        codes.clear();
        RtmpScriptedPeer peer;
        auto nc = make();
        ASSERT_TRUE(nc->connect(peer.url("/holdemv2/c1m1")));
        ASSERT_TRUE(drive(*nc, peer, [&] { return peer.findCommand("connect") != nullptr; }));
        peer.dropClient();
        ASSERT_TRUE(drive(*nc, peer, [&] { return !codes.empty(); }));
        settle(nc.get(), peer);
        // The same loss of the server as above gives Failed here, because Success had not been
        // raised yet.
        EXPECT_EQ(codes, Codes{"NetConnection.Connect.Failed"});
    }
    {
        SCOPED_TRACE("nobody listening: Failed");
        codes.clear();
        auto nc = make();
        int port;
        {
            // Taking a port from a peer and letting that peer go gives a port nobody listens on,
            // so the attempt is refused quickly instead of hanging.
            RtmpScriptedPeer gone;
            port = gone.port();
        }
        // connect() still returns true, as the address is well formed; the refusal shows up later
        // through poll().
        ASSERT_TRUE(nc->connect("rtmp://127.0.0.1:" + std::to_string(port) + "/holdemv2/c1m1"));
        // drive() needs a peer to work with; this one takes no part in the connection.
        RtmpScriptedPeer idle;
        ASSERT_TRUE(drive(*nc, idle, [&] { return !codes.empty(); }));
        EXPECT_EQ(codes, Codes{"NetConnection.Connect.Failed"});
        // An address that is not rtmp is turned down by connect() itself, without a network
        // attempt to wait for.
        EXPECT_FALSE(nc->connect("http://example.invalid/x"));
        nc->poll();
        EXPECT_EQ(codes.back(), "NetConnection.Connect.Failed");
    }
    {
        SCOPED_TRACE("rejected: the answer and nothing after it");
        codes.clear();
        RtmpScriptedPeer peer;
        auto nc = make();
        ASSERT_TRUE(nc->connect(peer.url("/holdemv2/c1m1")));
        ASSERT_TRUE(drive(*nc, peer, [&] { return peer.findCommand("connect") != nullptr; }));
        // An _error with id 1 answers the connect command, and the listener gets the server's own
        // code instead of a general Failed.
        peer.send(command("_error", 1, amfNull(),
                          amfObject({{"level", amfString("error")}, {"code", amfString("NetConnection.Connect.Rejected")}})));
        ASSERT_TRUE(drive(*nc, peer, [&] { return !codes.empty(); }));
        // The server hangs up after rejecting, as servers do. That must add neither Failed nor
        // Closed to the answer.
        peer.dropClient();
        settle(nc.get(), peer);
        EXPECT_EQ(codes, Codes{"NetConnection.Connect.Rejected"});
        EXPECT_FALSE(nc->connected());
    }
}

TEST_F(NetConnectionTest, ListenersMayCloseOrReplaceTheConnectionFromInside) {
    {
        SCOPED_TRACE("destroyed and replaced from the Success listener, with more events queued");
        codes.clear();
        RtmpScriptedPeer peer, next;
        auto nc = make();
        onStatus = [&](const std::string& code) {
            if (code == "NetConnection.Connect.Success") {
                // The assignment destroys the connection whose poll() is still on the stack, so
                // poll() may not touch its own members once the listener has returned.
                nc = make();  // the old object goes while its poll() runs
                nc->connect(next.url("/holdemv2/c1m2"));
            }
        };
        ASSERT_TRUE(nc->connect(peer.url("/holdemv2/c1m1")));
        ASSERT_TRUE(drive(*nc, peer, [&] { return peer.findCommand("connect") != nullptr; }));
        // Both messages go out in one send, so that init can already be queued behind Success when
        // the listener replaces the connection.
        peer.send(connectSuccess() + command("init", 0, amfNull(), amfNumber(1)));
        ASSERT_TRUE(drive(*nc, peer, [&] { return !codes.empty(); }));
        // The hook refers to locals of this block, so it has to be gone before they are. Clearing
        // it also keeps the replacement from being replaced in turn.
        onStatus = nullptr;
        // nc now names the replacement, and its connect command has to reach the second peer.
        ASSERT_TRUE(driveUntil([&] { nc->poll(); }, next, [&] { return next.findCommand("connect") != nullptr; }));
        settle(nc.get(), peer);
        EXPECT_EQ(codes, std::vector<std::string>{"NetConnection.Connect.Success"});
        EXPECT_TRUE(client.calls.empty());  // the call queued behind Success belonged to the old session
    }
    {
        SCOPED_TRACE("closed from a server call: Closed once, later calls dropped");
        codes.clear();
        client.calls.clear();
        RtmpScriptedPeer peer;
        auto nc = make();
        connectUp(*nc, peer);
        // This closes the connection while poll() is handing out a server call, with the second
        // call waiting behind it.
        client.onCall = [&](const std::string&) { nc->close(); };
        peer.send(command("aruncaAfara", 0, amfNull()) + command("init", 0, amfNull()));
        ASSERT_TRUE(drive(*nc, peer, [&] { return codes.size() == 2; }));
        settle(nc.get(), peer);
        client.onCall = nullptr;
        // Just the first call arrived; init was dropped by the close although it came in the same
        // send.
        EXPECT_EQ(client.calls.size(), 1u);
        EXPECT_EQ(codes.back(), "NetConnection.Connect.Closed");
        EXPECT_EQ(codes.size(), 2u);
    }
}

TEST_F(NetConnectionTest, ReadsTheChunkStreamAsAServerWritesIt) {
    RtmpScriptedPeer peer;
    auto nc = make();
    connectUp(*nc, peer);
    Bytes big(300, 'q');
    // A message split in 64-byte chunks after a chunk-size change, then one in a single chunk.
    peer.send(setChunkSize(64) + command("sendTXT", 0, amfNull(), amfString(big), 3, 64));
    peer.send(setChunkSize(4096) + command("sendTXT", 0, amfNull(), amfString(Bytes(3000, 'r')), 3, 4096));
    // Every chunk stream id width.
    for (std::uint32_t csid : {63u, 64u, 319u, 320u, 65599u})
        peer.send(command("infoLoc", 0, amfNull(), amfNumber(csid), csid, 4096));
    // An extended timestamp on a message split over two chunks.
    peer.send(chunked(5, 20, 0, 0x01020304, amfString("discon") + amfNumber(0) + amfNull() + amfString(Bytes(5000, 'e')),
                      4096));
    // Two sendTXT, five infoLoc and one discon make the eight calls.
    ASSERT_TRUE(drive(*nc, peer, [&] { return client.calls.size() == 8; }));
    EXPECT_EQ(client.calls[0].second[0], Value(big));
    EXPECT_EQ(client.calls[1].second[0].stringRef().size(), 3000u);
    // 63 is the last id that fits the one-byte chunk header, 64 to 319 fit the two-byte form, and
    // 320 is the first that needs three bytes. 65599 is the highest id there is.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(client.calls[2 + i].first, "infoLoc");
    EXPECT_EQ(client.calls[6].second[0], Value(65599));
    EXPECT_EQ(client.calls[7].first, "discon");
    // A timestamp above 0xFFFFFF does not fit the 24-bit header field and is carried in four extra
    // bytes. The payload of 5022 bytes is split into 4096 and 926, so the message has to be joined
    // correctly despite them.
    EXPECT_EQ(client.calls[7].second[0].stringRef().size(), 5000u);
    EXPECT_TRUE(nc->connected());
}

TEST_F(NetConnectionTest, AnswersPingsAndAcknowledgesTheWindow) {
    RtmpScriptedPeer peer;
    auto nc = make();
    connectUp(*nc, peer);
    // An empty payload matches on the type alone. The pointer leads into the peer's message list,
    // so it is used at once and not kept across another drive().
    auto find = [&](std::uint8_t type, const Bytes& payload) {
        for (const auto& m : peer.messages())
            if (m.type == type && (payload.empty() || m.payload == payload)) return &m;
        // The cast gives this return the same type as &m, which a lambda with a deduced return
        // type requires.
        return static_cast<const SeenMessage*>(nullptr);
    };
    peer.send(userControl(0, 0) + userControl(6, 0x12345678));  // stream begin, ping request
    // Ping response is event 7 and must echo the value of the request, so the server can tell
    // which ping it belongs to.
    ASSERT_TRUE(drive(*nc, peer, [&] { return find(4, be16(7) + be32(0x12345678)) != nullptr; }));
    EXPECT_EQ(find(4, be16(7) + be32(0x12345678))->csid, 2u);

    // Peer bandwidth is answered with our window; after a window of bytes an ack goes out.
    peer.send(chunked(2, 6, 0, 0, be32(500000) + u8(2)));
    ASSERT_TRUE(drive(*nc, peer, [&] { return find(5, be32(500000)) != nullptr; }));
    // Type 5 sets the window to 2000 bytes. The 2500 letters that follow are enough by themselves
    // to pass it and make an ack due.
    peer.send(chunked(2, 5, 0, 0, be32(2000)));
    peer.send(command("sendTXT", 0, amfNull(), amfString(Bytes(2500, 't'))));
    // Acks carry the count of bytes received: the last one covers everything the peer sent.
    auto lastAck = [&]() -> std::int64_t {
        // Minus one means no ack yet. The 64-bit type keeps it apart from any 32-bit count, and
        // the uint8_t casts below stop a signed char from spreading its sign bit over the higher
        // bytes.
        std::int64_t seq = -1;
        for (const auto& m : peer.messages())
            if (m.type == 3 && m.payload.size() == 4)
                seq = (std::int64_t(std::uint8_t(m.payload[0])) << 24) | (std::uint8_t(m.payload[1]) << 16) |
                      (std::uint8_t(m.payload[2]) << 8) | std::uint8_t(m.payload[3]);
        return seq;
    };
    ASSERT_TRUE(drive(*nc, peer, [&] { return lastAck() == std::int64_t(peer.bytesSent()); }));
    int acks = 0;
    for (const auto& m : peer.messages()) acks += m.type == 3;
    EXPECT_LE(acks, 2);  // one per window, not one per message
    EXPECT_TRUE(nc->connected());
}

TEST_F(NetConnectionTest, BadInputEndsTheConnection) {
    struct Case {
        const char* what;
        // False sends the bytes while the connect command is still unanswered, where the end of
        // the connection counts as Failed and not as Closed.
        bool afterSuccess;
        Bytes bytes;
        const char* code;
    };
    // A chunk size must be at least 1 and keep its top bit zero, which 0 and 2^31 break. In the
    // row with the changed size, the first header announces 200 bytes and 128 of them arrive; the
    // next header on that chunk stream then says 100 while 72 are still due. The shared-object
    // message stops after the name and one 32-bit field.
    const Case cases[] = {
        {"garbage before the answer", false, basicHeader(1, 9) + "\x01\x02\x03\x04\x05\x06\x07\x08", "NetConnection.Connect.Failed"},
        {"chunk size 0", true, setChunkSize(0), "NetConnection.Connect.Closed"},
        {"chunk size 2^31", true, setChunkSize(0x80000000u), "NetConnection.Connect.Closed"},
        {"chunk size above the cap", true, setChunkSize(rtmp::kMaxChunkSize + 1), "NetConnection.Connect.Closed"},
        {"oversized message", true, basicHeader(0, 3) + be24(0) + be24(5u << 20) + u8(20) + le32(0) + Bytes(128, 'x'),
         "NetConnection.Connect.Closed"},
        {"size changed between chunks", true,
         basicHeader(0, 3) + be24(0) + be24(200) + u8(20) + le32(0) + Bytes(128, 'x') + basicHeader(1, 3) + be24(0) +
             be24(100) + u8(20),
         "NetConnection.Connect.Closed"},
        {"command that is no AMF0", true, chunked(3, 20, 0, 0, "\x02\x00\x09init"), "NetConnection.Connect.Closed"},
        {"shared-object message cut short", true, chunked(3, 19, 0, 0, utf8("users") + be32(1)), "NetConnection.Connect.Closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        codes.clear();
        RtmpScriptedPeer peer;
        auto nc = make();
        if (c.afterSuccess) {
            connectUp(*nc, peer);
        } else {
            ASSERT_TRUE(nc->connect(peer.url("/holdemv2/c1m1")));
            ASSERT_TRUE(drive(*nc, peer, [&] { return peer.findCommand("connect") != nullptr; }));
        }
        // One code is already there after a success and none before it, so the new one is counted
        // from here.
        const std::size_t before = codes.size();
        // The oversized message announces 5 MiB but sends 128 bytes. The rest never comes, so the
        // connection has to end on the announced length alone.
        peer.send(c.bytes);
        ASSERT_TRUE(drive(*nc, peer, [&] { return codes.size() > before; }));
        // Bad input raises one code, not one for the error and another for the closed socket.
        ASSERT_EQ(codes.size(), before + 1);
        EXPECT_EQ(codes.back(), c.code);
        EXPECT_FALSE(nc->connected());
        // The socket must be closed as well, so the server is not left with a half-dead client.
        ASSERT_TRUE(drive(*nc, peer, [&] { return peer.clientClosed(); }));
    }
}

TEST_F(NetConnectionTest, HandshakeThatStallsOrAnswersWrongFails) {
    {
        SCOPED_TRACE("wrong version");
        codes.clear();
        RtmpScriptedPeer peer(RtmpScriptedPeer::Handshake::WrongVersion);
        auto nc = make();
        ASSERT_TRUE(nc->connect(peer.url("/holdemv2/c1m1")));
        // The clock is not moved here, so the failure comes from the wrong version and not from
        // the timeout.
        ASSERT_TRUE(drive(*nc, peer, [&] { return !codes.empty(); }));
        EXPECT_EQ(codes, std::vector<std::string>{"NetConnection.Connect.Failed"});
    }
    {
        SCOPED_TRACE("stall");
        codes.clear();
        RtmpScriptedPeer peer(RtmpScriptedPeer::Handshake::Stall);
        auto nc = make();
        ASSERT_TRUE(nc->connect(peer.url("/holdemv2/c1m1")));
        // A hundred rounds pass without a code: polling alone does not run down the timeout, since
        // the clock stands still.
        ASSERT_FALSE(drive(*nc, peer, [&] { return !codes.empty(); }, 100));
        // The clock has not moved since connect(), so this stops one millisecond short of the
        // limit. The next step reaches it exactly, and reaching it is enough to fail.
        clock.advance(NetConnectionOptions{}.handshakeTimeoutMs - 1);
        nc->poll();
        EXPECT_TRUE(codes.empty());
        clock.advance(1);
        nc->poll();
        EXPECT_EQ(codes, std::vector<std::string>{"NetConnection.Connect.Failed"});
        // Giving up also closes the socket, which the stalled peer sees from its side.
        ASSERT_TRUE(drive(*nc, peer, [&] { return peer.clientClosed(); }));
    }
}

}  // namespace
