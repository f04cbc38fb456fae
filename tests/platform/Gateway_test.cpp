/*
 * Checks how a gateway turns form fields into an HTTPS POST and routes the reply to one of two
 * handlers. A fake client records requests and lets a test answer them by hand; the last test
 * sends fields through the real client to a local server. A reply has to pass the transport,
 * status, size and form checks before the complete handler sees it, and a failure in one of them
 * goes to the IO error handler. Cancelling silences both.
 */
#include "platform/net/Gateway.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <regex>
#include <set>
#include <thread>

#include "platform/Settings.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/support/LocalHttpsServer.h"

using platform::FakeHttpClient;
using platform::FormData;
using platform::Gateway;
using platform::GatewayError;
using platform::HttpResponse;

namespace {

TEST(Gateway, RandomQueryValueIsARealBelow100000WithAFraction) {
    // The whole part is 0 or up to five digits without a leading zero, and a fraction is required:
    // 42.5 passes, while 042.5, 42 and 1e-05 fail.
    const std::regex shape("^(0|[1-9][0-9]{0,4})\\.[0-9]+$");
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        std::string r = Gateway::randomQueryValue();
        ASSERT_TRUE(std::regex_match(r, shape)) << r;
        double v = std::stod(r);
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 100000.0);
        seen.insert(r);
    }
    // Repeats are possible in random draws, so up to nine among the 2000 are tolerated.
    EXPECT_GT(seen.size(), 1990u);
}

TEST(Gateway, PostsFormFieldsToTheServicesHostWithRand) {
    FakeHttpClient http;
    Gateway gateway(http, platform::Settings::parse("servicesHost = gw.test:8443\n"));
    // Null handlers are accepted here, as the test looks just at what was sent.
    gateway.post("/gatewaypoker.php", {{"cod", "play1a2b"}, {"lang", "ro"}, {"t", "a b&c"}}, nullptr, nullptr);
    // postTo replaces the configured host together with its port, and an empty field list is
    // allowed.
    gateway.postTo("img.test", "/usr/upload.php", {}, nullptr, nullptr);
    ASSERT_EQ(http.sent().size(), 2u);
    const auto& r = http.sent()[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_TRUE(std::regex_match(r.url, std::regex(R"(^https://gw\.test:8443/gatewaypoker\.php\?rand=[0-9]+\.[0-9]+$)")))
        << r.url;
    EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(r.body, "cod=play1a2b&lang=ro&t=a%20b%26c");
    EXPECT_EQ(http.sent()[1].url.rfind("https://img.test/usr/upload.php?rand=", 0), 0u);
    // The first = in either URL belongs to rand, so these substrings compare the random values,
    // which must differ between requests.
    EXPECT_NE(http.sent()[0].url.substr(http.sent()[0].url.find('=')),
              http.sent()[1].url.substr(http.sent()[1].url.find('=')));
}

// Each completion reaches exactly one of the two handlers.
TEST(Gateway, ReplyGoesToCompleteOrToIOError) {
    struct Case {
        const char* name;
        HttpResponse response;
        bool complete;
        int status;
        const char* error;  // start of the IO error
    };
    auto reply = [](int status, std::string body, std::string error = {}) {
        HttpResponse r;
        r.status = status;
        r.body = std::move(body);
        r.error = std::move(error);
        return r;
    };
    // A code word such as badpass still completes, since the gateway leaves the meaning of fields
    // to its caller. With status 500 a readable form is not enough. Status 0 stands for a transfer
    // that produced no HTTP answer, so its error text comes from the client.
    const Case cases[] = {
        {"form reply", reply(200, "errortxt=ok&credits=1500"), true, 0, ""},
        {"form reply with a code word", reply(200, "errortxt=badpass"), true, 0, ""},
        {"server error", reply(500, "errortxt=ok"), false, 500, "HTTP status 500"},
        {"not found", reply(404, ""), false, 404, "HTTP status 404"},
        {"transport failure", reply(0, "", "timed out: after 30000 ms"), false, 0, "timed out"},
        {"HTML page", reply(200, "<html>oops</html>"), false, 200, "not a form-encoded reply"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHttpClient http;
        Gateway gateway(http, "gw.test");
        int completes = 0, errors = 0;
        std::optional<FormData> data;
        GatewayError failure;
        gateway.post(
            "/x.php", {},
            [&](const FormData& d) {
                ++completes;
                data = d;
            },
            [&](const GatewayError& e) {
                ++errors;
                failure = e;
            });
        http.respond(c.response);
        // The sum catches both a reply that reaches neither handler and one that reaches both.
        EXPECT_EQ(completes + errors, 1);
        EXPECT_EQ(completes == 1, c.complete);
        if (c.complete) {
            EXPECT_EQ(data->pairs.front().first, "errortxt");
        } else {
            EXPECT_EQ(failure.status, c.status);
            EXPECT_EQ(failure.error.rfind(c.error, 0), 0u) << failure.error;
        }
    }
}

// A count of 2 gives f0=v&f1=v; the separator is skipped before the first field, and 0 gives empty
// text.
std::string formOfFields(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += (i ? "&f" : "f") + std::to_string(i) + "=v";
    return text;
}

std::string repeated(const std::string& text, std::size_t times) {
    std::string out;
    // Reserving once avoids repeated growth over the 300,000 copies used below.
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

// A reply is read and decoded only up to the caps its request states (a default that fits the
// form replies); a larger one is an IO error, whatever the HTTP client let through.
TEST(Gateway, RepliesOverTheirCapsAreIOErrors) {
    struct Case {
        const char* name;
        platform::ReplyLimits limits;
        std::string body;
        const char* error;  // "" for a reply that completes
    };
    const platform::ReplyLimits defaults;
    // "errortxt=" is 9 characters long, so this body is exactly maxBytes, and one more x puts it
    // over.
    const std::string padded = "errortxt=" + std::string(defaults.maxBytes - 9, 'x');
    // The size check comes before the field count: 20 fields make 109 bytes, over both caps of
    // {64, 3}, and the reply counts as too large. Four fields make 19 bytes, well under 1024, so
    // there the field cap of 3 decides. The 600 KB body likewise fits by size and fails by its
    // number of fields.
    const Case cases[] = {
        {"start-up sized reply", defaults, formOfFields(410), ""},
        {"at the default caps", defaults, formOfFields(defaults.maxFields), ""},
        {"one field too many", defaults, formOfFields(defaults.maxFields + 1), "not a form-encoded reply: more than 4096"},
        {"900,000 fields in 8 MiB", defaults, formOfFields(900000), "reply too large"},
        {"300,000 fields in 600 KB", defaults, repeated("a&", 300000), "not a form-encoded reply: more than 4096"},
        {"one byte within the cap", defaults, padded, ""},
        {"one byte over the cap", defaults, padded + "x", "reply too large"},
        {"the caller's own caps", {64, 3}, formOfFields(20), "reply too large"},
        {"the caller's field cap", {1024, 3}, formOfFields(4), "not a form-encoded reply: more than 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHttpClient http;
        Gateway gateway(http, "gw.test");
        std::optional<FormData> data;
        std::optional<GatewayError> failure;
        gateway.post("/x.php", {}, [&](const FormData& d) { data = d; }, [&](const GatewayError& e) { failure = e; },
                     c.limits);
        // The cap is read from the open request, before the reply is delivered.
        EXPECT_EQ(http.open().front().request.maxReplyBytes, c.limits.maxBytes) << "the HTTP client stops there";
        http.respondBody(200, c.body);
        // An empty string begins with its terminating zero, so this is false for the cases that
        // should complete.
        if (*c.error) {
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->error.rfind(c.error, 0), 0u) << failure->error;
        } else {
            EXPECT_TRUE(data) << (failure ? failure->error : "");
        }
    }
}

TEST(Gateway, CancelledRequestCallsNeitherHandler) {
    FakeHttpClient http;
    Gateway gateway(http, "gw.test");
    int calls = 0;
    auto id = gateway.post("/x.php", {}, [&](const FormData&) { ++calls; }, [&](const GatewayError&) { ++calls; });
    gateway.cancel(id);
    // False means that no waiting request took the reply.
    EXPECT_FALSE(http.respondBody(200, "errortxt=ok"));
    EXPECT_EQ(calls, 0);
}

// Fields travel through the real client to a server that decodes them with its own codec.
TEST(Gateway, FieldsArriveIntactAtARealServer) {
    testing_support::LocalHttpsServer server;
    std::string error;
    ASSERT_TRUE(server.start(&error)) << error;
    platform::CurlHttpClient::Options o;
    // The client is given the test server's own certificate authority, without which it would have
    // no reason to accept the server's certificate.
    o.caFile = server.caFile();
    platform::CurlHttpClient http(o);
    Gateway gateway(http, "127.0.0.1:" + std::to_string(server.port(testing_support::LocalHttpsServer::Port::Trusted)));
    // The values cover the form's own separators, multi-byte text and an empty field, which must
    // not be dropped on the way.
    platform::FormPairs fields = {{"cod", "a&b=c+d%e f"}, {"lang", "\xC8\x99\xC8\x9B"}, {"empty", ""}};
    std::optional<FormData> reply;
    std::optional<GatewayError> failure;
    gateway.post("/form", fields, [&](const FormData& d) { reply = d; }, [&](const GatewayError& e) { failure = e; });
    // The steady clock is unaffected by changes to the system time, and the limit turns a server
    // that does not answer into a failed test instead of a hang.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!reply && !failure && std::chrono::steady_clock::now() < deadline) {
        // The real client needs polling to make progress, so the loop keeps calling it until one
        // of the handlers has stored something.
        http.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(reply) << (failure ? failure->error : "no answer");
    // The reply carries the three posted fields in order, followed by rand from the query string.
    // The count has to be asserted first, because the slice below reads three pairs.
    ASSERT_EQ(reply->pairs.size(), 4u);
    EXPECT_EQ(platform::FormPairs(reply->pairs.begin(), reply->pairs.begin() + 3), fields);
    EXPECT_TRUE(std::regex_match(reply->get("rand"), std::regex("^[0-9]+\\.[0-9]+$"))) << reply->get("rand");
}

}  // namespace
