// The test peer as the end-to-end tests see it: its gateway over TLS verified with the CA it
// made, its log of what arrived, and the client settings the fixture writes for it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Settings.h"
#include "e2e/support/BlockingHttp.h"
#include "e2e/support/Json.h"
#include "e2e/support/PeerFixture.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// Adds nothing to PeerFixture and exists to give these tests their own suite name. The tests drive
// the peer through control(), post to its gateway with a plain blocking client, and read back what
// it logged.
class PeerGatewayTest : public PeerFixture {};

TEST_F(PeerGatewayTest, AnswersAFormPostOverVerifiedTlsAndLogsItsFields) {
    ASSERT_TRUE(control().loadScenario(
        R"({"gateway": {"/gatewaypoker.php": [{"fields": {"errortxt": "ok", "username": "play1a2b3c4d"}}]}})"))
        << control().lastError();

    // The body carries form escapes on purpose: "x+y%26z" must reach the log as "x y&z", with the
    // plus turned into a space and %26 kept inside the value instead of splitting the fields. The
    // rand in the query is logged apart from the posted fields.
    BlockingReply reply = httpPost(gatewayUrl("/gatewaypoker.php?rand=4242.5"),
                                   "cod=play1a2b3c4d&lang=en&parola=x+y%26z&version=144", caFile());
    ASSERT_EQ(reply.error, "");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "errortxt=ok&username=play1a2b3c4d");

    std::optional<platform::Value> fields = waitForRequest("/gatewaypoker.php", 5s);
    ASSERT_TRUE(fields.has_value());
    EXPECT_EQ(fields->text("cod"), "play1a2b3c4d");
    EXPECT_EQ(fields->text("parola"), "x y&z");
    EXPECT_EQ(fields->text("version"), "144");
    // The log still holds the request after waitForRequest handed it out, so reading it here
    // doesn't depend on that call.
    platform::ValueArray entries = control().log("gateway", "/gatewaypoker.php");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["query"].text("rand"), "4242.5");
    EXPECT_GT(entries[0].number("time"), 0);
    // Each request is handed out once.
    EXPECT_FALSE(waitForRequest("/gatewaypoker.php", 100ms).has_value());
}

TEST_F(PeerGatewayTest, CertificateFailsWithoutThePeersCa) {
    // Without a CA file the peer's certificate can't be verified, so the request ends before any
    // HTTP reply and the status stays 0.
    BlockingReply reply = httpPost(gatewayUrl("/gatewaypoker.php"), "a=1");  // the system's CA store only
    EXPECT_NE(reply.error, "");
    EXPECT_EQ(reply.status, 0);
}

TEST_F(PeerGatewayTest, ClientSettingsPointAtTheLivePeer) {
    std::string error;
    std::optional<platform::Settings> s = platform::Settings::loadFile(clientSettingsFile(), &error);
    ASSERT_TRUE(s.has_value()) << error;
    const std::string gateway = "127.0.0.1:" + std::to_string(gatewayPort());
    // One gateway port stands in for all six hosts, so each key must hold the same address.
    for (const char* key : {"servicesHost", "imagesHost", "siteHost", "mediaHost", "tableUpdateHost", "socialPictureHost"})
        EXPECT_EQ(s->get(key), gateway) << key;
    EXPECT_EQ(s->getInt("rtmpPortMap.1935"), rtmpPort());
    EXPECT_EQ(s->getInt("rtmpPortMap.80"), rtmptPort());
    EXPECT_EQ(s->getPath("caFile"), caFile());
    EXPECT_TRUE(std::filesystem::exists(s->getPath("storePublicKey")));
    EXPECT_EQ(s->get("serviceAccessCode"), "tstcod7");  // kept from settings/local.ini
}

TEST(JsonTest, ParsesWhatThePeerWritesAndWritesItBack) {
    std::string error;
    std::optional<platform::Value> v =
        parseJson(R"( {"a": [1, 2.5, -3e2, true, false, null], "s": "x\"\\\u00e9\ud83d\ude00\n", "o": {}} )", &error);
    ASSERT_TRUE(v.has_value()) << error;
    EXPECT_EQ(toJson(*v), "{\"a\":[1,2.5,-300,true,false,null],\"s\":\"x\\\"\\\\\xC3\xA9\xF0\x9F\x98\x80\\n\",\"o\":{}}");
    // Each text breaks the grammar in its own way, such as a trailing comma, a missing colon, a
    // leading zero, or content after the value.
    for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "\"open", "01x", "[1] 2", "\"\\q\""}) {
        EXPECT_FALSE(parseJson(bad).has_value()) << bad;
    }
    // The brackets balance, so only the nesting depth of 300 can make the parser refuse this.
    EXPECT_FALSE(parseJson(std::string(300, '[') + std::string(300, ']')).has_value());
}

}  // namespace
}  // namespace e2e
