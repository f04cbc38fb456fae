// A table and a tournament against the test peer, with the whole client headless in this
// process: a demo cash table is joined, its table state arrives through the door and the
// keep-alive flows; a connection dropped by the server during a hand comes back with goAgain 1
// and the table's restart record; the leave confirmation says "plec". A tournament names the
// first table, changes it when the server closes it, and its end returns to the main menu.
//
// A listener on the table's events records the callbacks seen beside the client's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "app/Scene.h"
#include "app/notices/Notice2Window.h"
#include "e2e/support/ClientFixture.h"
#include "table/connection/TableConnection.h"
#include "table/screen/TableScreen.h"
#include "table/tournament/TournamentConnection.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using platform::Value;

// The callbacks seen, the table's lowest buy-in, the own seat's id and whose turn it is.
struct CallbackLog : table::TableEvents {
    void onCallback(const table::protocol::TableCallback& callback) override {
        names.emplace_back(table::protocol::callbackName(callback));
        namespace p = table::protocol;
        if (const auto* state = std::get_if<p::TableStateRecord>(&callback)) {
            minCRED = state->minCRED;
            ownId = state->uid;
        } else if (const auto* start = std::get_if<p::HandStartRecord>(&callback)) {
            turnId = start->turnId;
        } else if (const auto* turn = std::get_if<p::TurnRecord>(&callback)) {
            turnId = turn->turnId;
        } else if (const auto* round = std::get_if<p::BettingRoundRecord>(&callback)) {
            turnId = round->turnid;
        }
    }
    bool ownTurn() const { return ownId > 0 && turnId == ownId; }
    bool saw(const std::string& name) const { return std::find(names.begin(), names.end(), name) != names.end(); }
    std::vector<std::string> names;
    double minCRED = 0;
    double ownId = 0;
    double turnId = 0;
};

class TableE2ETest : public ClientFixture {
protected:
    void startAtTheMenu() {
        launch();
        ASSERT_TRUE(runUntil([&] { return menuShown() && scene().navigation.NEXT_STEP.empty(); }, 20s)) << peerOutput();
    }
    // The peer's log entries of `kind` for the application `app`.
    platform::ValueArray logged(const std::string& kind, const std::string& app) { return control().log(kind, app); }
    // Runs the client until the peer has logged `count` entries of `kind` for `app`.
    bool runUntilLogged(const std::string& kind, const std::string& app, std::size_t count,
                        std::chrono::milliseconds timeout) {
        int frame = 0;
        return runUntil([&] { return ++frame % 5 == 0 && logged(kind, app).size() >= count; }, timeout);
    }
    bool calledByClient(const std::string& app, const std::string& name) {
        for (const auto& e : logged("rtmp-call", app))
            if (e.text("name") == name) return true;
        return false;
    }
    table::TableConnection& mnc() { return client->tableConnection(); }
};

TEST_F(TableE2ETest, ATableSurvivesADropDuringAHandAndIsLeftWithPlec) {
    startAtTheMenu();
    CallbackLog hand;
    client->tableEvents().add(hand);
    const std::string app = "/holdemv2/c1m1";

    scene().table.cnr = 1;
    scene().navigation.NEXT_STEP = "lamasa";
    scene().links().table().gotoTable(1, "", true);
    ASSERT_TRUE(runUntil([&] { return hand.saw("init"); }, 15s)) << peerOutput();
    auto connects = logged("rtmp-connect", app);
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_EQ(connects[0]["args"][0]["goAgain"], Value(0));
    EXPECT_FALSE(scene().windows.table.shown(app::WindowRole::MainMenu));
    ASSERT_TRUE(runUntil([&] { return hand.saw("pingReceived"); }, 10s)) << "the keep-alive answered";

    // Bought in and ready, the player is dealt into the next hand.
    mnc().sendAddChips(platform::numberToText(hand.minCRED));
    mnc().queueReady(true);
    ASSERT_TRUE(runUntil([&] { return hand.saw("startJoc"); }, 30s)) << peerOutput();
    // Dropped while the player is to act, the hand waits for him (a hand the bots end sooner
    // would greet his return with a fresh table state instead).
    ASSERT_TRUE(runUntil([&] { return hand.ownTurn(); }, 60s)) << peerOutput();

    ASSERT_EQ(control().closeApp(app), 1);
    ASSERT_TRUE(runUntil([&] { return hand.saw("reStart"); }, 20s)) << peerOutput();
    connects = logged("rtmp-connect", app);
    ASSERT_EQ(connects.size(), 2u);
    EXPECT_EQ(connects[1]["args"][0]["goAgain"], Value(1));
    EXPECT_TRUE(mnc().connected());

    // The back button asks; leaving says "plec" and the start-up takes the player to the menu.
    scene().table.betting.suntInJoc = false;
    ASSERT_TRUE(leaveTable());
    ASSERT_TRUE(runUntil([&] { return calledByClient(app, "plec"); }, 10s)) << peerOutput();
    EXPECT_TRUE(runUntil([&] { return menuShown(); }, 20s));
}

TEST_F(TableE2ETest, ATournamentNamesTheTableChangesItAndEndsInTheMenu) {
    ASSERT_TRUE(control().loadScenario(R"({"apps": {"/turneu/7": {"script": []}, "/turneu_c1/c7m*": {"script": []}}})"))
        << control().lastError();
    startAtTheMenu();
    const double points = scene().balances.credits;
    auto& s = scene();
    // The tournament details' countdown enters play so.
    s.flags.thisisTournament = true;
    s.table.tourId = 7;
    s.table.oradestart = 0;
    s.table.oradeinchidere = 23;
    s.balances.credits = 0;
    s.balances.creditsBeforeTour = points;
    s.flags.justSendStartAction = true;
    client->tournamentConnection().getTourCredits();

    ASSERT_TRUE(runUntilLogged("rtmp-connect", "/turneu/7", 1, 10s)) << peerOutput();
    auto tour = logged("rtmp-connect", "/turneu/7");
    EXPECT_EQ(tour[0]["args"][0]["masa"], Value(2));
    EXPECT_EQ(tour[0]["args"][0]["newTable"], Value(false));
    ASSERT_TRUE(runUntil([&] { return client->tournamentConnection().connected(); }, 10s));

    auto assign = [&](double masa) {
        return control().callClient("/turneu/7", "init",
                                    Value::array({Value::object({{"puncte", 1500}, {"masa", masa},
                                                                 {"players", Value::array()}})}));
    };
    ASSERT_EQ(assign(1), 1);
    ASSERT_TRUE(runUntil([&] { return mnc().connected(); }, 10s)) << peerOutput();
    auto table1 = logged("rtmp-connect", "/turneu_c1/c7m1");
    ASSERT_EQ(table1.size(), 1u);
    EXPECT_EQ(table1[0]["args"][0]["turnId"], Value(7));

    // The server closes the table: the tournament is asked again, and names the next one.
    ASSERT_EQ(control().closeApp("/turneu_c1/c7m1"), 1);
    ASSERT_TRUE(runUntilLogged("rtmp-connect", "/turneu/7", 2, 15s)) << peerOutput();
    ASSERT_TRUE(runUntil([&] { return client->tournamentConnection().connected(); }, 10s));
    ASSERT_EQ(assign(2), 1);
    ASSERT_TRUE(runUntilLogged("rtmp-connect", "/turneu_c1/c7m2", 1, 10s)) << peerOutput();
    ASSERT_TRUE(runUntil([&] { return mnc().connected(); }, 10s));

    ASSERT_EQ(control().callClient("/turneu/7", "endTurneu", Value::array()), 1);
    // Whichever close is handled first: the menu at once, or the notice whose OK leads there.
    ASSERT_TRUE(runUntil([&] { return menuShown() || scene().windows.notice2.shown(); }, 10s)) << peerOutput();
    if (scene().windows.notice2.shown()) {
        EXPECT_EQ(scene().windows.notice2->txt->htmlText(), table::TournamentConnection::kFinishedText);
        scene().windows.notice2->b2->press();
    }
    ASSERT_TRUE(runUntil([&] { return menuShown() && !scene().flags.thisisTournament; }, 20s)) << peerOutput();
    EXPECT_EQ(scene().balances.creditsBeforeTour, app::kNoTourCredits);
    EXPECT_FALSE(mnc().connected());
}

}  // namespace
}  // namespace e2e
