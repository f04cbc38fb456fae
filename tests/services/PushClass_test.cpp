/*
 * Follows the push set-up, the user's tags and incoming notifications through PushClass. The host
 * records trace entries and counts reloads, while the fake provider supplies the authorisation
 * state and records the calls made to it. initIt has to run before tags are accepted, and the
 * provider must be polled before its answers and notifications arrive. The last test uses the
 * desktop provider, whose state file carries the authorisation from one run to the next.
 */
#include "services/PushClass.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/standins/FakePushProvider.h"
#include "platform/standins/LocalPushProvider.h"

using namespace platform;
using Call = FakePushProvider::Call;

namespace {

struct Host : services::PushHost {
    std::vector<std::string> trace;
    // Stands for a visible main menu; with false, a notification must not reload.
    bool menu = true;
    int reloads = 0;
    void addInfoReclama(const std::string& e) override { trace.push_back(e); }
    bool mainMenuShown() const override { return menu; }
    void reloadStartupData() override { ++reloads; }
};

int count(const FakePushProvider& p, Call c) { return p.count(c); }

}  // namespace

TEST(PushClass, SetUpTraceByAuthorisationState) {
    struct Case {
        const char* what;
        // The status is what the device reports at the start, and the answer is what the user
        // replies when asked. The two differ in the rows where the state was not determined.
        PushAuthorisation status, answer;
        bool supported;
        std::vector<std::string> trace;  // after the answer has arrived
        int registrations, settingsOpened;
    };
    // The trace mirrors the calls: q2 stands in the rows that register and q3 in those that open
    // the settings. When the state is known, q2 or q3 comes before q1. When the user has to be
    // asked, q4 is written first and q2 or q3 follows the answer, after q1.
    const std::vector<Case> cases = {
        {"authorised device", PushAuthorisation::Authorised, PushAuthorisation::Authorised, true, {"q0 ", "q2 ", "q1 "}, 1, 0},
        {"first start, granted", PushAuthorisation::NotDetermined, PushAuthorisation::Authorised, true,
         {"q0 ", "q4 ", "q1 ", "q2 "}, 1, 0},
        {"first start, denied: settings open at once", PushAuthorisation::NotDetermined, PushAuthorisation::Denied, true,
         {"q0 ", "q4 ", "q1 ", "q3 "}, 0, 1},
        {"denied before", PushAuthorisation::Denied, PushAuthorisation::Denied, true, {"q0 ", "q3 ", "q1 "}, 0, 1},
        {"push not supported", PushAuthorisation::Authorised, PushAuthorisation::Authorised, false, {"q0 ", "q9 "}, 0, 0},
    };
    for (const auto& c : cases) {
        Host host;
        FakePushProvider provider;
        provider.status = c.status;
        provider.answer = c.answer;
        provider.supportedFlag = c.supported;
        services::PushClass pC(host, provider, "push-app-id");
        pC.initIt();
        // Two polls let the set-up's answers arrive, including the reply to the permission
        // question.
        provider.poll();
        provider.poll();
        EXPECT_EQ(host.trace, c.trace) << c.what;
        EXPECT_EQ(count(provider, Call::Register), c.registrations) << c.what;
        EXPECT_EQ(count(provider, Call::OpenSettings), c.settingsOpened) << c.what;
        // An unsupported device ends at q9, so the app id and the display setting are not checked
        // for it.
        if (c.supported) {
            EXPECT_EQ(provider.appId, "push-app-id") << c.what;
            EXPECT_TRUE(provider.shownWhileActive) << c.what;
        }
        // The set-up counts as done in all five rows, even when it was denied or not supported.
        EXPECT_TRUE(pC.amInititalizatDeja) << c.what;
    }
}

TEST(PushClass, SecondInitItDoesNothingEvenAfterAFailure) {
    Host host;
    FakePushProvider provider;
    // The failure comes before the first trace entry, which is why the trace stays empty below.
    provider.fail(Call::Initialise);
    services::PushClass pC(host, provider, "id");
    pC.initIt();
    pC.initIt();
    EXPECT_EQ(count(provider, Call::Initialise), 1);
    EXPECT_TRUE(host.trace.empty());
    // Tags need the set-up to have run, which it did (and failed): they go, and a refusal is swallowed.
    provider.fail(Call::SetTags);
    // No expectation follows, but an exception leaving setAlias would fail the test.
    pC.setAlias("play1a2b3c4d", 5000, "ro");
}

TEST(PushClass, TagsAfterTheSetUpOnly) {
    Host host;
    FakePushProvider provider;
    provider.status = PushAuthorisation::Authorised;
    services::PushClass pC(host, provider, "id");
    pC.setAlias("early", 1, "en");
    // Tags given too early are dropped and not kept for later: after the set-up the history holds
    // one set, the second.
    EXPECT_TRUE(provider.tagHistory.empty());
    pC.initIt();
    pC.setAlias("play1a2b3c4d", 250000, "ro");
    ASSERT_EQ(provider.tagHistory.size(), 1u);
    EXPECT_EQ(provider.tagHistory[0],
              Value::object({{"userAlias", "play1a2b3c4d"}, {"credits", 250000}, {"limba", "ro"}}));
}

TEST(PushClass, NotificationReloadsOnlyOnTheVisibleMainMenu) {
    Host host;
    FakePushProvider provider;
    provider.status = PushAuthorisation::Authorised;
    services::PushClass pC(host, provider, "id");
    pC.initIt();
    provider.poll();
    provider.inject({"t", "b", Value::object()});
    provider.poll();
    // The notification takes effect in the poll, not when it is injected.
    EXPECT_EQ(host.reloads, 1);
    host.menu = false;  // a table, the lobby or another window
    provider.inject({"t", "b", Value::object()}, true);
    provider.poll();
    // The count is still that of the first notification.
    EXPECT_EQ(host.reloads, 1);
}

// The desktop's provider remembers the authorisation, so the next start is that of an
// authorised device.
TEST(PushClass, ADeviceAuthorisedInOneRunStartsAuthorisedInTheNext) {
    const std::string file = std::string(POKER_BINARY_DIR) + "/push-state-test";
    // A file left by an earlier run would make the first start an authorised one.
    std::remove(file.c_str());
    std::vector<std::vector<std::string>> traces;
    for (int run = 0; run < 2; ++run) {
        // Host, provider and PushClass are new in each run, so the file is the only thing that
        // links the two.
        Host host;
        platform::LocalPushProvider provider(file);
        services::PushClass pC(host, provider, "push-app-id");
        pC.initIt();
        provider.poll();
        provider.poll();
        traces.push_back(host.trace);
    }
    // The first run asks for permission, seen as q4; the second finds it granted and registers
    // without asking.
    EXPECT_EQ(traces[0], (std::vector<std::string>{"q0 ", "q4 ", "q1 ", "q2 "}));
    EXPECT_EQ(traces[1], (std::vector<std::string>{"q0 ", "q2 ", "q1 "}));
    std::remove(file.c_str());
}
