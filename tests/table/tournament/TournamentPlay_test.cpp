// Tournament play: the hour window, the entry and the first table the tournament server names,
// a table change when the server closes a table, the players check of a table left alone (and
// which side's close decides newTable), a drop during a hand, the 3300 ms check while waiting
// for a table, the end of the hours and the end of the tournament with its two closes in
// either order.
#include "table/tournament/TournamentConnection.h"

#include <gtest/gtest.h>

#include "table/support/TablePlayFixture.h"
#include "table/tournament/TournamentHours.h"

namespace {

using platform::Value;
using namespace tabletest;
using Tour = table::TournamentConnection;

TEST(TournamentHours, AnHourCountsInsideFromTheOpeningToBeforeTheClosing) {
    // The opening hour is inside and the closing hour is outside. With 20 to 2 the window runs
    // past midnight, so 23 and 1 are inside while 2 is not. Equal hours, 0 to 0, mean an empty
    // window and not a whole day.
    struct Case {
        int start, end;
        std::vector<int> inside, outside;
    } cases[] = {
        {20, 2, {20, 23, 0, 1}, {2, 10, 19}},
        {10, 22, {10, 21}, {22, 1, 9}},
        {1, 5, {1, 2, 3, 4}, {5, 0}},
        {0, 0, {}, {0, 1, 12, 23}},
    };
    for (const auto& c : cases) {
        for (int h : c.inside) EXPECT_TRUE(table::insideTournamentHours(h, c.start, c.end)) << c.start << "-" << c.end << " " << h;
        for (int h : c.outside) EXPECT_FALSE(table::insideTournamentHours(h, c.start, c.end)) << c.start << "-" << c.end << " " << h;
    }
}

struct TournamentPlay : TablePlayFixture {
    // Reads the first argument of the tournament connection's current arguments, so fetch it again
    // after each connect instead of keeping the reference.
    const Value& tourRecord() { return tournc->arguments().at(0); }
    // Plays the tournament server's init call, which names the table to join. The client acts on
    // it by starting the table connect, so the table still needs its own Success event.
    void assign(double masa) {
        serverCalls(tournc->tourobj(), "init", {Value::object({{"puncte", 1500}, {"masa", masa}, {"players", Value::array()}})});
    }
    // At table `masa` of tournament 7, both connections up, no hand running.
    void seatAtTournamentTable(double masa = 1) {
        enterTournament();
        assign(masa);
        mnc->status(kSuccess);
    }
};

TEST_F(TournamentPlay, TheEntryConnectsToTheTournamentWhichNamesTheTableToJoin) {
    auto& s = scene();
    s.flags.thisisTournament = true;
    s.table.tourId = 7;
    s.flags.justSendStartAction = true;
    tournc->getTourCredits();
    EXPECT_EQ(s.balances.creditsBeforeTour, 1200);
    EXPECT_FALSE(s.flags.cancelAnyReconnect);
    // Stops 1 ms short and then adds that millisecond, which pins the delay from both sides. The
    // same pattern is used for the other delays below.
    advanceTimers(Tour::kEntryConnectMs - 1);
    EXPECT_TRUE(connects().empty());
    advanceTimers(1);
    // No server has answered in this run yet: the step moved the transport on.
    EXPECT_EQ(lastConnect(), "rtmp://game.test:80/turneu/7");
    EXPECT_EQ(tourRecord()["masa"], Value(2));
    EXPECT_EQ(tourRecord().text("auth"), kAuth);
    EXPECT_EQ(tourRecord()["newTable"], Value(false));
    EXPECT_EQ(tourRecord()["turnId"], Value(7));
    EXPECT_TRUE(tournc->checkRegistered());
    EXPECT_EQ(lobby.tournamentWindowsClosed, 1);
    // The tournament connect is watched by the timer on the table connection, which is why mnc is
    // asked here; the tournament's Success event disarms it.
    EXPECT_TRUE(mnc->reconnectArmed()) << "the connect watchdog";
    tournc->status(kSuccess);
    EXPECT_FALSE(s.flags.tryingTournamentConnection);
    EXPECT_FALSE(mnc->reconnectArmed());

    assign(3);
    // The address combines the tournament id and the assigned table: 7 and 3 give c7m3.
    EXPECT_EQ(lastConnect(), "rtmp://game.test:80/turneu_c1/c7m3");
    EXPECT_EQ(mnc->credentialsSaved()["turnId"], Value(7));
    EXPECT_EQ(mnc->credentialsSaved()["cnr"], Value(7));
    EXPECT_TRUE(screens.openedForTournament);
    // A second assignment before this table is done is refused.
    assign(4);
    EXPECT_EQ(connectsTo("/turneu_c1/"), 1u);
}

TEST_F(TournamentPlay, ATableTheServerClosesBetweenHandsLeadsToTheNextAssignment) {
    seatAtTournamentTable(1);
    mnc->status(kClosed);  // the server closed the table
    EXPECT_FALSE(tournc->connected()) << "the tournament side takes over";
    tournc->status(kClosed);
    advanceTimers(Tour::kRetryAfterCloseMs - 1);
    EXPECT_EQ(connectsTo("/turneu/7"), 1u);
    advanceTimers(1);
    EXPECT_EQ(connectsTo("/turneu/7"), 2u);
    // The counter runs from the fixture's set-up and is not reset here, so 3 is a total and not
    // the effect of this one connect.
    EXPECT_EQ(screens.removed, 3) << "the table screen went with the new tournament connect";
    EXPECT_EQ(tourRecord()["newTable"], Value(false));
    tournc->status(kSuccess);
    assign(2);
    EXPECT_EQ(lastConnect(), "rtmp://game.test:80/turneu_c1/c7m2");
}

// The client closes both connections itself when the check fires; the test then feeds the two
// Closed events in a chosen order. With the table's event first, the next tournament record
// carries newTable true, otherwise false.
TEST_F(TournamentPlay, APlayerLeftAloneChangesTableAndTheSideHandledFirstDecidesNewTable) {
    for (bool tableFirst : {true, false}) {
        SCOPED_TRACE(tableFirst ? "table side first" : "tournament side first");
        seatAtTournamentTable(1);
        tournc->armPlayersCheck();
        scene().table.numarJucatori = 1;
        // Pings are answered along the way so that the drop expected next comes from the players
        // check and not from a silent server.
        advanceAnsweringPings(Tour::kFirstPlayersCheckMs);
        EXPECT_FALSE(mnc->connected());
        EXPECT_FALSE(tournc->connected());
        EXPECT_TRUE(scene().flags.okfornext);
        // Both rounds share one fixture and its address list, so the count is compared with a
        // starting value and not with a fixed number.
        const std::size_t before = connectsTo("/turneu/7");
        if (tableFirst) {
            mnc->status(kClosed);
            tournc->status(kClosed);
        } else {
            tournc->status(kClosed);
            mnc->status(kClosed);
        }
        advanceTimers(Tour::kRetryAfterCloseMs);
        EXPECT_EQ(connectsTo("/turneu/7"), before + 1);
        EXPECT_EQ(tourRecord()["newTable"], Value(tableFirst));
        scene().services().cleanVars();
        // Set back by hand so that the first round's result cannot carry over into the second.
        scene().flags.newTournamentTable = false;
    }
}

// The check is led through its outcomes in turn: three players arm it again, one player during a
// hand leaves the table up, and one player between hands closes it. The last step is split at its
// final millisecond to show that the close comes from the timer.
TEST_F(TournamentPlay, ThePlayersCheckWaitsForCompanyOrAHandsEndAndDoesNothingOnACashTable) {
    seatAtTournamentTable(1);
    scene().table.numarJucatori = 3;
    tournc->armPlayersCheck();
    advanceAnsweringPings(Tour::kFirstPlayersCheckMs);
    EXPECT_TRUE(mnc->connected());
    EXPECT_TRUE(tournc->playersCheckArmed()) << "again in 20 s";
    scene().table.numarJucatori = 1;
    scene().table.betting.suntInJoc = true;
    advanceAnsweringPings(Tour::kPlayersCheckMs);
    EXPECT_TRUE(mnc->connected()) << "not during a hand";
    scene().table.betting.suntInJoc = false;
    advanceAnsweringPings(Tour::kPlayersCheckMs - 1);
    EXPECT_TRUE(mnc->connected());
    advanceTimers(1);
    EXPECT_FALSE(mnc->connected());

    scene().services().cleanVars();
    seatAtCashTable();
    scene().table.numarJucatori = 1;
    // Called directly, without its timer: even with one player the cash table stays up and no
    // further check is armed.
    tournc->PlayersCheck();
    EXPECT_TRUE(mnc->connected());
    EXPECT_FALSE(tournc->playersCheckArmed());
}

TEST_F(TournamentPlay, ADropDuringAHandReconnectsOnlyTheTournamentWithItsReconnectRecord) {
    seatAtTournamentTable(1);
    scene().table.betting.suntInJoc = true;
    mnc->status(kClosed);
    tournc->status(kClosed);
    advanceTimers(Tour::kRetryAfterCloseMs);
    EXPECT_EQ(connectsTo("/turneu/7"), 2u);
    // The reconnect record differs from the entry record, which carries masa; here masa and mobil
    // are absent and credits is 0.
    EXPECT_FALSE(tourRecord().has("masa"));
    EXPECT_FALSE(tourRecord().has("mobil"));
    EXPECT_EQ(tourRecord()["credits"], Value(0));
    advanceTimers(Tour::kConnectWatchdogMs);
    EXPECT_EQ(connectsTo("/turneu/7"), 3u) << "every 5000 ms until it answers";
    tournc->status(kSuccess);
    // Four times the 5000 ms retry period, so a watchdog left running after the Success event
    // would show up as extra connects.
    advanceTimers(20000);
    EXPECT_EQ(connectsTo("/turneu/7"), 3u);
    EXPECT_EQ(connectsTo("/turneu_c1/"), 1u) << "the table waits for the next assignment";
}

TEST_F(TournamentPlay, ATableBackSoonAfterARetryStepStillBringsTheTournamentConnectionBack) {
    seatAtTournamentTable(1);
    // Closing without feeding a Closed event leaves the tournament side down with no retry of its
    // own, so a later connect must come from the table's side.
    tournc->close();  // down, and no tournament retry under way
    scene().table.betting.suntInJoc = true;
    mnc->status(kClosed);
    advanceTimers(table::TableConnection::kRetryAfterDropMs);
    ASSERT_EQ(connectsTo("/turneu_c1/"), 2u);
    advanceTimers(1000);
    mnc->status(kSuccess);
    const std::size_t before = connectsTo("/turneu/7");
    // The debounce counts from the retry step, not from the Success event. That step was 1000 ms
    // ago, so kRetryDebounceMs - 1000 remain, less one to stop just before the end.
    advanceTimers(table::TableConnection::kRetryDebounceMs - 1000 - 1);
    EXPECT_EQ(connectsTo("/turneu/7"), before);
    advanceTimers(1);
    EXPECT_EQ(connectsTo("/turneu/7"), before + 1);
    EXPECT_FALSE(tourRecord().has("masa")) << "during the hand, the reconnect record";
}

TEST_F(TournamentPlay, WhileWaitingForATableTheCheckConnectsAgainEvery3300Ms) {
    enterTournament();
    const std::size_t before = connectsTo("/turneu/7");
    // Frames only bracket the period instead of hitting it exactly: no new connect after 95
    // frames, one after 105.
    frames(95);
    EXPECT_EQ(connectsTo("/turneu/7"), before);
    frames(10);
    EXPECT_EQ(connectsTo("/turneu/7"), before + 1);
    // Once tournament play is over, the check takes itself away.
    scene().services().cleanVars();
    // Long enough for a check that was still registered to connect again, so the unchanged count
    // below means something.
    frames(200);
    EXPECT_FALSE(tournc->checkRegistered());
    EXPECT_EQ(connectsTo("/turneu/7"), before + 1);
}

TEST_F(TournamentPlay, TheEndOfTheHoursEndsPlayButLeavesTheTableUntilThePlayerPressesOk) {
    seatAtTournamentTable(1);
    // With hours 10 to 22, the announcement of 21 changes nothing, while 22, the closing hour
    // itself, ends play. The table connection stays up until the notice is answered.
    scene().table.oradestart = 10;
    scene().table.oradeinchidere = 22;
    serverCalls(tournc->tourobj(), "anuntaOra", {21});
    EXPECT_TRUE(scene().flags.thisisTournament);
    serverCalls(tournc->tourobj(), "anuntaOra", {22});
    EXPECT_EQ(mnc->sentNames(), std::vector<std::string>{"haiafara"});
    EXPECT_FALSE(scene().flags.thisisTournament);
    EXPECT_TRUE(scene().flags.cancelAnyReconnect);
    EXPECT_TRUE(scene().windows.notice2.shown());
    EXPECT_TRUE(mnc->connected());
    // After the end, an announcement only closes the tournament connection.
    serverCalls(tournc->tourobj(), "anuntaOra", {23});
    EXPECT_FALSE(tournc->connected());
    scene().windows.notice2->b2->press();
    EXPECT_EQ(resetting.mobilInits, 1);
}

TEST_F(TournamentPlay, TheEndOfTheTournamentGoesToTheMenuOrToTheNoticeByWhichCloseComesFirst) {
    for (bool tableFirst : {true, false}) {
        SCOPED_TRACE(tableFirst ? "table closed first" : "tournament closed first");
        // The counter spans both rounds, so each one measures its own increase.
        const int before = resetting.mobilInits;
        seatAtTournamentTable(1);
        // The call closes both connections at once; what the player sees then depends on which
        // Closed event is handled first. The table's event first leads straight to the menu, while
        // the tournament's first shows the notice, and the menu waits for its button.
        serverCalls(tournc->tourobj(), "endTurneu");
        EXPECT_TRUE(scene().flags.aruncatAfara);
        EXPECT_FALSE(mnc->connected());
        EXPECT_FALSE(tournc->connected());
        if (tableFirst) {
            mnc->status(kClosed);
            tournc->status(kClosed);
            EXPECT_EQ(resetting.mobilInits, before + 1);
            EXPECT_FALSE(scene().windows.notice2.shown());
        } else {
            tournc->status(kClosed);
            mnc->status(kClosed);
            EXPECT_EQ(resetting.mobilInits, before);
            // An ASSERT and not an EXPECT, because the lines after it reach into the notice and
            // must not run without one.
            ASSERT_TRUE(scene().windows.notice2.shown());
            EXPECT_EQ(scene().windows.notice2->txt->htmlText(), Tour::kFinishedText);
            EXPECT_FALSE(scene().flags.thisisTournament);
            scene().windows.notice2->b2->press();
            EXPECT_EQ(resetting.mobilInits, before + 1);
        }
        scene().windows.notice2.remove();
    }
}

}  // namespace
