// The client's RTMP stack against the test peer's servers, plain and tunnelled: two codecs
// written apart from each other must agree on the handshake, the connect record, status
// events and shared-object syncs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "e2e/support/PeerFixture.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/rtmp/NetConnection.h"
#include "platform/rtmp/RtmpUrl.h"
#include "platform/rtmp/SharedObject.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using platform::Value;

// Each test runs once per URL scheme, since the scheme is the parameter and lobbyUrl() builds the
// address from it. Status codes gather in codes_ in order of arrival, and the tests read the
// outcome from there by index.
class RtmpPeerTest : public PeerFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        PeerFixture::SetUp();
        std::string error;
        auto loaded = platform::Settings::loadFile(clientSettingsFile(), &error);
        ASSERT_TRUE(loaded.has_value()) << error;
        settings_ = *loaded;
        platform::CurlHttpClient::Options options = platform::CurlHttpClient::optionsFrom(settings_);
        options.allowPlainHttp = true;  // the tunnel is plain HTTP by its nature
        http_ = std::make_unique<platform::CurlHttpClient>(options);
        // The environment takes plain pointers to clock_ and http_, so both must outlive
        // connection_. The members are declared in that order, and TearDown keeps it too.
        platform::RtmpEnvironment env;
        env.clock = &clock_;
        env.http = http_.get();
        env.ports = platform::RtmpPortMap::fromSettings(settings_);
        connection_ = std::make_unique<platform::NetConnection>(env);
        // Set before a test can call connect(), so that codes_[0] is the first status event of the
        // connection.
        connection_->setStatusListener([this](const Value& info) { codes_.push_back(info.text("code")); });
    }

    void TearDown() override {
        // The connection goes before the HTTP client it points to, and both go before the base
        // fixture's own teardown.
        connection_.reset();
        http_.reset();
        PeerFixture::TearDown();
    }

    std::string lobbyUrl() const {
        // rtmp:// + host + "" or rtmpt:// + host + ":80", as the client builds them.
        const bool tunnel = std::string(GetParam()) == "rtmpt://";
        return platform::buildRtmpUrl(GetParam(), "127.0.0.1", tunnel ? ":80" : "", "/holdem_lobby/1");
    }

    // Polls both objects in each round before testing `done`, so the condition sees what that
    // round brought in.
    bool pollUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 8s) {
        return waitFor(
            [&] {
                http_->poll();
                connection_->poll();
                return done();
            },
            timeout);
    }

    platform::SystemClock clock_;
    platform::Settings settings_;
    std::unique_ptr<platform::CurlHttpClient> http_;
    std::unique_ptr<platform::NetConnection> connection_;
    std::vector<std::string> codes_;
};

TEST_P(RtmpPeerTest, LobbyConnectsAndItsTableListSyncs) {
    // The access code travels as "pc" in the connect record. WrongAccessCodeIsRejected sends
    // another text under the same key and expects the refusal.
    Value record = Value::object({{"pc", settings_.get("lobbyAccessCode")}});
    ASSERT_TRUE(connection_->connect(lobbyUrl(), {record}));
    ASSERT_TRUE(pollUntil([&] { return !codes_.empty(); })) << peerOutput();
    ASSERT_EQ(codes_[0], platform::netstatus::kConnectSuccess);
    EXPECT_TRUE(connection_->connected());

    auto rooms = platform::SharedObject::getRemote("chatRooms", connection_->uri());
    int syncs = 0;
    // Set before rooms->connect(), so that the first sync is counted.
    rooms->setSyncListener([&](const std::vector<platform::SharedObject::Change>&) { ++syncs; });
    ASSERT_TRUE(rooms->connect(*connection_));
    // Both conditions are needed: a sync that leaves the object empty must not end the wait.
    ASSERT_TRUE(pollUntil([&] { return syncs > 0 && !rooms->data().empty(); })) << peerOutput();
    EXPECT_GE(rooms->data().size(), 1u);

    connection_->close();
    // The success code is still at index 0, so the close event is awaited as a second entry and
    // read as codes_[1].
    ASSERT_TRUE(pollUntil([&] { return codes_.size() > 1; }, 2s));
    EXPECT_EQ(codes_[1], platform::netstatus::kConnectClosed);
    EXPECT_FALSE(connection_->connected());
}

TEST_P(RtmpPeerTest, WrongAccessCodeIsRejected) {
    ASSERT_TRUE(connection_->connect(lobbyUrl(), {Value::object({{"pc", "not-the-code"}})}));
    ASSERT_TRUE(pollUntil([&] { return !codes_.empty(); })) << peerOutput();
    EXPECT_EQ(codes_[0], platform::netstatus::kConnectRejected);
    EXPECT_FALSE(connection_->connected());
}

// The names are spelled out because GoogleTest allows only letters, digits and underscores in
// them, and the schemes contain ":" and "/".
INSTANTIATE_TEST_SUITE_P(Transports, RtmpPeerTest, ::testing::Values("rtmp://", "rtmpt://"),
                         [](const auto& info) { return std::string(info.param) == "rtmp://" ? "Plain" : "Tunnelled"; });

}  // namespace
}  // namespace e2e
