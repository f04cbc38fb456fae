// The rooms lobby against the test peer, with the whole client headless in this process: from
// the main menu's play button the player reaches the stored room, sees the room's tables from
// "chatRooms" and, by tapping a free one, reaches the table join with its number; a room above
// the balance is refused with its limit; a lobby that refuses the connection is opened again
// after a wait until it lets the player in.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/Scene.h"
#include "app/support/AppFixture.h"
#include "e2e/support/ClientFixture.h"
#include "lobby/main_menu/MainMenu.h"
#include "lobby/rooms/RoomsLobby.h"
#include "platform/display/Stage.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using platform::Value;

class RoomsFixture : public ClientFixture {
protected:
    // The main menu, then its play button, with the table join recorded.
    void playFromTheMenu() {
        launch();
        ASSERT_TRUE(runUntil([&] { return menuShown(); }, 20s)) << status() << peerOutput();
        scene().links().install(static_cast<app::TableLink&>(joins));
        client->mainMenu().firstwin->tap("b44");
    }
    lobby::RoomsWindow* window() { return client->rooms().camereWin.get().get(); }
    // The window listed the room's tables, dropped in and the loading overlay went.
    bool listedAndSettled() {
        auto* w = window();
        return w && client->rooms().roomsWindowShown() && w->visible() && w->cambuts->nrelements() > 0 &&
               w->y() == 0 && !scene().windows.loading.shown();
    }
    void tapAt(const platform::DisplayObject& o) {
        const platform::Rect r = o.getBounds(nullptr);
        runtime->stage().pointerDown(r.x + r.width / 2, r.y + r.height / 2);
        runtime->stage().pointerUp(r.x + r.width / 2, r.y + r.height / 2);
    }

    apptest::RecordingTable joins;  // the table join as the rooms lobby calls it
};

using RoomsE2ETest = RoomsFixture;

TEST_F(RoomsE2ETest, PlayListsTheRoomsTablesAndATapOnAFreeOneReachesItsTable) {
    playFromTheMenu();
    ASSERT_TRUE(runUntil([&] { return listedAndSettled(); }, 20s)) << status() << peerOutput();
    auto request = waitForRequest("/php/poker/getrooms.php", 1s);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->text("useruold"), scene().identity.username);
    auto connect = waitForEntry(
        "rtmp-connect", [](const Value& e) { return e.text("app").find("holdem_lobby/1") != std::string::npos; }, 1s);
    ASSERT_TRUE(connect) << "the stored room, room 1 on a first run";
    EXPECT_FALSE(menuShown());

    // The demo's room 1: tables 1 to 3 at normal stakes, table 4 at double stakes; highest first.
    auto& list = *window()->cambuts;
    ASSERT_EQ(list.nrelements(), 4);
    std::vector<double> numbers;
    for (int i = 0; i < 4; ++i) numbers.push_back(list.tableRow(i).nr);
    EXPECT_EQ(numbers, (std::vector<double>{4, 3, 2, 1}));
    EXPECT_EQ(list.rowFace(0), lobby::rows::RowFace::RulesOrStakes);
    EXPECT_EQ(list.rowFace(1), lobby::rows::RowFace::Plain);
    EXPECT_EQ(window()->txtb[0]->text().rfind(scene().lists.langs[257] + ": ", 0), 0u);
    screenshot("rooms-lobby.png");

    tapAt(*list.row(1));
    ASSERT_EQ(joins.joins.size(), 1u);
    EXPECT_EQ(joins.joins[0].table, 3);
    EXPECT_EQ(joins.joins[0].password, "");
    EXPECT_TRUE(joins.joins[0].direct);
    EXPECT_EQ(scene().navigation.NEXT_STEP, "lamasa");
    EXPECT_EQ(scene().table.cnr, 1);
}

TEST_F(RoomsE2ETest, ARoomAboveTheBalanceIsRefusedWithItsLimit) {
    playFromTheMenu();
    ASSERT_TRUE(runUntil([&] { return listedAndSettled(); }, 20s)) << status() << peerOutput();
    ASSERT_LT(scene().balances.credits, 200000) << "a new guest cannot enter room 4";
    tapAt(*window()->bb[3]);
    const auto& langs = scene().lists.langs;
    EXPECT_EQ(window()->infoTxt->text(), langs[240] + " 200000 " + langs[13] + ".");
    EXPECT_EQ(window()->b[0]->alpha(), lobby::RoomsWindow::kDimmed) << "the lobby stays on room 1";
    runUntil([] { return false; }, 300ms);
    EXPECT_FALSE(waitForEntry(
        "rtmp-connect", [](const Value& e) { return e.text("app").find("holdem_lobby/4") != std::string::npos; }, 1ms));
}

TEST_F(RoomsE2ETest, ARefusedLobbyIsOpenedAgainAfterAWaitUntilItLetsThePlayerIn) {
    ASSERT_TRUE(control().loadScenario(R"({"apps": {"/holdem_lobby/*": {"reject": "closed"}}})"));
    playFromTheMenu();
    auto rejected = [&] {
        std::optional<Value> e;
        runUntil([&] { return (e = waitForEntry("rtmp-reject", [](const Value&) { return true; }, 1ms)).has_value(); },
                 15s);
        return e;
    };
    auto first = rejected();
    ASSERT_TRUE(first) << peerOutput();
    auto second = rejected();
    ASSERT_TRUE(second) << peerOutput();
    EXPECT_GE(second->number("time") - first->number("time"), 0.9) << "not at once";
    EXPECT_TRUE(scene().windows.loading.shown());
    EXPECT_TRUE(scene().uexit->visible()) << "the way back stays open";
    ASSERT_TRUE(control().clearScenario());
    ASSERT_TRUE(runUntil([&] { return listedAndSettled(); }, 20s)) << status() << peerOutput();
}

// The transport kept from an earlier run is the tunnel: the lobby speaks RTMP over plain HTTP
// to the game server's port 80.
TEST_F(RoomsE2ETest, TheLobbyListsItsTablesThroughTheTunnelWhenThatIsTheKeptTransport) {
    store.preset("tolvarinec2", Value::object({{"rtmpPort", "rtmpt://"}}));
    playFromTheMenu();
    ASSERT_TRUE(runUntil([&] { return listedAndSettled(); }, 20s)) << status() << peerOutput();
    auto connect = waitForEntry(
        "rtmp-connect", [](const Value& e) { return e.text("app").find("holdem_lobby/1") != std::string::npos; }, 1s);
    ASSERT_TRUE(connect);
    EXPECT_EQ(connect->text("transport"), "rtmpt");
}

}  // namespace
}  // namespace e2e
