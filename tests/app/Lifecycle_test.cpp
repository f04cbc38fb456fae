/*
 * Drives Lifecycle with a manual clock, a timer queue and a host that records calls, to check what
 * happens when the application goes to the background, returns, gets a key or loses its network.
 * Time moves in two ways: run advances the clock and fires due timers, as when the system keeps
 * the application alive, while clock.advance alone moves time with no timer firing, as in a
 * suspend. The rule that quits after a long absence has to work both ways, on a timer and on
 * return.
 */
#include "app/Lifecycle.h"

#include <gtest/gtest.h>


namespace app {
namespace {

// State that Lifecycle asks for is held in plain fields that tests set directly, and actions are
// counted. The calls list keeps order for the two steps where order matters, closing the text
// input and leaving the frame.
struct FakeHost : LifecycleHost {
    void advertActivated() override { ++advertOn; }
    void advertDeactivated() override { ++advertOff; }
    std::string statusLine() const override { return status; }
    void setStatusLine(const std::string& t) override { status = t; }
    bool gotData() const override { return gotDATA; }
    void setNextStep(const std::string& s) override { nextStep = s; }
    void startActionSoon(int ms) override { soon.push_back(ms); }
    void startActionF() override { ++startActions; }
    bool debugAccount() const override { return debug; }
    bool shopShown() const override { return shop; }
    bool mainMenuShown() const override { return mainMenu; }
    bool firstEverRun() const override { return firstRun; }
    void quitApplication() override { ++quits; }
    void stopAllSounds() override { ++soundStops; }
    void stopResize() override { ++resizeStops; }
    bool networkChangeDisconnect() const override { return dropOnChange; }
    bool tableConnected() const override { return table; }
    void closeTableConnection() override { table = false; }
    bool textInputShown() const override { return mirror; }
    void closeTextInputNow() override {
        mirror = false;
        calls.push_back("closeMirror");
    }
    void openTextInput() override { mirror = true; }
    void uExitFrame() override { calls.push_back("uExitFrame"); }
    void cancelFirstStartCheck() override { ++firstStartCancels; }

    std::string status, nextStep = "mobilinit";
    bool gotDATA = false, debug = false, shop = false, mainMenu = false, firstRun = true, dropOnChange = false,
         table = false, mirror = false;
    int firstStartCancels = 0;
    int advertOn = 0, advertOff = 0, startActions = 0, quits = 0, soundStops = 0, resizeStops = 0;
    std::vector<int> soon;
    std::vector<std::string> calls;
};

struct LifecycleFixture : ::testing::Test {
    // Lifecycle is given host, clock, timers and activeWindow and works on them later, so they
    // must be declared before it. The first-start check begins here, so its period counts from the
    // construction of the fixture.
    explicit LifecycleFixture(bool android = false) : lifecycle(host, clock, timers, activeWindow, android) {
        stage->addChild(scene);
        lifecycle.start(*stage, *scene);
        lifecycle.startFirstStartCheck();
    }
    // Time passes with the timers running.
    void run(std::int64_t ms) {
        // Small steps let each timer fire near its due time; one big jump would hide repeats. A
        // span that is not a multiple of 100 is rounded up.
        for (std::int64_t t = 0; t < ms; t += 100) {
            clock.advance(100);
            timers.runDue();
        }
    }
    platform::ManualClock clock{10'000'000};
    platform::TimerQueue timers{clock};
    FakeHost host;
    bool activeWindow = true;
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(1088, 640);
    platform::SpritePtr scene = std::make_shared<platform::Sprite>();
    Lifecycle lifecycle;
};

TEST_F(LifecycleFixture, AwayWhileSuspendedQuitsOnReturnOnlyPastTheLimit) {
    struct Case {
        std::int64_t awaySec;
        int quits;
    } cases[] = {{299, 0}, {301, 1}};
    for (const Case& c : cases) {
        // One Lifecycle serves both cases, so the count is reset here.
        host.quits = 0;
        // Gets past the first second after the start, in which an absence does not lead to a quit.
        run(3000);
        stage->deactivate();
        EXPECT_FALSE(activeWindow);
        clock.advance(c.awaySec * 1000);  // suspended: no timer ran
        stage->activate();
        EXPECT_EQ(host.quits, c.quits) << c.awaySec;
        EXPECT_TRUE(activeWindow);
        run(1000);
        EXPECT_EQ(host.quits, c.quits) << c.awaySec;  // the disarmed rule does not fire late
    }
}

TEST_F(LifecycleFixture, AwayWithTimersRunningQuitsInTheBackground) {
    run(2000);
    stage->deactivate();
    run(299'000);
    EXPECT_EQ(host.quits, 0);
    run(2000);
    // The host only counts the request and keeps running, so the timer may ask more than once.
    EXPECT_GE(host.quits, 1);
}

TEST_F(LifecycleFixture, ChipShopOpenForTenMinutesKeepsTheApplication) {
    host.shop = true;
    run(2000);
    stage->deactivate();
    // Ten minutes is twice the limit that the tests above bracket between 299 and 301 seconds. An
    // open shop has to hold off the timer here and the check on return below.
    run(600'000);
    EXPECT_EQ(host.quits, 0);
    clock.advance(400'000);  // and a suspend on top
    stage->activate();
    EXPECT_EQ(host.quits, 0);
}

TEST_F(LifecycleFixture, NoExitInTheFirstSecond) {
    stage->deactivate();
    // Far beyond the limit, but no time has run since the start, so the return must not quit.
    clock.advance(400'000);
    stage->activate();
    EXPECT_EQ(host.quits, 0);
}

TEST_F(LifecycleFixture, ReturnWithErrorAndNoDataRetriesTheStartAction) {
    struct Case {
        std::string status;
        bool gotData;
        bool retries;
    } cases[] = {
        {"Cannot access servers. Please check you internet connection.", false, true},
        {"Cannot access servers. Please check you internet connection.", true, false},
        {"", false, false},
    };
    // A retry needs both a status text and missing data; the second and third case each take one
    // of them away. When it happens, the status and the next step are cleared and the start action
    // is asked for once, after 300 ms.
    for (const Case& c : cases) {
        host.status = c.status;
        host.gotDATA = c.gotData;
        host.nextStep = "mobilinit";
        host.soon.clear();
        stage->deactivate();
        stage->activate();
        EXPECT_EQ(host.soon, c.retries ? std::vector<int>{300} : std::vector<int>{}) << c.status << c.gotData;
        EXPECT_EQ(host.status, c.retries ? "" : c.status);
        EXPECT_EQ(host.nextStep, c.retries ? "" : "mobilinit");
    }
}

TEST_F(LifecycleFixture, DebugAccountsSeeTheTimeAwayOnTheStatusLine) {
    host.debug = true;
    host.gotDATA = true;
    run(2000);
    stage->deactivate();
    clock.advance(120'000);
    stage->activate();
    // The absence is shown in whole seconds: 120000 ms gives 120.
    EXPECT_EQ(host.status, "Back 120");
}

TEST_F(LifecycleFixture, DeactivateStopsSoundsAndFittingWithData) {
    host.gotDATA = true;
    stage->deactivate();
    EXPECT_EQ(host.advertOff, 1);
    EXPECT_EQ(host.soundStops, 1);
    EXPECT_EQ(host.resizeStops, 1);
    // The quit rule is armed on leaving, not by a later timer.
    EXPECT_TRUE(lifecycle.killArmed());
    stage->activate();
    EXPECT_EQ(host.advertOn, 1);
}

TEST_F(LifecycleFixture, BackKey) {
    struct Case {
        bool mainMenu, mirror;
        std::vector<std::string> calls;
        bool prevented;
    } cases[] = {
        {true, false, {}, false},
        {false, false, {"uExitFrame"}, true},
        {false, true, {"closeMirror", "uExitFrame"}, true},
        {true, true, {"closeMirror"}, false},
    };
    // An open text input is closed before anything else. Outside the main menu the frame is then
    // left and the key's default is prevented; in the main menu the default stays, so the system
    // can act on the key.
    for (const Case& c : cases) {
        host.calls.clear();
        host.mainMenu = c.mainMenu;
        host.mirror = c.mirror;
        bool prevented = false;
        // Added after lifecycle.start, because the flag has to be read once Lifecycle has handled
        // the key.
        auto id = stage->addEventListener(platform::events::kKeyDown,
                                          [&](platform::Event& e) { prevented = e.defaultPrevented; });
        stage->keyDown(platform::keys::kEscape);
        // The listener holds a reference to the local prevented, which ends with this round of the
        // loop.
        stage->removeEventListener(id);
        EXPECT_EQ(host.calls, c.calls) << c.mainMenu << c.mirror;
        EXPECT_EQ(prevented, c.prevented) << c.mainMenu << c.mirror;
    }
}

TEST_F(LifecycleFixture, KeyThroughAFocusedFieldOfTheSceneRunsOnce) {
    struct Field : platform::Sprite {
        bool focusable() const override { return true; }
    };
    auto field = std::make_shared<Field>();
    scene->addChild(field);
    stage->setFocus(field);
    // The key goes to a field inside the scene and passes both scene and stage on its way up.
    // Handling it at both levels would leave the frame twice.
    stage->keyDown(platform::keys::kBack);
    EXPECT_EQ(host.calls, std::vector<std::string>{"uExitFrame"});
}

TEST_F(LifecycleFixture, FirstStartCheckRunsTheStartActionUntilTheOverlayWasHidden) {
    run(15'000);
    // One start action every 5 seconds gives 3 in 15.
    EXPECT_EQ(host.startActions, 3);
    host.firstRun = false;
    run(5000);
    EXPECT_FALSE(lifecycle.firstStartCheckRunning());
    EXPECT_EQ(host.firstStartCancels, 1);
    // Turning the flag back on must not revive the check, since it was cancelled at the 20 second
    // mark.
    host.firstRun = true;
    run(10'000);
    EXPECT_EQ(host.startActions, 3);
}

TEST_F(LifecycleFixture, NetworkChangeDropsTheTableOnlyWhenSwitchedOn) {
    host.table = true;
    // With the switch off a network change leaves the connection alone, even though a table is
    // connected.
    lifecycle.onNetworkChange();
    EXPECT_TRUE(host.table);
    host.dropOnChange = true;
    lifecycle.onNetworkChange();
    EXPECT_FALSE(host.table);
}

struct AndroidLifecycle : LifecycleFixture {
    AndroidLifecycle() : LifecycleFixture(true) {}
};

TEST_F(AndroidLifecycle, OtherKeysOpenTheMirrorAndSoundsKeepPlaying) {
    // With no text input open, an ordinary key press opens it.
    stage->keyDown('a');
    EXPECT_TRUE(host.mirror);
    stage->keyDown(platform::keys::kEnter);
    stage->deactivate();
    EXPECT_EQ(host.soundStops, 0);
}

}  // namespace
}  // namespace app
