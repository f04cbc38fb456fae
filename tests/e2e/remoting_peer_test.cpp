// The client's remoting stack (AMF0 envelope, AMF3 bodies, over the libcurl client) against
// the test peer's gateway, whose codecs were written apart from the client's.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "e2e/support/PeerFixture.h"
#include "platform/Settings.h"
#include "platform/amf/RemotingClient.h"
#include "platform/net/CurlHttpClient.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using platform::Value;
using platform::ValueObject;

// Builds the client's HTTP and remoting objects from the settings the fixture wrote for the live
// peer, so calls take the same configured host and CA as the client's.
class RemotingPeerTest : public PeerFixture {
protected:
    // The base set-up comes first because the settings file it provides is read here. A failed
    // load returns early with both pointers null, which TearDown's resets accept.
    void SetUp() override {
        PeerFixture::SetUp();
        std::string error;
        auto loaded = platform::Settings::loadFile(clientSettingsFile(), &error);
        ASSERT_TRUE(loaded.has_value()) << error;
        settings_ = *loaded;
        http_ = std::make_unique<platform::CurlHttpClient>(platform::CurlHttpClient::optionsFrom(settings_));
        remoting_ = std::make_unique<platform::RemotingClient>(
            *http_, "https://" + settings_.get("servicesHost") + "/amfphp/gateway.php", "UsersService");
    }
    // Released in reverse order of creation: remoting_ was built on *http_, so it goes first, and
    // the peer is shut down last.
    void TearDown() override {
        remoting_.reset();
        http_.reset();
        PeerFixture::TearDown();
    }

    platform::Settings settings_;
    std::unique_ptr<platform::CurlHttpClient> http_;
    std::unique_ptr<platform::RemotingClient> remoting_;
};

TEST_F(RemotingPeerTest, ResultsAndFaultsReachTheirHandlers) {
    // The callId is far beyond AMF3's 29-bit integers, so it has to travel as a double, while
    // puncte still fits an integer; the name checks UTF-8.
    ASSERT_TRUE(control().loadScenario(R"({"remoting": {"getTopList": [{"value": [
        {"username": "Ana ș", "puncte": 1234567, "useru": 42, "callId": 1700000000123}]}]}})"))
        << control().lastError();

    ValueObject record{{"uid", 7}, {"joc", "poker"}, {"tip", "zilnic"}, {"cod", settings_.get("serviceAccessCode")},
                       {"callId", 1.7e12 + 5}, {"version", 144}};
    Value result, goodStatus, badStatus;
    bool goodDone = false, badDone = false;
    // The fault handler sets goodDone too, so an unexpected fault ends the wait at once and is
    // reported with its description below instead of as a timeout.
    remoting_->call("getTopList", record, [&](const Value& v) { result = v, goodDone = true; },
                    [&](const Value& s) { goodStatus = s, goodDone = true; });
    // Works on a copy, so the two records differ only in their access code.
    ValueObject wrongCode = record;
    wrongCode.set("cod", "nocode1");
    remoting_->call("getTopList", wrongCode, [&](const Value&) { badDone = true; },
                    [&](const Value& s) { badStatus = s, badDone = true; });
    // Polling http_ inside the condition is what moves both transfers along; the calls were
    // started without waiting for either.
    ASSERT_TRUE(waitFor([&] { http_->poll(); return goodDone && badDone; }, 8s)) << peerOutput();

    EXPECT_TRUE(goodStatus.isUndefined()) << goodStatus.text("description");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].text("username"), "Ana ș");
    EXPECT_EQ(result[0].number("puncte"), 1234567);
    EXPECT_EQ(result[0].number("callId"), 1700000000123.0);
    EXPECT_FALSE(badStatus.isUndefined());

    // The peer saw the record with its types and the large callId intact.
    auto call = waitForEntry("remoting", [](const Value&) { return true; }, 2s);
    ASSERT_TRUE(call.has_value());
    // The predicate takes whichever call is logged first. Both records carry the same callId and
    // tip, so these checks hold for either one.
    const Value& args = (*call)["args"][0];
    EXPECT_EQ(args.number("callId"), 1.7e12 + 5);
    EXPECT_EQ(args.text("tip"), "zilnic");
}

}  // namespace
}  // namespace e2e
