/*
 * Parses settings text and reads it back as strings, numbers, flags and lists, and checks that
 * values from the secrets section are masked in log output.
 */
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include "platform/Log.h"

using platform::Settings;

TEST(Settings, ParsesSectionsCommentsAndLists) {
    std::string error;
    // Keys are looked up without their section, and spaces around values are trimmed. The line
    // without "=" is reported by number, but the others still count.
    Settings s = Settings::parse(
        "# hosts\n[hosts]\nservicesHost = gw.test \n; note\n[switches]\ndebugAccounts = a, ,b\nport=1935\n"
        "flag = yes\nbroken line\n",
        &error);
    EXPECT_EQ(s.get("servicesHost"), "gw.test");
    EXPECT_EQ(s.getInt("port"), 1935);
    // A value that is not a number gives the fallback.
    EXPECT_EQ(s.getInt("servicesHost", 7), 7);
    EXPECT_TRUE(s.getBool("flag"));
    EXPECT_EQ(s.getList("debugAccounts"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(s.getList("missing").empty());
    EXPECT_NE(error.find("line 9"), std::string::npos);
}

TEST(Settings, SecretsSectionIsScrubbedFromLogs) {
    std::vector<std::string> lines;
    platform::log::setSink([&](platform::log::Level, std::string_view line) { lines.emplace_back(line); });
    // The result is dropped: parsing alone registers the value for masking.
    Settings::parse("[secrets]\nserviceAccessCode = Zq7xK2p\n");
    platform::log::info("test", "cod=Zq7xK2p&x=1");
    platform::log::resetSink();
    // Registered values outlive the Settings object, so they are cleared for later tests.
    platform::log::forgetSecrets();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("Zq7xK2p"), std::string::npos);
    EXPECT_NE(lines[0].find("cod=***&x=1"), std::string::npos);
}
