/*
 * Checks the device layer: which links may be opened, how version and route texts are read, and
 * how the desktop and fake devices report what they were asked. Link rules are tested on
 * LinkPolicy alone and then through both devices. On the desktop device, the end of the link
 * opener is noticed in poll, so that test polls in a loop. A manual clock stands in for time,
 * while the opener test changes PATH and the log sink for the whole process and puts both back at
 * its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/Log.h"

#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/device/DesktopDeviceServices.h"
#include "platform/device/FakeDeviceServices.h"
#include "platform/device/LinkPolicy.h"

using platform::DesktopDeviceServices;
using platform::LinkPolicy;

namespace {

// Only a prefix: by itself it names no app and is refused, and it passes once an id follows.
const char* kAppStore = "itms-apps://apps.example.test/app/id";

TEST(LinkPolicy, OpensWebAndStoreAddressesAndRefusesTheRest) {
    struct Case {
        std::string url;
        bool allowed;
    };
    // Web addresses need a host, and store links need an id. A leading dash is refused, as a
    // command could take it for an option. Spaces, control characters, quotes, backquotes,
    // backslashes and raw non-ASCII bytes are refused too, while an apostrophe and percent escapes
    // pass. The last row exceeds the length limit because the maximum is used up by the path
    // alone.
    const Case cases[] = {
        {"https://site.test/rules.php?lang=ro", true},
        {"HTTPS://site.test/", true},
        {"http://site.test/page", true},
        {"market://details?id=local.poker.app&reviewId=0", true},
        {std::string(kAppStore) + "100000000", true},
        {"market://details?id=", false},
        {kAppStore, false},
        {"itms-apps://elsewhere.test/app/id1", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<b>x</b>", false},
        {"ftp://site.test/", false},
        {"--help", false},
        {"-https://site.test/", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://site.test/a b", false},
        {"https://site.test/\n--new-window", false},
        {"https://site.test/\x1b[2J", false},
        {"https://site.test/\x7f", false},
        {"https://site.test/`id`", false},
        {"https://site.test/\"x\"", false},
        {"https://site.test/a\\b", false},
        {"https://site.test/it's", true},
        {"https://site.test/\xC8\x99", false},
        {"https://site.test/%C8%99?a=1&b=(2)#top", true},
        {"", false},
        {"https://site.test/" + std::string(LinkPolicy::kMaxLength, 'a'), false},
    };
    LinkPolicy policy(kAppStore);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(policy.allows(c.url), c.allowed);
        // Both calls must agree, so a caller that asks only for the command cannot get round the
        // rules.
        auto command = policy.browserCommand(c.url);
        ASSERT_EQ(command.has_value(), c.allowed);
        if (command) {
            // The address stays one whole argument of its own.
            EXPECT_EQ(*command, (std::vector<std::string>{"xdg-open", c.url}));
        }
    }
    // Without the setting no App Store link passes.
    EXPECT_FALSE(LinkPolicy().allows(std::string(kAppStore) + "1"));
    EXPECT_TRUE(LinkPolicy::fromSettings(platform::Settings::parse(std::string("APP_STORE_BASE_URI = ") + kAppStore))
                    .allows(std::string(kAppStore) + "1"));
}

// Reading stops after the second number, or earlier at a character that is no digit or dot:
// "6-rc1" gives 6. With no leading number only the name is left, and an empty name becomes Linux.
TEST(DesktopDeviceServices, OsVersionIsKernelNameWithMajorAndMinor) {
    EXPECT_EQ(DesktopDeviceServices::osVersionText("Linux", "6.1.0-13-amd64"), "Linux 6.1");
    EXPECT_EQ(DesktopDeviceServices::osVersionText("Linux", "5.15.90.1-microsoft-standard"), "Linux 5.15");
    EXPECT_EQ(DesktopDeviceServices::osVersionText("Linux", "6-rc1"), "Linux 6");
    EXPECT_EQ(DesktopDeviceServices::osVersionText("", "weird"), "Linux");
}

TEST(DesktopDeviceServices, DefaultRoutesIgnoreOtherRoutesAndOrder) {
    const char* header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n";
    // Only the first row has the destination 00000000 that marks a default route; the second leads
    // to the local network and is left out.
    std::string one = std::string(header) + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\n" +
                      "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\n";
    // The wlan0 row comes first here, yet the result lists eth0 first. A fixed order keeps a mere
    // reshuffle of the table from looking like a network change.
    std::string two = std::string(header) + "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\n" +
                      "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\n";
    EXPECT_EQ(DesktopDeviceServices::defaultRoutes(one), "eth0/0102A8C0;");
    EXPECT_EQ(DesktopDeviceServices::defaultRoutes(two), "eth0/0102A8C0;wlan0/0101A8C0;");
    EXPECT_EQ(DesktopDeviceServices::defaultRoutes(header), "");
    EXPECT_EQ(DesktopDeviceServices::defaultRoutes(""), "");
}

TEST(DesktopDeviceServices, FlagsAndRefusedLinksWithoutAWindow) {
    platform::ManualClock clock;
    DesktopDeviceServices device({1920, 1080}, platform::Settings::parse(""), clock);
    EXPECT_EQ(device.screenSize().width, 1920);
    EXPECT_EQ(device.deviceMaker(), "desktop");
    EXPECT_EQ(device.osVersion().rfind("Linux", 0), 0u);
    device.setKeepAwake(true);
    EXPECT_TRUE(device.keepAwake());
    device.setKeepAwake(false);
    EXPECT_FALSE(device.keepAwake());
    EXPECT_FALSE(device.exitRequested());
    device.requestExit();
    EXPECT_TRUE(device.exitRequested());
    EXPECT_FALSE(device.openLink("file:///etc/passwd"));
    int changes = 0;
    device.setNetworkChangeHandler([&] { ++changes; });
    // Moves the clock by a whole check interval so that the poll below really looks at the routes.
    clock.advance(DesktopDeviceServices::kNetworkCheckMs);
    device.poll();  // the routes of this machine have not changed within the test
    EXPECT_EQ(changes, 0);
}

// Without the opener, or with an opener that finds no browser, the log says why no page opened.
TEST(DesktopDeviceServices, ALinkThatNoBrowserOpensIsLoggedAsSuch) {
    const std::string dir = std::string(POKER_BINARY_DIR) + "/fake-opener";
    std::filesystem::create_directories(dir);
    {
        // The inner block closes the script before it is run; a file still open for writing may be
        // unfinished or refused by the system.
        std::ofstream script(dir + "/xdg-open");
        script << "#!/bin/sh\nexit 3\n";
    }
    std::filesystem::permissions(dir + "/xdg-open", std::filesystem::perms::owner_all);
    std::vector<std::string> lines;
    // The sink refers to the local list, so it has to be reset before the test returns.
    platform::log::setSink([&](platform::log::Level, std::string_view line) { lines.emplace_back(line); });
    // Copied into a string because setenv may make the pointer from getenv invalid.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    auto logged = [&](std::string_view part) {
        return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.find(part) != std::string::npos; });
    };
    platform::ManualClock clock;
    DesktopDeviceServices device({1088, 640}, platform::Settings::parse(""), clock);

    ::setenv("PATH", dir.c_str(), 1);
    // True means only that the opener was started; its exit status is learned later, in poll.
    EXPECT_TRUE(device.openLink("https://site.test/rules"));
    // Waits up to about two seconds, 200 rounds of 10 ms, and stops as soon as the line is logged.
    for (int i = 0; i < 200 && !logged("no browser opened the link"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        device.poll();
    }
    EXPECT_TRUE(logged("no browser opened the link (the link opener ended with status 3)"));

    ::setenv("PATH", (dir + "/none").c_str(), 1);
    // With PATH naming a directory that does not exist, the failure is known at once and needs no
    // poll.
    EXPECT_FALSE(device.openLink("https://site.test/rules"));
    EXPECT_TRUE(logged("no link opener (xdg-open, of xdg-utils) is installed"));
    ::setenv("PATH", path.c_str(), 1);
    platform::log::resetSink();
}

TEST(FakeDeviceServices, RecordsWhatWasAskedAndRaisesNetworkChanges) {
    platform::FakeDeviceServices device({1280, 800}, kAppStore);
    // A plain int serves as the stage, since the fake only has to hand the same pointer back.
    auto stage = std::make_shared<int>(1);
    device.setFullScreenStage(stage);
    EXPECT_EQ(device.stage(), stage);
    EXPECT_TRUE(device.openLink("market://details?id=local.poker.app&reviewId=0"));
    EXPECT_FALSE(device.openLink("javascript:alert(1)"));
    // The fake applies the link rules too and keeps opened and refused addresses in separate
    // lists, so a test can tell a refusal from a link that was not asked for.
    EXPECT_EQ(device.openedLinks(), (std::vector<std::string>{"market://details?id=local.poker.app&reviewId=0"}));
    EXPECT_EQ(device.refusedLinks(), (std::vector<std::string>{"javascript:alert(1)"}));
    int changes = 0;
    device.setNetworkChangeHandler([&] { ++changes; });
    device.raiseNetworkChange();
    EXPECT_EQ(changes, 1);
}

}  // namespace
