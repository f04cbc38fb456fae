// Joining a table and staying there: the join's record, guards and windows; the transport
// rotation until some server answers; the retry step's debounce; the reconnect timings of a
// drop during a hand; the retry limit of cash tables against the unlimited retries of
// tournament tables; the keep-alive's watchdog; a refused connect while the rooms window is
// open; the end of a visit; the callbacks the connection answers itself and its calls.
#include "table/connection/TableConnection.h"

#include <gtest/gtest.h>

#include <functional>

#include "table/support/ProtocolSamples.h"
#include "table/support/TablePlayFixture.h"

namespace {

using platform::Value;
using platform::ValueArray;
using namespace tabletest;
using Table = table::TableConnection;

// Drives a table connection through joins, drops and retries by feeding it status events and
// moving the timers, then reads the outcome from the connects made, the scene's flags and the
// recording screens and lobby. A join arms a watchdog; an accepted connect replaces it with the
// keep-alive; a drop arms the retry step, which connects again and arms the watchdog anew. These
// stages share the scene's flags and the tryingtoreconect counter, so the order in which a test
// seats the player, sets flags and sends events matters.
struct TableJoin : TablePlayFixture {
    // The transport part of the address: the scheme before the host and the port suffix after it,
    // where an empty suffix leaves the port out of the URL.
    std::pair<std::string, std::string> pair() { return {scene().table.rtmpPort, scene().table.rtmpPort2}; }
    bool loadingShown() { return scene().windows.loading && scene().windows.loading->visible(); }
};

TEST_F(TableJoin, AJoinSendsItsRecordAndTheAcceptedConnectShowsTheTable) {
    joinCashTable(15);
    EXPECT_EQ(lastConnect(), "rtmp://game.test/holdemv2/c2m15");
    // The record tells a fresh join from a retry by goAgain, 0 here and 1 after a retry step. The
    // thumb is still empty because the default picture name is filled in only once the server has
    // accepted.
    const Value& record = mnc->credentialsSaved();
    EXPECT_EQ(record.text("auth"), kAuth);
    EXPECT_EQ(record["version"], Value(144));
    EXPECT_EQ(record["roomId"], Value(15));
    EXPECT_EQ(record["cnr"], Value(2));
    EXPECT_EQ(record["user_id"], Value(501));
    EXPECT_EQ(record["totalpoints"], Value(1200));
    EXPECT_EQ(record["goAgain"], Value(0));
    EXPECT_EQ(record.text("thumb"), "");
    EXPECT_FALSE(record.has("turnId"));

    EXPECT_EQ(screens.opened, 1);
    EXPECT_FALSE(screens.visible) << "hidden until the server accepts";
    EXPECT_EQ(lobby.screensRemoved, 1);
    EXPECT_EQ(lobby.peopleHidden, 1);
    EXPECT_EQ(lobby.cardsClosed, 1);
    EXPECT_TRUE(loadingShown());
    EXPECT_EQ(scene().navigation.NEXT_STEP, "lamasa");
    EXPECT_FALSE(scene().flags.okfornext);
    EXPECT_EQ(scene().table.numarMasa, 15);
    EXPECT_TRUE(mnc->reconnectArmed()) << "the connect watchdog";

    // Success swaps the timers: the connect watchdog is disarmed and the keep-alive starts. The
    // transport pair that got the answer is also written to the store.
    mnc->status(kSuccess);
    EXPECT_TRUE(screens.visible);
    EXPECT_TRUE(screens.droppedIn);
    EXPECT_EQ(lobby.roomsRemoved, 1);
    EXPECT_FALSE(mnc->reconnectArmed());
    EXPECT_TRUE(mnc->keepAliveRunning());
    EXPECT_FALSE(scene().flags.tryingTableConnection);
    EXPECT_EQ(store.flushed("tolvarinec2")["rtmpPort"], Value("rtmp://"));
    EXPECT_EQ(store.flushed("tolvarinec2")["rtmpPort2"], Value(""));
    // No picture name: the default, kept for the next joins.
    EXPECT_EQ(scene().identity.thumb, "default.jpg");
    EXPECT_EQ(screens.picture, "https://img.test/usr/gallery/default300x250x2.jpg");
    // A second join shows that the default name now comes from the scene's identity and goes out
    // in the record.
    joinCashTable(16);
    EXPECT_EQ(mnc->credentialsSaved().text("thumb"), "default.jpg");
}

// Two conditions must hold together for the social address: thumb is default.jpg and fromFacebook
// is "1". With me.jpg the flag makes no difference, and without the flag the default picture is
// used.
TEST_F(TableJoin, TheOwnPictureIsTheSocialOneOnlyForASocialAccountWithoutAPictureOfItsOwn) {
    struct Case {
        std::string thumb, fromFacebook, expected;
    } cases[] = {
        {"me.jpg", "0", "https://img.test/usr/fotos/me.jpg"},
        {"me.jpg", "1", "https://img.test/usr/fotos/me.jpg"},
        {"default.jpg", "1", "https://pic.test/777/picture?width=220&height=152"},
        {"default.jpg", "0", "https://img.test/usr/gallery/default300x250x2.jpg"},
    };
    scene().shO->data.set("faceBookId", "777");
    for (const auto& c : cases) {
        scene().identity.thumb = c.thumb;
        scene().shO->data.set("fromFacebook", c.fromFacebook);
        EXPECT_EQ(mnc->ownPictureAddress(), c.expected) << c.thumb << " " << c.fromFacebook;
    }
}

// The first two cases refuse a join the player did not ask for; the last two refuse even the
// player's own. A refusal has to come before any side effect, so counters, NEXT_STEP and timers
// are all checked.
TEST_F(TableJoin, ARefusedJoinLeavesEveryWindowAndConnectionAsItWas) {
    struct Case {
        const char* what;
        bool userStarted;
        std::function<void(app::SceneState&)> set;
    } cases[] = {
        {"reconnecting is off and the player did not ask", false, [](auto& s) { s.flags.cancelAnyReconnect = true; }},
        {"a tournament table before the last one is done", false,
         [](auto& s) { s.flags.thisisTournament = true, s.flags.okfornext = false; }},
        {"during a hand", true, [](auto& s) { s.table.betting.suntInJoc = true; }},
        {"after being put out", true, [](auto& s) { s.flags.aruncatAfara = true; }},
    };
    for (const auto& c : cases) {
        auto& f = scene().flags;
        // Every guard is opened before the case closes its own, so that a refusal can come only
        // from the condition under test and not from one left by the case before.
        f.cancelAnyReconnect = f.thisisTournament = f.aruncatAfara = false;
        scene().table.betting.suntInJoc = false;
        f.okfornext = true;
        c.set(scene());
        scene().navigation.NEXT_STEP = "";
        mnc->gotoTable(15, "", c.userStarted);
        EXPECT_TRUE(connects().empty()) << c.what;
        EXPECT_EQ(screens.opened + lobby.screensRemoved + lobby.cardsClosed, 0) << c.what;
        EXPECT_EQ(scene().navigation.NEXT_STEP, "") << c.what;
        EXPECT_FALSE(mnc->reconnectArmed()) << c.what;
    }
    // The player's own join lifts the block of a finished visit.
    scene().table.betting.suntInJoc = false;
    scene().flags.aruncatAfara = false;
    // Same flag as in the first case, but userStarted is true this time: the join goes through and
    // clears the flag, so later retries are allowed again.
    scene().flags.cancelAnyReconnect = true;
    mnc->gotoTable(15, "", true);
    EXPECT_EQ(connects().size(), 1u);
    EXPECT_FALSE(scene().flags.cancelAnyReconnect);
}

// The rotation has three pairs and starts from the plain scheme without a port. Five steps pass
// the end once, so the fourth and fifth repeat the first and second.
TEST_F(TableJoin, UntilAServerAnswersEveryRetryStepMovesTheTransportOnAndTheNextJoinUsesIt) {
    joinCashTable(15);
    const std::vector<std::pair<std::string, std::string>> rotation = {
        {"rtmp://", ":80"}, {"rtmpt://", ":80"}, {"rtmp://", ""}, {"rtmp://", ":80"}, {"rtmpt://", ":80"}};
    for (std::size_t i = 0; i < rotation.size(); ++i) {
        // No status event is fed, so each step comes from the watchdog of the connect before it,
        // and every retry arms the next watchdog.
        advanceTimers(Table::kConnectWatchdogMs);
        EXPECT_EQ(pair(), rotation[i]) << "step " << i + 1;
        // The step changes the stored pair only. The URL was built when the table was joined, so
        // the new pair first shows in the address of the next join.
        EXPECT_EQ(lastConnect(), "rtmp://game.test/holdemv2/c2m15") << "a retry keeps the join's URL";
        EXPECT_EQ(mnc->credentialsSaved()["goAgain"], Value(1));
    }
    EXPECT_EQ(connects().size(), 1 + rotation.size());

    joinCashTable(16);
    const std::size_t joined = connects().size();
    EXPECT_EQ(lastConnect(), "rtmpt://game.test:80/holdemv2/c2m16");
    mnc->status(kSuccess);
    EXPECT_EQ(store.flushed("tolvarinec2")["rtmpPort"], Value("rtmpt://"));
    EXPECT_EQ(store.flushed("tolvarinec2")["rtmpPort2"], Value(":80"));

    // Answered once: the pair holds from here on.
    mnc->close();
    mnc->status(kClosed);
    advanceTimers(Table::kRetryAfterDropMs);
    EXPECT_EQ(connects().size(), joined + 1);
    EXPECT_EQ(pair(), (std::pair<std::string, std::string>{"rtmpt://", ":80"}));
}

TEST_F(TableJoin, ASecondRetryStepWithinTheDebounceDoesNothingAndOneThatLeftNothingArmedComesBack) {
    seatAtCashTable();
    mnc->close();
    mnc->status(kClosed);
    advanceTimers(Table::kRetryAfterDropMs);
    ASSERT_EQ(connects().size(), 2u);
    EXPECT_EQ(scene().table.tryingtoreconect, 1);

    advanceTimers(1000);
    // Called 1000 ms after the last step, inside the debounce. It must neither connect nor count,
    // and it must leave the armed watchdog alone, or the next retry would come late.
    mnc->RECONNECT();
    EXPECT_EQ(connects().size(), 2u);
    EXPECT_EQ(scene().table.tryingtoreconect, 1);
    advanceTimers(Table::kConnectWatchdogMs - 1000 - 1);
    EXPECT_EQ(connects().size(), 2u) << "the watchdog kept its time";
    advanceTimers(1);
    EXPECT_EQ(connects().size(), 3u);

    // A dropped step with no timer left to run the next one arms it for the end of the debounce.
    advanceTimers(500);
    mnc->stopReconnect();
    mnc->RECONNECT();
    EXPECT_TRUE(mnc->reconnectArmed());
    // 500 ms had passed since the last step, so this makes 1499 and the step still waits; the next
    // millisecond completes the 1500 ms of the debounce and it connects.
    advanceTimers(999);
    EXPECT_EQ(connects().size(), 3u);
    advanceTimers(1);
    EXPECT_EQ(connects().size(), 4u);
}

TEST_F(TableJoin, ADropDuringAHandRetriesAfterThreeSecondsThenEveryFiveAndHidesTheHandAtTheThirdStep) {
    seatAtCashTable();
    // Set after seating, because a join during a hand is refused.
    scene().table.betting.suntInJoc = true;
    screens.handView = screens.handViewVisible = true;
    mnc->close();
    mnc->status(kClosed);
    EXPECT_TRUE(scene().flags.disconnected);
    EXPECT_TRUE(mnc->hideJocArmed());

    std::vector<std::size_t> at;  // connects made by each second mark
    for (int second = 1; second <= 13; ++second) {
        advanceTimers(1000);
        at.push_back(connects().size());
    }
    // The list starts with the join's own connect. The first retry comes 3 s after the drop and
    // the next ones when a watchdog of 5 s runs out, at 8 s and 13 s.
    EXPECT_EQ(at, (std::vector<std::size_t>{1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4}));
    EXPECT_EQ(mnc->credentialsSaved()["goAgain"], Value(1));
    // Only 13 s have passed, less than the fifteen seconds of the hide timer, so it was the third
    // step that hid the view.
    EXPECT_FALSE(screens.handViewVisible) << "more than two steps made";
    EXPECT_EQ(screens.starting, std::vector<std::string>{"Reconnecting...|"});

    // Back: the hand view shows again, the table screen waits hidden for the restart record.
    mnc->status(kSuccess);
    EXPECT_TRUE(screens.handViewVisible);
    EXPECT_FALSE(screens.visible);
    EXPECT_FALSE(scene().flags.disconnected);
    EXPECT_EQ(scene().table.tryingtoreconect, 0);
    EXPECT_FALSE(mnc->hideJocArmed());
}

TEST_F(TableJoin, WhileATournamentRetryRunsATableDropInAHandHidesTheHandViewAfterFifteenSeconds) {
    seatAtCashTable();
    auto& f = scene().flags;
    // With both flags set, the drop leaves reconnecting to the tournament connection and arms no
    // retry here. No steps are counted then, so only the hide timer can take the hand view away.
    f.thisisTournament = f.tryingTournamentConnection = true;
    scene().table.betting.suntInJoc = true;
    screens.handView = screens.handViewVisible = true;
    mnc->close();
    mnc->status(kClosed);
    EXPECT_FALSE(mnc->reconnectArmed()) << "the tournament retry does the work";
    advanceTimers(Table::kHideHandViewMs - 1);
    EXPECT_TRUE(screens.handViewVisible);
    advanceTimers(1);
    EXPECT_FALSE(screens.handViewVisible);
    EXPECT_EQ(screens.starting, std::vector<std::string>{"Reconnecting...|"});
}

TEST_F(TableJoin, ACashTableGivesUpAtTheFortiethFailedRetryATournamentTableNever) {
    // The cash table drops between hands, the tournament table during one (between hands a
    // tournament changes table instead).
    for (bool tournament : {false, true}) {
        SCOPED_TRACE(tournament ? "tournament table" : "cash table");
        auto& f = scene().flags;
        f.thisisTournament = tournament;
        scene().table.tourId = 7;
        // A tournament table is refused while okfornext is false, so the flag is raised before the
        // player is seated.
        f.okfornext = true;
        const int before = resetting.mobilInits;
        seatAtCashTable();
        // Comes after seatAtCashTable for the join guard's sake, and decides the path of the drop:
        // a tournament table retries in place only during a hand.
        scene().table.betting.suntInJoc = tournament;
        mnc->close();
        mnc->status(kClosed);
        const std::size_t joined = connects().size();
        for (int step = 1; step <= 45; ++step) {
            advanceTimers(Table::kRetryAfterDropMs);
            // For the cash table this ends the loop at step 41: forty retries have failed and no
            // further connect is made. Going on would feed failures to a visit that is already
            // over.
            if (connects().size() != joined + step) break;
            mnc->status(kFailed);
        }
        if (tournament) {
            EXPECT_EQ(connects().size(), joined + 45);
            EXPECT_EQ(resetting.mobilInits, before);
            EXPECT_TRUE(mnc->reconnectArmed());
        } else {
            EXPECT_EQ(connects().size(), joined + 40);
            EXPECT_EQ(resetting.mobilInits, before + 1) << "the main menu";
            EXPECT_EQ(scene().table.tryingtoreconect, 0);
        }
        // Ends the visit before the next round, so that neither a timer nor the retry count of
        // this table reaches the other one. The hand flag is lowered as well, since it would
        // refuse a join.
        scene().services().cleanVars();
        scene().table.betting.suntInJoc = false;
    }
}

TEST_F(TableJoin, AConnectThatNeverAnswersCountsTowardTheLimitWhenItsWatchdogGivesItUp) {
    joinCashTable();
    // The join itself is not counted as a retry, hence 1 + kRetryLimit connects. The last retry
    // still gets its whole watchdog time, and only when that runs out does the main menu open.
    advanceTimers(Table::kRetryLimit * Table::kConnectWatchdogMs);
    EXPECT_EQ(connects().size(), 1u + Table::kRetryLimit);
    EXPECT_EQ(resetting.mobilInits, 0);
    advanceTimers(Table::kConnectWatchdogMs);
    EXPECT_EQ(resetting.mobilInits, 1);
    EXPECT_EQ(connects().size(), 1u + Table::kRetryLimit);
}

TEST_F(TableJoin, PingsGoEveryFourSecondsAndNineSecondsWithoutAnAnswerDropTheTable) {
    seatAtCashTable();
    scene().table.betting.uid = 33;
    advanceTimers(8000);
    EXPECT_EQ(mnc->sentNames(), (std::vector<std::string>{"pingFromClient", "pingFromClient"}));
    EXPECT_EQ(mnc->sent[0].args, ValueArray{Value(33)});
    // The answer arrives at 8000 ms and moves the end of the watchdog to 17000 ms. Pings sent in
    // between do not push it back; only an answer does.
    serverCalls(mnc->ncObj(), "pingReceived");
    advanceTimers(Table::kPingWatchdogMs - 1);
    EXPECT_TRUE(mnc->connected()) << "the answer pushed the watchdog back";
    advanceTimers(1);
    EXPECT_FALSE(mnc->connected());
    EXPECT_FALSE(mnc->keepAliveRunning());

    // Its end starts the reconnect policy: outside a hand, the same table 3000 ms later.
    mnc->status(kClosed);
    advanceTimers(Table::kRetryAfterDropMs);
    EXPECT_EQ(connects().size(), 2u);
    EXPECT_EQ(lastConnect(), "rtmp://game.test/holdemv2/c2m15");
}

TEST_F(TableJoin, ARefusalWhileTheRoomsWindowIsOpenLeavesThePlayerThereAndEndsTheJoin) {
    lobby.rooms = true;
    joinCashTable();
    mnc->status(kRejected);
    EXPECT_EQ(lobby.roomsInfo, "The table refused you");
    // The loading window is checked one frame after the refusal.
    frames(1);
    EXPECT_FALSE(loadingShown());
    EXPECT_TRUE(scene().flags.cancelAnyReconnect);
    EXPECT_EQ(resetting.mobilInits, 0);
    // The refusal set cancelAnyReconnect, so neither 20 s of timers nor a failure that arrives
    // late may bring a retry or arm the hide timer.
    advanceTimers(20000);
    mnc->status(kFailed);
    EXPECT_EQ(connects().size(), 1u);
    EXPECT_FALSE(mnc->hideJocArmed()) << "later status events are ignored";

    // Without the rooms window, a refused cash table ends in the main menu.
    lobby.rooms = false;
    joinCashTable();
    mnc->status(kRejected);
    EXPECT_EQ(resetting.mobilInits, 1);
}

TEST_F(TableJoin, AfterTheResetOfTheVisitNothingOfTheTableGoesOn) {
    seatAtCashTable();
    scene().table.betting.suntInJoc = true;
    mnc->close();
    mnc->status(kClosed);
    // Makes sure a retry really is pending, otherwise the checks after the reset would prove
    // nothing.
    ASSERT_TRUE(mnc->reconnectArmed());
    scene().services().cleanVars();
    EXPECT_TRUE(scene().flags.cancelAnyReconnect);
    EXPECT_FALSE(mnc->reconnectArmed());
    EXPECT_FALSE(mnc->keepAliveRunning());
    EXPECT_FALSE(mnc->hideJocArmed());
    // Both ways back are tried after the reset: a direct retry step and a success that arrives
    // late. The screen is hidden first so that a success wrongly acted on would show.
    mnc->RECONNECT();
    screens.visible = false;
    mnc->status(kSuccess);
    advanceTimers(30000);
    EXPECT_EQ(connects().size(), 1u);
    EXPECT_FALSE(screens.visible) << "a late success is ignored";
    EXPECT_FALSE(mnc->keepAliveRunning());
}

TEST_F(TableJoin, RemovedForNotBeingReadyACashPlayerGoesToTheMenuWithoutARetry) {
    seatAtCashTable();
    serverCalls(mnc->ncObj(), "notReadyOut");
    EXPECT_TRUE(scene().flags.forcedOut);
    EXPECT_FALSE(mnc->connected());
    // forcedOut marks the close as the server's decision. The closed event uses it up: it opens
    // the menu instead of arming a retry and lowers the flag, so a later drop is treated normally.
    mnc->status(kClosed);
    EXPECT_EQ(resetting.mobilInits, 1);
    EXPECT_FALSE(scene().flags.forcedOut);
    EXPECT_FALSE(mnc->reconnectArmed());

    // A tournament table ignores it.
    scene().flags.thisisTournament = true;
    scene().flags.cancelAnyReconnect = false;
    scene().table.tourId = 7;
    seatAtCashTable();
    serverCalls(mnc->ncObj(), "notReadyOut");
    EXPECT_FALSE(scene().flags.forcedOut);
    EXPECT_TRUE(mnc->connected());
}

TEST_F(TableJoin, EveryServerCallPassesTheDoorBeforeTheListenersSeeIt) {
    seatAtCashTable();
    serverCalls(mnc->ncObj(), "updateCredits", {Value::object({{"cr", 5}, {"explained", "bonus"}})});
    EXPECT_EQ(scene().table.cr, 5);
    EXPECT_EQ(scene().table.explained, "bonus");
    serverCalls(mnc->ncObj(), "init", {table::protocol::samples::tableState()});
    serverCalls(mnc->ncObj(), "gettext", {"a", "b"});
    serverCalls(mnc->ncObj(), "init", {Value::object({{"uid", "not a number"}})});
    serverCalls(mnc->ncObj(), "noSuchCallback", {1});
    // Five callbacks are sent and three get through. The second init is stopped because its uid is
    // not a number, and the last because its name is unknown.
    EXPECT_EQ(events.names, (std::vector<std::string>{"updateCredits", "init", "gettext"}));
}

TEST_F(TableJoin, TheClientCallsCarryTheOwnIdsAndGoOnlyWhileTheTableIsUp) {
    seatAtCashTable();
    auto& s = scene();
    s.table.betting.uid = 33;
    s.table.maxCRED = 2000;
    s.balances.itemBombPrice = 10;
    mnc->sendBombUser(900, table::protocol::ThrownKind::Bow);
    mnc->sendTXT("hi");
    mnc->sendPlec();
    mnc->queueReady(true);
    // The ready toggle is paced and leaves last, while the other three go out at once. The wait is
    // far shorter than the four seconds to the first ping, so no ping mixes into the names.
    advanceTimers(table::PacedCalls::kCallSpacingMs);
    ASSERT_EQ(mnc->sentNames(), (std::vector<std::string>{"bombUser", "sendTXT", "plec", "gataFunc"}));
    // The thrown item names its sender by account id, 501, while the chat and the ready toggle
    // carry the table id, 33. The price of 200 follows from maxCRED and itemBombPrice.
    EXPECT_EQ(mnc->sent[0].args[0], Value::object({{"who", 900}, {"from", 501}, {"tip", "bow"}, {"pr", 200}}));
    EXPECT_EQ(mnc->sent[1].args, (ValueArray{"hi", 33, "ana"}));
    EXPECT_EQ(mnc->sent[3].args, (ValueArray{33, 1}));

    mnc->close();
    mnc->sendTXT("lost");
    EXPECT_EQ(mnc->sent.size(), 4u);
}

}  // namespace
