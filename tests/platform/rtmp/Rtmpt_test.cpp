// The HTTP tunnel over the fake HTTP client: open, send, idle polling that follows the
// polling byte, sequence numbers, close, and failures; the same events as plain RTMP.
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/net/HttpClient.h"
#include "platform/rtmp/NetConnection.h"
#include "platform/support/RtmpTestBytes.h"

using namespace platform;
using namespace rtmp_test;

namespace {

// Steps a NetConnection through its HTTP tunnel one request at a time. Each poll() lets the
// connection take in the last answer and issue its next request, which the fake client holds until
// reply() answers it. The number at the end of send and idle addresses goes up by one per request,
// whichever kind it is. After the open, a reply starts with a polling byte and the rest is RTMP
// data. Time moves only when a test advances the clock, so waits can be checked exactly.
class RtmptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old connection goes first because it was given a raw pointer to the HTTP client that
        // the next line replaces. On the first run it is still null and this does nothing.
        nc.reset();
        http = std::make_unique<FakeHttpClient>();
        RtmpEnvironment env;
        env.clock = &clock;
        env.http = http.get();
        // The tests connect without naming a port, so the tunnel's default of 80 is translated and
        // the requests go to 18080.
        env.ports.set(80, 18080);
        nc = std::make_unique<NetConnection>(env);
        nc->setStatusListener([this](const Value& info) { codes.push_back(info.text("code")); });
    }
    const FakeHttpClient::Pending& only() {
        EXPECT_EQ(http->open().size(), 1u);
        return http->open().front();
    }
    void reply(const Bytes& body) { ASSERT_TRUE(http->respondBody(200, body)); }
    // Open the tunnel and finish the handshake; returns with the connect command sent.
    void openAndShake() {
        ASSERT_TRUE(nc->connect("rtmpt://127.0.0.1/holdemv2/c2m15"));
        nc->poll();
        EXPECT_EQ(only().request.url, "http://127.0.0.1:18080/open/1");
        EXPECT_EQ(only().request.method, "POST");
        EXPECT_EQ(only().request.contentType, "application/x-fcs");
        EXPECT_EQ(only().request.timeoutMs, 5000);
        reply("s3ss10n\n");
        nc->poll();
        EXPECT_EQ(only().request.url, "http://127.0.0.1:18080/send/s3ss10n/0");
        c0c1 = only().request.body;
        // One version byte plus the 1536 bytes of C1.
        ASSERT_EQ(c0c1.size(), 1537u);
        EXPECT_EQ(c0c1[0], '\x03');
        // Polling byte 1, then S0 with version 3, an S1 made of 'S' and an S2 that echoes C1
        // without its version byte.
        reply(u8(1) + u8(3) + Bytes(1536, 'S') + c0c1.substr(1));
        nc->poll();
        EXPECT_EQ(only().request.url, "http://127.0.0.1:18080/send/s3ss10n/1");
        const Bytes& body = only().request.body;
        ASSERT_GT(body.size(), 1536u);
        EXPECT_EQ(body.substr(0, 4), Bytes(4, 'S'));  // C2 echoes S1
        // C2 takes the first 1536 bytes and has no chunk framing, so the decoder starts after it,
        // at the connect command (type 20).
        decoder.feed(body.substr(1536), seen);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().type, 20);
    }

    ManualClock clock;
    std::unique_ptr<FakeHttpClient> http;
    std::unique_ptr<NetConnection> nc;
    std::vector<std::string> codes;
    Bytes c0c1;
    ClientStreamDecoder decoder;
    std::vector<SeenMessage> seen;
};

TEST_F(RtmptTest, TunnelCarriesTheSessionAndPollsAtTheServersPace) {
    openAndShake();
    reply(u8(5));  // nothing yet; ask again in 5 units
    nc->poll();
    EXPECT_EQ(http->pending(), 0u);
    // One polling unit is ten clock steps, so a polling byte of 5 means a wait of 50: nothing may
    // go out at 49, and the idle must at 50.
    clock.advance(49);
    nc->poll();
    EXPECT_EQ(http->pending(), 0u);
    clock.advance(1);
    nc->poll();
    EXPECT_EQ(only().request.url, "http://127.0.0.1:18080/idle/s3ss10n/2");
    EXPECT_EQ(only().request.body, Bytes(1, '\0'));
    reply(u8(1) + connectSuccess());
    nc->poll();
    EXPECT_TRUE(nc->connected());
    EXPECT_EQ(codes, std::vector<std::string>{"NetConnection.Connect.Success"});

    // A call goes out in the next send, ahead of any idle.
    EXPECT_TRUE(nc->call("pingFromClient", std::nullopt, {Value(1)}));
    nc->poll();
    EXPECT_EQ(only().request.url, "http://127.0.0.1:18080/send/s3ss10n/3");
    // Removes the connect command left from the handshake. The decoder itself is kept, since later
    // chunk headers may build on earlier ones.
    seen.clear();
    decoder.feed(only().request.body, seen);
    ASSERT_EQ(seen.size(), 1u);
    // 17 bytes cover the string marker, the two-byte length and the 14 letters of the name.
    EXPECT_EQ(seen[0].payload.substr(0, 17), amfString("pingFromClient"));
    // Only one request in flight: new data waits for the answer.
    EXPECT_TRUE(nc->call("pingFromClient", std::nullopt, {Value(2)}));
    nc->poll();
    EXPECT_EQ(http->pending(), 1u);
    reply(u8(1) + command("pingReceived", 0, amfNull()));
    nc->poll();
    EXPECT_EQ(only().request.url, "http://127.0.0.1:18080/send/s3ss10n/4");

    nc->close();
    // The close request is issued at once, without a poll and without a sequence number, while the
    // status event only arrives with the next poll.
    EXPECT_EQ(http->sent().back().url, "http://127.0.0.1:18080/close/s3ss10n");
    nc->poll();
    EXPECT_EQ(codes.back(), "NetConnection.Connect.Closed");
    EXPECT_EQ(codes.size(), 2u);
}

TEST_F(RtmptTest, FailuresOfTheTunnel) {
    struct Case {
        const char* what;
        bool afterSuccess;
        std::function<void(FakeHttpClient&)> answer;
        const char* code;
    };
    const Case cases[] = {
        {"transport error before success", false, [](FakeHttpClient& h) { h.fail("connection refused"); },
         "NetConnection.Connect.Failed"},
        {"HTTP 404 after success", true, [](FakeHttpClient& h) { h.respondBody(404, "no"); }, "NetConnection.Connect.Closed"},
        {"reply without its polling byte", true, [](FakeHttpClient& h) { h.respondBody(200, ""); },
         "NetConnection.Connect.Closed"},
        {"garbage in the stream", true, [](FakeHttpClient& h) { h.respondBody(200, u8(1) + setChunkSize(0)); },
         "NetConnection.Connect.Closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is built once for the whole test, so each case calls SetUp again for a new
        // connection and client.
        SetUp();
        codes.clear();
        openAndShake();
        if (c.afterSuccess) {
            reply(u8(1) + connectSuccess());
            nc->poll();
            ASSERT_TRUE(nc->connected());
            // The last polling byte was 1, so ten steps make the next idle due. That gives the
            // case a request in flight to answer; before success, the unanswered send with the
            // connect command plays that part.
            clock.advance(10);
            nc->poll();  // the next idle
        }
        c.answer(*http);
        nc->poll();
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(codes.back(), c.code);
        EXPECT_FALSE(nc->connected());
        for (const auto& open : http->open())  // at most the polite close
            EXPECT_NE(open.request.url.find("/close/s3ss10n"), std::string::npos);
    }
    {
        SCOPED_TRACE("open answered with an id that cannot go into a path");
        SetUp();
        codes.clear();
        ASSERT_TRUE(nc->connect("rtmpt://127.0.0.1/holdemv2/c2m15"));
        nc->poll();
        // The id would become part of later request paths, so one containing slashes fails the
        // connect instead of being used.
        reply("../../x\n");
        nc->poll();
        EXPECT_EQ(codes, std::vector<std::string>{"NetConnection.Connect.Failed"});
    }
    {
        SCOPED_TRACE("abandoned before success: silent, the pending request cancelled");
        SetUp();
        codes.clear();
        openAndShake();
        // The send with the connect command is still unanswered here. It must be gone afterwards,
        // leaving the close as the one open request.
        nc->close();
        EXPECT_EQ(http->pending(), 1u);  // only the close
        EXPECT_EQ(http->open().front().request.url, "http://127.0.0.1:18080/close/s3ss10n");
        nc->poll();
        EXPECT_TRUE(codes.empty());
    }
}

}  // namespace
