// Server addresses: built the client's way, parsed back, and the port map.
#include <gtest/gtest.h>

#include "platform/Settings.h"
#include "platform/rtmp/RtmpUrl.h"

using namespace platform;

// Checks that server addresses are joined from their parts and split again, and that ports are
// translated through the settings, all without opening a connection. An address with no port gets
// 1935 for rtmp and 80 for rtmpt; the port map is a separate step that the parser does not apply.
TEST(RtmpUrl, BuildsAndParsesTheClientsAddresses) {
    EXPECT_EQ(buildRtmpUrl("rtmp://", "host", "", "/holdemv2/c2m15"), "rtmp://host/holdemv2/c2m15");
    EXPECT_EQ(buildRtmpUrl("rtmpt://", "host", ":80", "/turneu/7"), "rtmpt://host:80/turneu/7");

    struct Case {
        const char* text;
        bool tunnelled;
        const char* host;
        int port;
        const char* app;
        const char* instance;
    };
    // The scheme is matched in any letter case and IPv6 brackets are dropped from the host. The
    // instance keeps its inner slashes but loses the query, and is empty when only an app is
    // given.
    const Case cases[] = {
        {"rtmp://host/holdemv2/c2m15", false, "host", 1935, "holdemv2", "c2m15"},
        {"rtmp://host:80/holdemv2/c2m15", false, "host", 80, "holdemv2", "c2m15"},
        {"rtmpt://host:80/turneu_c1/c3m4", true, "host", 80, "turneu_c1", "c3m4"},
        {"RTMPT://10.0.0.1/holdem_lobby/2", true, "10.0.0.1", 80, "holdem_lobby", "2"},
        {"rtmp://[::1]:1935/turneu/9", false, "::1", 1935, "turneu", "9"},
        {"rtmp://host/app", false, "host", 1935, "app", ""},
        {"rtmp://host/app/a/b?x=1", false, "host", 1935, "app", "a/b"},
    };
    for (const Case& c : cases) {
        auto url = parseRtmpUrl(c.text);
        ASSERT_TRUE(url) << c.text;
        EXPECT_EQ(url->tunnelled, c.tunnelled) << c.text;
        EXPECT_EQ(url->host, c.host) << c.text;
        EXPECT_EQ(url->port, c.port) << c.text;
        EXPECT_EQ(url->app, c.app) << c.text;
        EXPECT_EQ(url->instance, c.instance) << c.text;
    }
    EXPECT_EQ(parseRtmpUrl("rtmp://host/holdemv2/c2m15")->appPath(), "holdemv2/c2m15");
    // Ports 0 and 65536 lie just outside the valid range of 1 to 65535.
    for (const char* bad : {"http://host/app", "rtmp://", "rtmp:///app", "rtmp://host:0/a", "rtmp://host:65536/a",
                            "rtmp://host:x/a", "rtmp://ho st/a", "rtmps://host/a", "host/app"})
        EXPECT_FALSE(parseRtmpUrl(bad)) << bad;
}

TEST(RtmpUrl, PortMapFromSettings) {
    // The key ending in x is no port number and must not disturb the others. A port without an
    // entry, such as 443, maps to itself.
    auto settings = Settings::parse("[ports]\nrtmpPortMap.1935 = 11935\nrtmpPortMap.80 = 18080\nrtmpPortMap.x = 5\n");
    auto map = RtmpPortMap::fromSettings(settings);
    EXPECT_EQ(map.map(1935), 11935);
    EXPECT_EQ(map.map(80), 18080);
    EXPECT_EQ(map.map(443), 443);
}
