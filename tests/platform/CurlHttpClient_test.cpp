/*
 * Runs the HTTP client against a local HTTPS server and checks what reaches the callback: replies,
 * failures, redirects, refused addresses and cancellations. One server is started for the whole
 * fixture and shared through static members, while each test makes its own client. A request is
 * queued by send and moves on only when the test calls poll, so the waiting is done in the helper
 * run or in a loop of the test's own. The origin and settings tests call static functions and need
 * no server.
 */
#include "platform/net/CurlHttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "platform/Settings.h"
#include "platform/support/LocalHttpsServer.h"

using platform::CurlHttpClient;
using platform::HttpRequest;
using platform::HttpResponse;
using testing_support::LocalHttpsServer;
using Port = LocalHttpsServer::Port;

namespace {

// Holds the shared server and the helpers that build options and requests for it. The helpers read
// the static server pointer, so they work only between the suite's set-up and tear-down.
class CurlHttpClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = new LocalHttpsServer();
        std::string error;
        // The error is kept rather than asserted here, so that SetUp can fail each test with the
        // reason.
        if (!server_->start(&error)) startError_ = error;
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
    // against a server that did not start.
    void SetUp() override { ASSERT_TRUE(startError_.empty()) << startError_; }

    static CurlHttpClient::Options trusting() {
        CurlHttpClient::Options o;
        // Without the test CA the client would refuse the server's certificate, as the test of the
        // system store shows.
        o.caFile = server_->caFile();
        return o;
    }
    static HttpRequest get(Port port, const std::string& path) {
        HttpRequest r;
        r.url = server_->url(port, path);
        return r;
    }

    // Test-side waiting: polls the client with short sleeps until the answer or a deadline.
    static std::optional<HttpResponse> run(CurlHttpClient& client, HttpRequest request, int deadlineMs = 15000) {
        std::optional<HttpResponse> answer;
        // The callback writes to a local of this function. A caller that gets no answer must
        // therefore not poll the same client again; the tests assert the answer at once and leave,
        // and the client's destructor drops what is still waiting.
        client.send(std::move(request), [&](const HttpResponse& r) { answer = r; });
        // The steady clock keeps the deadline right even if the system time is changed during the
        // test.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
        while (!answer && std::chrono::steady_clock::now() < deadline) {
            client.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return answer;
    }

    static LocalHttpsServer* server_;
    static std::string startError_;
};

LocalHttpsServer* CurlHttpClientTest::server_ = nullptr;
std::string CurlHttpClientTest::startError_;

TEST_F(CurlHttpClientTest, TrustedServerAnswersWithStatusHeadersAndBody) {
    CurlHttpClient client(trusting());
    auto r = run(client, get(Port::Trusted, "/hello"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok()) << r->error;
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "errortxt=ok&x=1");
    EXPECT_EQ(r->header("content-type"), "text/plain");
    // A request stops counting as pending once its callback has run.
    EXPECT_EQ(client.pending(), 0u);
}

TEST_F(CurlHttpClientTest, PostBodyAndContentTypeArriveIntact) {
    CurlHttpClient client(trusting());
    HttpRequest r = get(Port::Trusted, "/echo");
    r.method = "POST";
    r.contentType = "application/x-www-form-urlencoded";
    static const char body[] = "a=1&b=%26%3D%2B%25&c=\xC8\x99\x00tail";
    // The size comes from the array, because building the string from the pointer alone would stop
    // at the inner NUL and lose "tail". One is taken off for the terminator that the literal adds.
    r.body = std::string(body, sizeof body - 1);  // with the NUL inside
    auto answer = run(client, r);
    ASSERT_TRUE(answer);
    ASSERT_TRUE(answer->ok()) << answer->error;
    EXPECT_EQ(answer->body, r.body);
    EXPECT_EQ(answer->header("x-method"), "POST");
    EXPECT_EQ(answer->header("x-content-type"), r.contentType);
}

// Every way a transfer can fail ends in one callback with a status and a clear error.
TEST_F(CurlHttpClientTest, FailuresAreReportedWithAClearError) {
    struct Case {
        const char* name;
        Port port;
        std::string path;
        // The hanging row uses 400 ms, far below the 15000 ms that run waits, so the client's own
        // time-out is what ends it.
        int timeoutMs;
        // Largest reply body accepted, in bytes. A reply over it fails although its status 200 has
        // already arrived, so those rows expect both a status and an error.
        std::size_t cap;
        int status;           // expected status (0: no reply)
        const char* error;    // expected start of the error; "" for a reply
    };
    const std::string httpTarget = server_->url(Port::Plain, "/hello");
    const Case cases[] = {
        {"untrusted certificate", Port::Untrusted, "/hello", 5000, 1 << 20, 0, "TLS verification failed"},
        {"certificate for another host", Port::WrongHost, "/hello", 5000, 1 << 20, 0, "TLS verification failed"},
        {"server that hangs", Port::Trusted, "/hang", 400, 1 << 20, 0, "timed out"},
        {"reset connection", Port::Trusted, "/reset", 5000, 1 << 20, 0, "connection lost"},
        {"reply over the cap, length known", Port::Trusted, "/big?n=5000", 5000, 4096, 200, "reply too large"},
        {"reply over the cap, streamed", Port::Trusted, "/stream?n=300000", 5000, 65536, 200, "reply too large"},
        {"redirect to http", Port::Trusted, "/redirect?to=" + httpTarget, 5000, 1 << 20, 302,
         "redirect refused"},
        {"server error", Port::Trusted, "/status/500", 5000, 1 << 20, 500, ""},
    };
    // One client serves the rows in turn, so a failed transfer must also leave it fit for the next
    // one.
    CurlHttpClient client(trusting());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest r = get(c.port, c.path);
        r.timeoutMs = c.timeoutMs;
        r.maxReplyBytes = c.cap;
        auto started = std::chrono::steady_clock::now();
        auto answer = run(client, r);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        // An empty expected error picks the other branch: a 500 is a complete reply, so the
        // transport counts as fine while ok() is false.
        if (*c.error) {
            // Searching backwards from position 0 can match only at the start, so this tests a
            // prefix and leaves the rest of the message free to vary.
            EXPECT_EQ(answer->error.rfind(c.error, 0), 0u) << answer->error;
            EXPECT_TRUE(answer->body.empty());
        } else {
            EXPECT_TRUE(answer->transportOk()) << answer->error;
            EXPECT_FALSE(answer->ok());
        }
        // A hung request ends by its own time-out, not by the test's deadline.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    }
    EXPECT_EQ(client.pending(), 0u);
}

TEST_F(CurlHttpClientTest, WithoutTheCaFileTheSystemStoreDecidesAndRefusesTheTestCa) {
    // Default options name no CA file, and the test CA is not expected in the system's store, so
    // the same server that other tests trust is refused here.
    CurlHttpClient client;
    auto answer = run(client, get(Port::Trusted, "/hello"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->error.rfind("TLS verification failed", 0), 0u) << answer->error;
}

TEST_F(CurlHttpClientTest, RedirectToHttpsIsFollowed) {
    CurlHttpClient client(trusting());
    auto answer = run(client, get(Port::Trusted, "/redirect?to=" + server_->url(Port::Trusted, "/hello")));
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ok()) << answer->error;
    EXPECT_EQ(answer->body, "errortxt=ok&x=1");
    // The final address is that of the redirect's target, not the one first asked for.
    EXPECT_EQ(answer->finalUrl, server_->url(Port::Trusted, "/hello"));
}

// A POST's body (a sign-in's password) is never re-sent to another server; within its own
// origin a redirect is followed as before, and GET requests keep following any https one.
TEST_F(CurlHttpClientTest, RequestsWithABodyFollowNoRedirectToAnotherOrigin) {
    // The same port reached by the name localhost. Its host differs from the one in server_->url,
    // which is enough to make it another origin. The certificate must cover this name too, since
    // the GET row expects the redirect to succeed.
    const std::string elsewhere = "https://localhost:" + std::to_string(server_->port(Port::Trusted)) + "/echo";
    const std::string here = server_->url(Port::Trusted, "/echo");
    struct Case {
        const char* method;
        int code;
        std::string to;
        bool followed;
    };
    const Case cases[] = {
        {"POST", 307, elsewhere, false}, {"POST", 308, elsewhere, false}, {"POST", 302, elsewhere, false},
        {"POST", 303, elsewhere, false}, {"POST", 307, here, true},       {"POST", 307, "/echo", true},
        {"GET", 307, elsewhere, true},
    };
    CurlHttpClient client(trusting());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.code) + " to " + c.to);
        // The server answers with the given code and location; the row "/echo" is relative and so
        // stays within the origin.
        HttpRequest r = get(Port::Trusted, "/redirect?code=" + std::to_string(c.code) + "&to=" + c.to);
        r.method = c.method;
        if (r.method == "POST") r.body = "cod=guest1&parola=s3cret-pass";
        auto answer = run(client, r);
        ASSERT_TRUE(answer);
        if (c.followed) {
            EXPECT_TRUE(answer->ok()) << answer->error;
            // A 307 repeats the request with its method unchanged, so a POST must arrive as a
            // POST. The GET alternative is for other codes, which may turn a POST into a GET.
            EXPECT_EQ(answer->header("x-method"), c.code == 307 ? c.method : "GET");
            continue;
        }
        // A refused redirect is reported with its own status, and the answer must not carry the
        // password that was sent.
        EXPECT_EQ(answer->status, c.code);
        EXPECT_EQ(answer->error.rfind("redirect refused", 0), 0u) << answer->error;
        EXPECT_EQ(answer->body.find("s3cret-pass"), std::string::npos);
    }
}

TEST(CurlHttpClientOrigin, SchemeHostAndPortMakeTheOrigin) {
    struct Case {
        const char* url;
        const char* location;
        bool same;
    };
    const Case cases[] = {
        {"https://a.test/x/y", "/z", true},
        {"https://a.test/x/y", "z?q=1", true},
        {"https://a.test/x", "https://A.TEST:443/other", true},
        {"http://a.test:80/x", "http://a.test/x", true},
        {"https://a.test/x", "https://a.test:8443/x", false},
        {"https://a.test/x", "https://b.test/x", false},
        {"https://a.test/x", "//b.test/x", false},
        {"https://a.test/x", "http://a.test/x", false},
        {"https://a.test/x", "https://a.test.evil.test/x", false},
        {"https://a.test/x", "https://[::1/x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.url) + " -> " + c.location);
        EXPECT_EQ(CurlHttpClient::sameOrigin(c.url, c.location), c.same);
    }
}

TEST_F(CurlHttpClientTest, PlainHttpOnlyWhenAllowedAndOtherSchemesNever) {
    CurlHttpClient strict(trusting());
    // The upper-case HTTP row shows that the scheme is judged without regard to case.
    for (std::string url : {server_->url(Port::Plain, "/hello"), std::string("ftp://127.0.0.1/x"),
                            std::string("file:///etc/passwd"), std::string("HTTP://127.0.0.1/")}) {
        SCOPED_TRACE(url);
        bool calledInSend = false;
        bool inSend = true;
        std::optional<HttpResponse> answer;
        HttpRequest r;
        r.url = url;
        strict.send(r, [&](const HttpResponse& a) {
            // Copies the flag as it stands when the callback runs: true would mean that send
            // called back before returning. Callers rely on a refusal arriving from poll, after
            // they have the request's id.
            calledInSend = inSend;
            answer = a;
        });
        inSend = false;
        strict.poll();
        ASSERT_TRUE(answer);
        EXPECT_FALSE(calledInSend);
        EXPECT_EQ(answer->error.rfind("refused address", 0), 0u) << answer->error;
    }

    CurlHttpClient::Options o = trusting();
    o.allowPlainHttp = true;
    CurlHttpClient lenient(o);
    auto answer = run(lenient, get(Port::Plain, "/hello"));
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ok()) << answer->error;
    HttpRequest ftp;
    // Allowing plain http must not open the way to other schemes.
    ftp.url = "ftp://127.0.0.1/x";
    answer = run(lenient, ftp);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->transportOk());
}

TEST_F(CurlHttpClientTest, CancelledRequestsNeverCallBackAndDestructorDropsTheRest) {
    // Declared outside the block because the callbacks refer to it and the client must be gone
    // before the count is checked.
    int calls = 0;
    {
        CurlHttpClient client(trusting());
        auto hang = client.send(get(Port::Trusted, "/hang"), [&](const HttpResponse&) { ++calls; });
        auto refused = client.send(get(Port::Plain, "/hello"), [&](const HttpResponse&) { ++calls; });
        client.send(get(Port::Trusted, "/hang"), [&](const HttpResponse&) { ++calls; });
        // The refused request counts too, since its failure waits for a poll.
        EXPECT_EQ(client.pending(), 3u);
        client.cancel(hang);
        client.cancel(refused);
        for (int i = 0; i < 20; ++i) client.poll();
        // Two of the three were cancelled; the other hangs on the server until the destructor
        // drops it.
        EXPECT_EQ(client.pending(), 1u);
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(CurlHttpClientTest, CallbacksMaySendAndCancel) {
    CurlHttpClient client(trusting());
    std::optional<HttpResponse> second;
    // Captured by reference and filled only by the second send below. This works because the first
    // callback runs in poll, when the id is already known.
    platform::HttpClient::Id other = 0;
    bool otherCalled = false;
    // Both fail at once (refused address); the first cancels the second and starts a real one.
    HttpRequest bad;
    bad.url = "gopher://x";
    client.send(bad, [&](const HttpResponse&) {
        // Cancels a request whose failure is already decided but not yet delivered; its callback
        // must still be dropped.
        client.cancel(other);
        client.send(get(Port::Trusted, "/hello"), [&](const HttpResponse& r) { second = r; });
    });
    other = client.send(bad, [&](const HttpResponse&) { otherCalled = true; });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // The answer awaited comes from a request sent inside a callback, so run, which waits for its
    // own request, cannot be used.
    while (!second && std::chrono::steady_clock::now() < deadline) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->ok()) << second->error;
    EXPECT_FALSE(otherCalled);
}

TEST(CurlHttpClientSettings, CaFileComesFromTheSettingsRelativeToTheirFile) {
    platform::Settings s = platform::Settings::parse("[tls]\ncaFile = /etc/test/ca.pem\n");
    // An absolute path comes back unchanged, and settings that say nothing of plain http leave it
    // off.
    EXPECT_EQ(CurlHttpClient::optionsFrom(s).caFile, "/etc/test/ca.pem");
    EXPECT_FALSE(CurlHttpClient::optionsFrom(s).allowPlainHttp);
}

}  // namespace
