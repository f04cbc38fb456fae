/*
 * Checks the advert diagnostics log: the form of its time stamps, what reaches the backing store
 * after each call, and how old text is dropped at the size cap. Expected texts are built from the
 * same stamp function the log is compared against, so the first test pins that function to fixed
 * values.
 */
#include "services/AdDiagnostics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "app/SceneStore.h"

using namespace platform;
using services::AdDiagnostics;

TEST(AdDiagnostics, TimeStampHasNoLeadingZeros) {
    // Local time: pinned to UTC for the test.
    const char* old = std::getenv("TZ");
    // Copied now, because the setenv below may invalidate the pointer from getenv.
    std::string saved = old ? old : "";
    setenv("TZ", "UTC", 1);
    tzset();
    // 5 March 2024, 09:07:03 UTC and 31 December 2023, 23:59:58 UTC.
    EXPECT_EQ(app::scene_store::diagnosticsTimeStamp(1709629623000.0), "3/5 9:7:3");
    EXPECT_EQ(app::scene_store::diagnosticsTimeStamp(1704067198000.0), "12/31 23:59:58");
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    // Makes the C library reread the restored zone, so later tests in this process do not stay on
    // UTC.
    tzset();
}

TEST(AdDiagnostics, InitAndAppendAreFlushed) {
    ManualClock clock;
    FakeLocalStore backend;
    auto store = backend.open("tolvarinec2");
    AdDiagnostics log(store, clock);
    log.initInfoReclama();
    const std::string stamp = app::scene_store::diagnosticsTimeStamp(clock.epochMs());
    EXPECT_EQ(backend.flushed("tolvarinec2")[AdDiagnostics::kKey].toText(), "#init@" + stamp);
    log.addInfoReclama("q0 ");
    EXPECT_EQ(backend.flushed("tolvarinec2")[AdDiagnostics::kKey].toText(), "#init@" + stamp + "@" + stamp + "#q0 ");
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
    // An entry here takes at most 26 bytes: '@', a stamp of up to 14, and "#entry 1999". Falling
    // 64 short of the cap would mean that more was dropped than needed.
    EXPECT_GT(text.size(), AdDiagnostics::kMaxBytes - 64);
    EXPECT_EQ(text.front(), '@') << "cut at an entry boundary";
    EXPECT_TRUE(text.ends_with("#entry 1999"));
    EXPECT_EQ(text.find("#entry 0@"), std::string::npos);
}
