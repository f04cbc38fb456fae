/*
 * Drives RemotingClient through a FakeHttpClient, so no network is involved: a call leaves a
 * request in the fake, the test answers it, and the client hands the decoded value to one of the
 * two handlers of that call. Replies are built with the same envelope code that decodes the
 * requests. The number in a target such as /1/onResult ties a reply to its call, and most tests
 * turn on that number. The rest cover failures, destroying the client with calls open, and what
 * may be logged.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/Log.h"
#include "platform/amf/RemotingClient.h"
#include "platform/amf/RemotingEnvelope.h"

using namespace platform;

namespace {

const char* kUrl = "https://services.test/amfphp/gateway.php";

// Collects what the two handlers of a call receive. The handlers hold a reference to it, so it
// must outlive every reply the test delivers.
struct Seen {
    std::vector<Value> results;
    std::vector<Value> statuses;
};

class RemotingClientTest : public ::testing::Test {
protected:
    // Declared before the client on purpose: members are destroyed in reverse order, and the
    // client cancels its requests in this object when it goes.
    FakeHttpClient http;
    std::unique_ptr<RemotingClient> client = std::make_unique<RemotingClient>(http, kUrl, "UsersService");

    // Starts a call with a fixed argument record and returns its number. The value of "cod" is the
    // text the log test searches for, so the two must stay the same.
    std::uint32_t call(Seen& seen, const char* method = "getTop") {
        return client->call(
            method, ValueObject{{"uid", 42}, {"joc", "poker"}, {"cod", "k3y7abc"}, {"callId", 1700000000123.0}},
            [&seen](const Value& v) { seen.results.push_back(v); },
            [&seen](const Value& v) { seen.statuses.push_back(v); });
    }

    // Encodes bodies as a server would send them. Each body's target must start with the response
    // name the request gave, such as /1.
    static std::string reply(std::vector<RemotingBody> bodies) {
        RemotingMessage m;
        m.bodies = std::move(bodies);
        return encodeRemotingMessage(m);
    }
};

TEST_F(RemotingClientTest, PostsOneRequestPerCallAndDeliversTheResult) {
    Seen seen;
    // Numbers start at 1 for a new client. The same number shows up below as the response name /1.
    EXPECT_EQ(call(seen), 1u);
    ASSERT_EQ(http.sent().size(), 1u);
    const HttpRequest& request = http.sent()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, kUrl);
    EXPECT_EQ(request.contentType, "application/x-amf");
    auto sent = decodeRemotingMessage(request.body);
    ASSERT_TRUE(sent.ok());
    ASSERT_EQ(sent.value().bodies.size(), 1u);
    EXPECT_EQ(sent.value().bodies[0].target, "UsersService.getTop");
    EXPECT_EQ(sent.value().bodies[0].response, "/1");
    // The argument record travels as the single element of an array, the parameter list of the
    // remote method.
    EXPECT_EQ(sent.value().bodies[0].value,
              Value::array({Value::object({{"uid", 42}, {"joc", "poker"}, {"cod", "k3y7abc"}, {"callId", 1700000000123.0}})}));

    Value list = Value::array({Value::object({{"username", "ana"}, {"puncte", 1200}})});
    http.respondBody(200, reply({{"/1/onResult", "null", list, AmfEncoding::Amf3}}));
    ASSERT_EQ(seen.results.size(), 1u);
    EXPECT_EQ(seen.results[0], list);
    EXPECT_TRUE(seen.statuses.empty());
    EXPECT_EQ(client->pending(), 0u);
}

TEST_F(RemotingClientTest, FailuresReachTheStatusHandler) {
    struct Case {
        const char* name;
        HttpResponse response;
        const char* code;
        const char* description;  // a part of it
    };
    auto response = [](int status, std::string body, std::string error = {}) {
        HttpResponse r;
        r.status = status;
        r.body = std::move(body);
        r.error = std::move(error);
        return r;
    };
    // Carries its own code, which must reach the handler unchanged in either encoding. A fault
    // that is bare text has none, so the client reports it as Server.Fault with the text as its
    // description.
    Value amf0Fault = Value::object({{"level", "error"}, {"code", "Server.Error"}, {"description", "bad uid"}});
    const Case cases[] = {
        {"AMF0 fault", response(200, reply({{"/1/onStatus", "null", amf0Fault, AmfEncoding::Amf0}})), "Server.Error", "bad uid"},
        {"AMF3 fault", response(200, reply({{"/1/onStatus", "null", amf0Fault, AmfEncoding::Amf3}})), "Server.Error", "bad uid"},
        {"plain-text fault", response(200, reply({{"/1/onStatus", "null", Value("oops"), AmfEncoding::Amf0}})), "Server.Fault", "oops"},
        {"HTTP 500", response(500, "<html>error</html>"), RemotingClient::kCallFailed, "HTTP status 500"},
        {"no connection", response(0, "", "could not connect"), RemotingClient::kCallFailed, "could not connect"},
        {"garbage reply", response(200, "<html>not AMF</html>"), RemotingClient::kBadReply, "undecodable reply"},
        {"empty reply", response(200, ""), RemotingClient::kBadReply, "undecodable reply"},
        {"reply for another call", response(200, reply({{"/9/onResult", "null", Value(1), AmfEncoding::Amf3}})),
         RemotingClient::kNoReply, "no body for /1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh client for each row starts counting at 1 again, which the replies to /1 in the
        // table rely on.
        client = std::make_unique<RemotingClient>(http, kUrl, "UsersService");
        Seen seen;
        call(seen);
        http.respond(c.response);
        EXPECT_TRUE(seen.results.empty());
        // Exactly one report per failed call, checked before the element is read.
        ASSERT_EQ(seen.statuses.size(), 1u);
        EXPECT_EQ(seen.statuses[0].text("code"), c.code);
        EXPECT_NE(seen.statuses[0].text("description").find(c.description), std::string::npos)
            << seen.statuses[0].text("description");
        EXPECT_EQ(client->pending(), 0u);
    }
}

TEST_F(RemotingClientTest, RepliesAreRoutedByCallNumber) {
    Seen first, second;
    call(first, "getTop");
    call(second, "getFriends");
    ASSERT_EQ(http.open().size(), 2u);
    // Both ids are copied before any reply is given, so the answers can go out in reverse without
    // indexing a list that may have changed.
    auto secondId = http.open()[1].id;
    auto firstId = http.open()[0].id;

    HttpResponse r2;
    r2.status = 200;
    r2.body = reply({{"/2/onResult", "null", Value("friends"), AmfEncoding::Amf3}});
    http.respond(r2, secondId);
    // The second call is answered first, and its result must not end up with the handler that has
    // waited longer.
    EXPECT_EQ(second.results, std::vector<Value>{Value("friends")});
    EXPECT_TRUE(first.results.empty());

    HttpResponse r1;
    r1.status = 200;
    r1.body = reply({{"/1/onResult", "null", Value("top"), AmfEncoding::Amf3}});
    http.respond(r1, firstId);
    EXPECT_EQ(first.results, std::vector<Value>{Value("top")});
    EXPECT_TRUE(first.statuses.empty());
    EXPECT_TRUE(second.statuses.empty());
}

TEST_F(RemotingClientTest, OneReplyMayAnswerSeveralCalls) {
    Seen first, second;
    call(first);
    call(second);
    // Answers one request with bodies for both calls, in reverse order and with different
    // outcomes, so each body has to be matched by its number.
    http.respondBody(200, reply({{"/2/onStatus", "null", Value::object({{"code", "x"}}), AmfEncoding::Amf0},
                                 {"/1/onResult", "null", Value(1), AmfEncoding::Amf3}}));
    EXPECT_EQ(first.results.size(), 1u);
    EXPECT_EQ(second.statuses.size(), 1u);
    EXPECT_EQ(http.pending(), 0u);  // the other request was answered already: dropped
    EXPECT_EQ(client->pending(), 0u);
}

TEST_F(RemotingClientTest, HandlersMayDropTheClient) {
    Seen later;
    // Destroys the client from inside its own delivery. The lambda captures the fixture, not the
    // client, so it stays valid; the client must not touch its members after the handler returns,
    // nor deliver the second body.
    client->call("a", {}, [this](const Value&) { client.reset(); }, [](const Value&) {});
    call(later);
    http.respondBody(200, reply({{"/1/onResult", "null", Value(1), AmfEncoding::Amf3},
                                 {"/2/onResult", "null", Value(2), AmfEncoding::Amf3}}));
    EXPECT_EQ(client, nullptr);
    EXPECT_TRUE(later.results.empty());  // its client is gone
    EXPECT_EQ(http.pending(), 0u);
}

TEST_F(RemotingClientTest, DroppingTheClientCancelsItsRequests) {
    Seen seen;
    call(seen);
    call(seen);
    // No reply has arrived, so both requests are still open and the destructor has to withdraw
    // them.
    client.reset();
    EXPECT_EQ(http.pending(), 0u);
}

TEST_F(RemotingClientTest, TheArgumentRecordNeverReachesTheLog) {
    std::string logged;
    log::setSink([&logged](log::Level, std::string_view line) { logged += std::string(line) + "\n"; });
    // Lowers the threshold to Debug, so that detailed lines are searched as well.
    log::setLevel(log::Level::Debug);
    Seen seen;
    call(seen);
    // An HTTP failure makes the client report an error, a path that could also put request data
    // into a log line.
    http.respondBody(500, "");
    // The sink refers to the local string and is shared by the whole process, so it is removed
    // before the checks and before that string dies.
    log::resetSink();
    log::setLevel(log::Level::Info);
    // Shows that the call was logged at all; without it the next check would also pass on an empty
    // log.
    EXPECT_NE(logged.find("UsersService.getTop"), std::string::npos);
    EXPECT_EQ(logged.find("k3y7abc"), std::string::npos);
}

}  // namespace
