#include "services/AdDiagnostics.h"

#include <gtest/gtest.h>

using namespace platform;
using services::AdDiagnostics;

TEST(AdDiagnostics, TimeStampHasNoLeadingZeros) {
    std::tm t{};
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 7;
    t.tm_sec = 3;
    EXPECT_EQ(services::diagnosticsTimeStamp(t), "3/5 9:7:3");
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_hour = 23;
    t.tm_min = 59;
    t.tm_sec = 58;
    EXPECT_EQ(services::diagnosticsTimeStamp(t), "12/31 23:59:58");
}

TEST(AdDiagnostics, InitAndAppendAreFlushed) {
    ManualClock clock;
    FakeLocalStore backend;
    auto store = backend.open("tolvarinec2");
    AdDiagnostics log(store, clock);
    log.initIfAbsent();
    const std::string stamp = services::diagnosticsTimeStamp(clock.epochMs());
    EXPECT_EQ(backend.flushed("tolvarinec2")[AdDiagnostics::kKey].toText(), "#init@" + stamp);
    log.addInfoReclama("q0 ");
    EXPECT_EQ(backend.flushed("tolvarinec2")[AdDiagnostics::kKey].toText(), "#init@" + stamp + "@" + stamp + "#q0 ");
    log.initIfAbsent();  // present: kept
    EXPECT_EQ(log.text(), "#init@" + stamp + "@" + stamp + "#q0 ");
    backend.failFlushes(1);
    log.addInfoReclama("initads");  // a failed flush keeps the text in memory
    EXPECT_NE(log.text().find("#initads"), std::string::npos);
}

TEST(AdDiagnostics, KeepsOnlyTheNewestEntriesWithinTheCap) {
    ManualClock clock;
    FakeLocalStore backend;
    auto store = backend.open("tolvarinec2");
    AdDiagnostics log(store, clock);
    log.initInfoReclama();
    for (int i = 0; i < 2000; ++i) log.addInfoReclama("entry " + std::to_string(i));
    const std::string text = log.text();
    EXPECT_LE(text.size(), AdDiagnostics::kMaxBytes);
    EXPECT_GT(text.size(), AdDiagnostics::kMaxBytes - 64);
    EXPECT_EQ(text.front(), '@') << "cut at an entry boundary";
    EXPECT_TRUE(text.ends_with("#entry 1999"));
    EXPECT_EQ(text.find("#entry 0@"), std::string::npos);
}
