/*
 * Checks how unknown method names are reported: repeats are dropped, the number of remembered
 * pairs is capped, and names are escaped and shortened before they reach the log. LogLines
 * collects the log output in memory while a test runs.
 */
#include "platform/NamedMethods.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Log.h"

namespace {

// The sink holds this object's address, so an instance must stay where it was built until its
// destructor resets the sink.
struct LogLines {
    LogLines() {
        platform::log::setSink([this](platform::log::Level, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogLines() { platform::log::resetSink(); }
    std::vector<std::string> lines;
};

TEST(UnknownNames, EachPairIsLoggedOnceAndPastTheCapOneLineSaysTheRestGoUnlisted) {
    LogLines log;
    platform::UnknownNames names(3);
    // Four reports give three lines, since the second "a" is a repeat.
    for (const char* name : {"a", "b", "a", "c"}) names.report("Target", name);
    names.report("Other", "a");  // a fourth pair: the cap is reached
    for (int i = 0; i < 1000; ++i) names.report("Target", "new" + std::to_string(i));
    EXPECT_EQ(names.remembered(), 3u);
    ASSERT_EQ(log.lines.size(), 4u);
    EXPECT_NE(log.lines[0].find("no method a on Target"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[3].find("further ones are not listed"), std::string::npos) << log.lines[3];
}

TEST(UnknownNames, ANameFromAPeerReachesTheLogEscapedAndCut) {
    // The string with a zero byte is given its length of 9, because a plain literal would end at
    // that byte.
    const struct {
        std::string name, logged;
    } cases[] = {
        {"plain_Name9", "plain_Name9"},
        {"x\nno method forged on Scene", "x\\x0ano method forged on Scene"},
        {std::string("nul\0bell\a", 9), "nul\\x00bell\\x07"},
        {"back\\slash \x7f\xc3\xa9", "back\\x5cslash \\x7f\\xc3\\xa9"},
        {std::string(100, 'n'), std::string(platform::kLoggedNameBytes, 'n') + "... (100 bytes)"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::loggableName(c.name), c.logged);

    LogLines log;
    platform::UnknownNames names;
    // Just over 1 MiB goes in, and the log line must stay below 200 bytes.
    names.report("Target", std::string(1 << 20, 'z') + "\r\n");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_LT(log.lines[0].size(), 200u);
    EXPECT_EQ(log.lines[0].find('\n'), std::string::npos);
}

}  // namespace
