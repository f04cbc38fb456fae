// The tournaments against the test peer, with the whole client headless in this process: the
// main menu's button lists the demo's tournaments in their states; a player registers for one
// that starts soon, pays its buy-in, watches its countdown and, keeping the details open,
// enters tournament play at its start (the tournament connection connects); a withdrawal
// gives the buy-in back.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/Scene.h"
#include "e2e/support/ClientFixture.h"
#include "lobby/main_menu/MainMenu.h"
#include "lobby/tournaments/Tournaments.h"
#include "platform/display/Stage.h"
#include "table/tournament/TournamentConnection.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using platform::Value;

class TournamentsE2ETest : public ClientFixture {
protected:
    // A tournament of the peer starting in `seconds`, and the tournaments list from the menu.
    double listWithOneStartingIn(int seconds) {
        launch();
        EXPECT_TRUE(runUntil([&] { return menuShown() && scene().navigation.NEXT_STEP.empty(); }, 20s)) << peerOutput();
        auto added = control().post("/world/tournament", Value::object({{"do", "soon"}, {"seconds", seconds}}));
        EXPECT_TRUE(added) << control().lastError();
        client->mainMenu().firstwin->tap("bTurnee");
        EXPECT_TRUE(runUntil([&] { return listSettled(); }, 20s)) << status() << peerOutput();
        return added ? added->number("turnId") : 0;
    }
    lobby::Tournaments& tours() { return client->tournaments(); }
    bool listSettled() {
        auto& t = tours();
        return t.turnee.shown() && t.turnee->cambuts->nrelements() > 0 && t.turnee->y() == 0 &&
               !scene().windows.loading.shown();
    }
    // The row of tournament `id`, or -1.
    int rowOf(double id) {
        auto& list = *tours().turnee->cambuts;
        for (int i = 0; i < list.nrelements(); ++i)
            if (list.rowValues(i).number("nr") == id) return i;
        return -1;
    }
    void tapAt(const platform::DisplayObject& o) {
        const platform::Rect r = o.getBounds(nullptr);
        runtime->stage().pointerDown(r.x + r.width / 2, r.y + r.height / 2);
        runtime->stage().pointerUp(r.x + r.width / 2, r.y + r.height / 2);
    }
    lobby::TournamentDetailsWindow& details() { return *tours().tDetails.get(); }
    bool settled() { return !scene().windows.loading.shown(); }
};

TEST_F(TournamentsE2ETest, RegisterWatchTheCountdownAndEnterPlayAtTheStart) {
    const double id = listWithOneStartingIn(15);
    auto request = waitForRequest(lobby::Tournaments::kListPath, 1s);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->text("useru"), scene().identity.useru.toText());
    EXPECT_EQ(request->text("limba"), scene().identity.limba);
    auto& list = *tours().turnee->cambuts;
    EXPECT_GE(list.nrelements(), 5) << "the demo's tournaments in every state";
    screenshot("tournaments-e2e-list.png");

    const int row = rowOf(id);
    ASSERT_GE(row, 0);
    ASSERT_LT(row, 3) << "among the rows on screen";
    tapAt(*list.row(row));
    ASSERT_TRUE(tours().tDetails.shown());
    EXPECT_EQ(details().b1->label(), "Register");
    const std::string firstLine = details().ora->text();
    EXPECT_EQ(firstLine.rfind("starts 1", 0), 0u) << firstLine;

    const double points = scene().balances.credits, buyin = details().buyin;
    tapAt(*details().b1);
    ASSERT_TRUE(runUntil([&] { return details().state.reg == 1 && settled(); }, 10s)) << peerOutput();
    auto sent = waitForRequest(lobby::Tournaments::kRegisterPath, 1s);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->text("turnId"), platform::numberToText(id));
    EXPECT_EQ(sent->text("username"), scene().identity.username);
    EXPECT_EQ(scene().balances.credits, points - buyin);
    EXPECT_EQ(details().b1->label(), "Unregister");
    EXPECT_EQ(details().info->text().rfind("You are now registered in this tournament.", 0), 0u);
    screenshot("tournament-e2e-details.png");

    // The countdown goes on until the start, then play is entered by itself.
    ASSERT_TRUE(runUntil([&] { return details().ora->text() != firstLine; }, 15s));
    ASSERT_TRUE(runUntil([&] { return scene().flags.thisisTournament; }, 15s)) << peerOutput();
    EXPECT_FALSE(tours().tDetails.shown());
    EXPECT_EQ(scene().table.tourId, id);
    EXPECT_EQ(scene().balances.creditsBeforeTour, points - buyin);
    ASSERT_TRUE(runUntil([&] { return client->tournamentConnection().connected(); }, 10s)) << peerOutput();
    auto connect = waitForEntry(
        "rtmp-connect",
        [&](const Value& e) { return e.text("app").find("turneu/" + platform::numberToText(id)) != std::string::npos; },
        1s);
    ASSERT_TRUE(connect);
}

TEST_F(TournamentsE2ETest, AWithdrawalGivesTheBuyInBack) {
    const double id = listWithOneStartingIn(600);
    tours().openDetails(tours().turnee->cambuts->rowValues(rowOf(id)));
    const double points = scene().balances.credits;
    tours().turneuRegister(id);
    ASSERT_TRUE(runUntil([&] { return details().state.reg == 1 && settled(); }, 10s)) << peerOutput();
    tapAt(*details().b1);
    ASSERT_TRUE(runUntil([&] { return details().state.reg == 0 && settled(); }, 10s)) << peerOutput();
    EXPECT_EQ(scene().balances.credits, points);
    EXPECT_EQ(details().b1->label(), "Register");
    EXPECT_TRUE(tours().turnee->refreshNeeded);
}

}  // namespace
}  // namespace e2e
