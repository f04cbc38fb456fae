// The rooms lobby on the app fixture's scene, against a recording gateway and a lobby
// connection without a network: the way from the play button to a listed room, the failures
// of the rooms request and of the lobby connection, the room buttons and their limits, the
// sync gate, what a tap on a table row leads to, and how the window leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/InformationMessage.h"
#include "app/back/BackNavigation.h"
#include "app/support/AppFixture.h"
#include "lobby/main_menu/FirstWindow.h"
#include "lobby/rooms/LobbyConnection.h"
#include "lobby/rooms/RoomsLobby.h"
#include "platform/display/Stage.h"
#include "platform/net/FormCodec.h"
#include "platform/net/Gateway.h"

namespace lobby {
namespace {

using platform::Value;

// The lobby connection without a network: the test brings it up, drops it and hands it the
// room's slots and their SYNCs as the lobby server would.
class FakeLobby : public LobbyConnection {
public:
    // The base gets a connection built on the fixture's clock and the runtime's timers, so its
    // time moves only as a test advances it.
    FakeLobby(platform::Clock& clock, platform::TimerQueue& timers) : LobbyConnection(apptest::rtmpOn(clock), timers) {}
    // Notes the address and the access code, then lets the base enter its connecting state under
    // an address that leads nowhere. The return value is the test's choice: false stands for an
    // address that cannot be used.
    bool connectRoom(const std::string& url, const std::string& code) override {
        urls.push_back(url);
        codes.push_back(code);
        connect("fake:" + url);  // the base's state, without a transport
        return usable;
    }
    const platform::ValueObject& roomSlots() const override { return slots; }
    void up() { handleStatus(Value::object({{"code", "NetConnection.Connect.Success"}})); }
    // Hands the base a status record, as up() does. The default is a failed attempt; tests pass
    // the Closed code to end a connection instead.
    void down(const char* code = "NetConnection.Connect.Failed") { handleStatus(Value::object({{"code", code}})); }
    void sync() { syncArrived(); }

    platform::ValueObject slots;
    std::vector<std::string> urls, codes;
    bool usable = true;
};

// Builds one table's entry with players p0, p1 and so on. The extra entries are set last, so they
// can add flags such as priv or replace one of the three basic values.
Value slot(double table, int players, std::initializer_list<platform::ValueObject::Entry> more = {}) {
    Value users = Value::array();
    for (int i = 0; i < players; ++i) users.push("p" + std::to_string(i));
    Value s = Value::object({{"roomId", table}, {"users", users}, {"pass", "secret"}});
    for (const auto& [k, v] : more) s.set(k, v);
    return s;
}

// roomsReply(2, "a") gives cnr=2, cam1=a1 and cam2=a2. The numbering starts at 1, while the
// window's arrays of rooms start at 0.
platform::FormPairs roomsReply(int cnr, const std::string& prefix = "v") {
    platform::FormPairs p{{"errortxt", "ok"}, {"cnr", std::to_string(cnr)}};
    for (int i = 1; i <= cnr; ++i) p.emplace_back("cam" + std::to_string(i), prefix + std::to_string(i));
    return p;
}

class RoomsLobbyTest : public apptest::AppFixture {
protected:
    void SetUp() override {
        settings.set("lobbyAccessCode", "lobbycode123");
        start();
        dropLoadingOverlay();
        auto& s = scene();
        for (int i = 0; i < app::kLangCount; ++i) s.lists.langs[static_cast<std::size_t>(i)] = "T" + std::to_string(i);
        s.identity.username = "ana";
        s.switches.rtmpHost = "game.test";
        s.balances.credits = 1000;
        // RoomsLobby is built on a reference to this connection, so the connection is created
        // first here and destroyed last in TearDown.
        nc = std::make_unique<FakeLobby>(clock, runtime.timers());
        rooms = std::make_unique<RoomsLobby>(kit(), gateway, *nc);
    }
    void TearDown() override {
        rooms.reset();
        nc.reset();
    }

    // The play button: the overlay shown, the lobby opened, the menu gone.
    void play() {
        kit().showLoading();
        rooms->roomsInit();
        frames();
    }
    bool answer(const platform::FormPairs& reply) { return http.respondBody(200, platform::form::encode(reply)); }
    // From the play button to the room's connection being attempted.
    void openLobby(const platform::FormPairs& reply = roomsReply(4)) {
        play();
        // A failed ASSERT in a helper leaves only the helper, not the test that called it, so
        // later checks in that test may fail as a consequence.
        ASSERT_TRUE(answer(reply));
        frames(2);  // the window, then the room's connection
    }
    // The room's tables arrive and the window has dropped in again.
    void list(platform::ValueObject slots) {
        // The slots are in place before the SYNC because it carries no tables itself; they are
        // read through roomSlots().
        nc->slots = std::move(slots);
        nc->sync();
        frames(30);
    }
    void tapAt(const platform::DisplayObject& o) {
        const platform::Rect r = o.getBounds(nullptr);
        runtime.stage().pointerDown(r.x + r.width / 2, r.y + r.height / 2);
        runtime.stage().pointerUp(r.x + r.width / 2, r.y + r.height / 2);
    }
    RoomsWindow& window() { return *rooms->camereWin.get(); }
    std::vector<std::string> listed() {
        std::vector<std::string> rows;
        for (int i = 0; i < window().cambuts->nrelements(); ++i)
            rows.push_back(platform::numberToText(window().cambuts->tableRow(i).nr));
        return rows;
    }
    // Looks from the topmost child down, since RoomsLobby keeps no field for this notice. Null
    // means that none is open, which several tests expect.
    std::shared_ptr<app::Notice2Window> rulesNotice() {
        for (int i = scene().numChildren() - 1; i >= 0; --i)
            if (auto n = std::dynamic_pointer_cast<app::Notice2Window>(scene().getChildAt(i))) return n;
        return nullptr;
    }
    bool loadingShown() { return scene().windows.loading.shown(); }

    platform::FakeHttpClient http;
    platform::Gateway gateway{http, std::string("services.test")};
    std::unique_ptr<FakeLobby> nc;
    std::unique_ptr<RoomsLobby> rooms;
};

TEST_F(RoomsLobbyTest, PlayReachesTheStoredRoomAndListsItsTablesHighestFirst) {
    // A plain window under the first window's rules stands in for the main menu, so the test can
    // see that opening the rooms window removes it.
    app::WindowSlot<app::Window> menu(kit().windows(), FirstWindow::kRules);
    show(menu, apptest::plainWindow(kit()));
    scene().navigation.lastCameraSelected = 3;  // opened whatever the balance, below its limit here
    play();
    ASSERT_EQ(http.open().size(), 1u);
    const auto& request = http.open()[0].request;
    EXPECT_NE(request.url.find("https://services.test/php/poker/getrooms.php?rand="), std::string::npos);
    EXPECT_EQ(platform::form::decode(request.body).data->get("useruold"), "ana");
    EXPECT_EQ(scene().navigation.NEXT_STEP, "CAMERE");

    ASSERT_TRUE(answer(roomsReply(4)));
    frames();
    ASSERT_TRUE(rooms->camereWin.shown());
    EXPECT_FALSE(menu.shown());
    EXPECT_TRUE(scene().uexit->visible());
    EXPECT_EQ(window().txt->text(), "T76");
    EXPECT_EQ(window().txtb[0]->text(), "T257: v1");
    EXPECT_EQ(window().txtb[3]->text(), "T260: v4");
    // Room 3 is the selected one, and its button is at index 2: dimming marks the selection while
    // the others stay at full alpha.
    EXPECT_EQ(window().b[2]->alpha(), RoomsWindow::kDimmed);
    EXPECT_EQ(window().b[0]->alpha(), 1);

    frames();  // the room's connection
    EXPECT_EQ(scene().table.cnr, 3);
    EXPECT_FALSE(window().visible());
    EXPECT_TRUE(loadingShown());
    ASSERT_EQ(nc->urls.size(), 1u);
    EXPECT_EQ(nc->urls[0], "rtmp://game.test/holdem_lobby/3");
    EXPECT_EQ(rooms->connLocationRoomSaved(), nc->urls[0]);
    EXPECT_EQ(nc->codes[0], "lobbycode123");
    EXPECT_EQ(LobbyConnection::connectRecord("lobbycode123"), Value::object({{"pc", "lobbycode123"}}));

    nc->up();
    EXPECT_TRUE(scene().flags.roomConnected);
    platform::ValueObject slots;
    // Tables 9, 10 and 2 are added out of order. The expected 10, 9, 2 shows that they are
    // compared as numbers; as text, 9 would come before 10.
    for (double t : {9.0, 10.0, 2.0}) slots.set("t" + platform::numberToText(t), slot(t, 3));
    list(slots);
    EXPECT_TRUE(window().visible());
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(listed(), (std::vector<std::string>{"10", "9", "2"}));
    EXPECT_EQ(window().cambuts->y(), RoomsWindow::kListY);
}

TEST_F(RoomsLobbyTest, AFailedRoomsRequestSaysWhyAndLeavesTheExitButton) {
    struct Case {
        const char* what;
        bool replies;
        const char* status;
    } cases[] = {
        {"reply not ok", true, RoomsLobby::kServerErrorText},
        {"no reply", false, app::kNoServersText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app::WindowSlot<app::Window> menu(kit().windows(), FirstWindow::kRules);
        show(menu, apptest::plainWindow(kit()));
        // The exit button is hidden beforehand, so finding it visible later shows that the opening
        // or its failure brought it back.
        scene().uexit->setVisible(false);
        play();
        if (c.replies) answer({{"errortxt", "err"}});
        else http.fail("unreachable");
        frames(2);
        EXPECT_EQ(scene().statInfo->text(), c.status);
        EXPECT_FALSE(loadingShown());
        EXPECT_TRUE(scene().uexit->visible());
        EXPECT_FALSE(rooms->camereWin.shown());
        menu.remove();
    }
}

TEST_F(RoomsLobbyTest, RepliesArrivingAfterThePlayerMovedOnChangeNothing) {
    for (bool ok : {true, false}) {
        play();
        // NEXT_STEP was "CAMERE" when the request went out. Another value means the player has
        // gone elsewhere, and then neither a good reply nor a failure may open the window, write a
        // status or connect.
        scene().navigation.NEXT_STEP = "top";
        scene().statInfo->setText("");
        if (ok) answer(roomsReply(4));
        else http.fail("late");
        frames(3);
        EXPECT_FALSE(rooms->camereWin.shown());
        EXPECT_EQ(scene().statInfo->text(), "");
        EXPECT_TRUE(nc->urls.empty());
    }
}

TEST_F(RoomsLobbyTest, ALobbyThatNeverCameUpOpensAgainAfterAGrowingWaitUntilThePlayerGoesBack) {
    openLobby();
    // Each wait is counted on the timers alone; the opening itself then takes frames.
    for (int waitMs : {1000, 2000, 4000}) {
        SCOPED_TRACE(waitMs);
        // Before the connection has been up, Closed counts just like Failed: both arm the
        // reopening, and the wait doubles from 1000 to 2000 to 4000 ms.
        nc->down(waitMs == 2000 ? "NetConnection.Connect.Closed" : "NetConnection.Connect.Failed");
        EXPECT_TRUE(rooms->reopenArmed()) << "not at once";
        advanceTimers(waitMs - 1);
        EXPECT_TRUE(rooms->reopenArmed());
        advanceTimers(1);
        EXPECT_FALSE(rooms->reopenArmed());
        frames();
        ASSERT_EQ(http.open().size(), 1u) << "the whole opening again";
        answer(roomsReply(4));
        frames(2);
    }
    // One address comes from the first opening and one from each of the three that followed a
    // wait.
    EXPECT_EQ(nc->urls.size(), 4u);

    // Opened again from the menu, the first wait is the shortest again.
    openLobby();
    nc->down();
    advanceTimers(1000);
    EXPECT_FALSE(rooms->reopenArmed());
    frames();
    answer(roomsReply(4));
    frames(2);

    // Once up, its end only stops the list.
    nc->up();
    nc->down("NetConnection.Connect.Closed");
    EXPECT_FALSE(rooms->reopenArmed());
}

TEST_F(RoomsLobbyTest, AfterThePlayerWentBackAFailedLobbyOpensNothing) {
    // Both orders matter. In the first the reopening is already armed when the windows are cleared
    // and must be called off; in the second the failure comes after the window has gone and must
    // arm nothing.
    for (bool failFirst : {true, false}) {
        SCOPED_TRACE(failFirst ? "failed, then back" : "back, then failed");
        openLobby();
        if (failFirst) nc->down();
        EXPECT_EQ(app::uExitFrame(scene()), app::kGoExitRank) << "the rooms window has no back row";
        scene().windows.table.cleanWindows();  // what the way back to the menu does
        EXPECT_FALSE(rooms->camereWin.shown());
        if (!failFirst) nc->down();
        // A minute is far longer than the first wait of 1000 ms, so a timer still armed would have
        // sent a request by now.
        advanceTimers(60000);
        frames();
        EXPECT_TRUE(http.open().empty());
    }
}

TEST_F(RoomsLobbyTest, AnAddressThatCannotBeUsedIsTheSecurityError) {
    // This is set before the opening because connectRoom() is called during it, and its false
    // return is what leads to the error text.
    nc->usable = false;
    openLobby();
    EXPECT_EQ(scene().statInfo->text(), RoomsLobby::kSecurityErrorText);
}

TEST_F(RoomsLobbyTest, ASyncSoonAfterARefreshIsDroppedUntilTheGateOpens) {
    openLobby();
    nc->up();
    // This first list is accepted and closes the gate for 10 s. The next SYNC comes about 4 s
    // later, counting the 30 frames in list(), and is dropped. It does not restart the wait: the
    // gate is open again less than 10 s after it.
    list({{"t1", slot(1, 2)}});
    advanceTimers(3000);
    list({{"t1", slot(1, 2)}, {"t2", slot(2, 2)}});
    EXPECT_EQ(listed(), (std::vector<std::string>{"1"})) << "the older state stays";
    advanceTimers(7000);
    EXPECT_TRUE(scene().flags.syncOK) << "10 s after the refresh";
    list({{"t1", slot(1, 2)}, {"t2", slot(2, 2)}, {"t3", slot(3, 2)}});
    EXPECT_EQ(listed(), (std::vector<std::string>{"3", "2", "1"}));
    // The gate has just closed again, so an empty state is dropped like any other. Once the gate
    // opens, the same empty state is accepted and clears the rows, so no tables is a valid answer
    // and not a missing one.
    list({});
    EXPECT_EQ(listed().size(), 3u);
    advanceTimers(10000);
    list({});
    EXPECT_TRUE(listed().empty()) << "a room without tables lists none";
}

TEST_F(RoomsLobbyTest, ARoomButtonOpensItsRoomOnlyAboveItsLimit) {
    // The second room needs more than 2500 credits: exactly 2500 is refused and 2501 is enough.
    // With "3000" in text 5 the limit becomes 3000, so 2501 no longer suffices and the message
    // names the new limit.
    struct Case {
        const char* what;
        double credits;
        const char* text5;
        bool allowed;
        const char* info;
    } cases[] = {
        {"equal to the limit", 2500, "", false, "T240 2500 T13."},
        {"above the limit", 2501, "", true, ""},
        {"a text raises the limit", 2501, "3000", false, "T240 3000 T13."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene().navigation.lastCameraSelected = 1;
        scene().balances.credits = c.credits;
        scene().lists.langs[5] = c.text5;
        openLobby();
        nc->up();
        list({});
        const std::size_t connects = nc->urls.size();
        tapAt(*window().bb[1]);
        frames();
        EXPECT_EQ(window().infoTxt->text(), c.info);
        EXPECT_EQ(window().b[c.allowed ? 1 : 0]->alpha(), RoomsWindow::kDimmed);
        EXPECT_EQ(window().b[c.allowed ? 0 : 1]->alpha(), 1);
        EXPECT_EQ(scene().navigation.lastCameraSelected, c.allowed ? 2 : 1);
        ASSERT_EQ(nc->urls.size(), connects + (c.allowed ? 1 : 0));
        if (c.allowed) {
            EXPECT_EQ(nc->urls.back(), "rtmp://game.test/holdem_lobby/2");
            // The choice must also have reached the store, since the next opening goes to the
            // stored room.
            EXPECT_EQ(store.flushed(app::Scene::kStoreName)["lastCameraSelected"], Value(2));
        }
        // Reopens the gate that this case's list closed; otherwise the next case's SYNC could be
        // dropped.
        rooms->syncReset();
    }
}

TEST_F(RoomsLobbyTest, ARepliesRoomValuesReplaceOnlyTheRoomsItCounts) {
    openLobby(roomsReply(2, "a"));
    EXPECT_EQ(window().txtb[1]->text(), "T258: a2");
    EXPECT_EQ(window().txtb[2]->text(), "3") << "the designed text without a value";
    // Values outlive the window. After four "b" values, a reply that counts only one room replaces
    // the first label, and the other three keep b2 to b4.
    openLobby(roomsReply(4, "b"));
    openLobby(roomsReply(1, "c"));
    std::vector<std::string> labels;
    for (const auto& t : window().txtb) labels.push_back(t->text());
    EXPECT_EQ(labels, (std::vector<std::string>{"T257: c1", "T258: b2", "T259: b3", "T260: b4"}));
}

TEST_F(RoomsLobbyTest, ATapOnATableRowJoinsAsksFirstOrRefuses) {
    scene().balances.credits = 20000;
    openLobby();
    nc->up();
    // Nine players make a table full: eight still lets the player join, nine gives T69. The
    // private table does nothing and says nothing. A multiplu of 20 appears as "x2" in the notice.
    struct Case {
        const char* what;
        Value slot;
        bool joins, notice;
        const char* info;
    } cases[] = {
        {"a free table joins", slot(7, 8), true, false, ""},
        {"a full table", slot(8, 9), false, false, "T69"},
        {"a private table has no way in", slot(9, 2, {{"priv", true}}), false, false, ""},
        {"rules and raised stakes ask first", slot(11, 2, {{"regula", true}, {"multiplu", 20}}), false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        table.joins.clear();
        // The joining case leaves "lamasa" here and its list closes the gate. Both are reset, so
        // each case starts alone and its SYNC is accepted.
        scene().navigation.NEXT_STEP = "";
        rooms->syncReset();
        list({{"t", c.slot}});
        tapAt(*window().cambuts->row(0));
        frames();
        EXPECT_EQ(table.joins.size(), c.joins ? 1u : 0u);
        if (c.joins) {
            EXPECT_EQ(table.joins[0].table, c.slot["roomId"].toNumber());
            // The slot carries "secret" as its pass, yet the join goes out with an empty password:
            // the table's own is not passed on.
            EXPECT_EQ(table.joins[0].password, "");
            EXPECT_TRUE(table.joins[0].direct);
            EXPECT_EQ(scene().navigation.NEXT_STEP, "lamasa");
        }
        EXPECT_EQ(window().infoTxt->text(), c.info);
        auto notice = rulesNotice();
        ASSERT_EQ(notice != nullptr, c.notice);
        if (!notice) continue;
        EXPECT_EQ(notice->txt->text(), "T228 x2 T241 [ 300p - 2000p ]");
        // The notice carries the table's number, which its confirm button uses for the join a
        // frame after the press.
        EXPECT_EQ(notice->nrr, 11);
        EXPECT_FALSE(notice->cc[0]->visible());
        notice->b1->press();
        frames();
        ASSERT_EQ(table.joins.size(), 1u) << "its confirm joins";
        EXPECT_EQ(table.joins[0].table, 11);
        EXPECT_EQ(rulesNotice(), nullptr);
    }
}

TEST_F(RoomsLobbyTest, TheTableSideWritesTheInfoLineAndRemovesTheWindow) {
    EXPECT_FALSE(rooms->roomsWindowShown());
    openLobby();
    EXPECT_TRUE(rooms->roomsWindowShown());
    rooms->showRoomsInfo("T69");
    EXPECT_EQ(window().infoTxt->text(), "T69");
    rooms->removeRoomsWindow();
    EXPECT_FALSE(rooms->roomsWindowShown());
    // The slot itself is empty after the removal, so the window is gone and not merely hidden.
    EXPECT_FALSE(rooms->camereWin);
}

TEST_F(RoomsLobbyTest, ClosingAllWindowsRemovesTheRoomsWindowButNotARulesNotice) {
    openLobby();
    rooms->createNoticeRegula(5, false, true, false);
    frames();
    ASSERT_NE(rulesNotice(), nullptr);
    EXPECT_EQ(rulesNotice()->txt->text(), "T229");
    scene().windows.table.cleanWindows();
    EXPECT_FALSE(rooms->camereWin.shown());
    EXPECT_NE(rulesNotice(), nullptr) << "held in no field, it waits for its own buttons";
}

TEST_F(RoomsLobbyTest, TheWindowDrawsItsRoomsAndTheFourTableFaces) {
    scene().navigation.lastCameraSelected = 2;
    scene().balances.credits = 5000;
    openLobby();
    nc->up();
    // The list runs from the highest number down: 13 with min80, 12 private, 11 full with nine
    // players and 10 plain. The plain table is therefore the last row, the one the second picture
    // scrolls to.
    list({{"a", slot(13, 3, {{"min80", true}})}, {"b", slot(12, 4, {{"priv", true}})}, {"c", slot(11, 9)},
          {"d", slot(10, 5)}});
    window().setInfo("T240 50000 T13.");
    std::filesystem::create_directories(POKER_BINARY_DIR "/screenshots");
    std::string error;
    ASSERT_TRUE(runtime.saveScreenshot(POKER_BINARY_DIR "/screenshots/rooms-window.png", &error)) << error;
    const platform::Image top = runtime.renderToImage();
    // The dimmed face of the selected room is darker than the others.
    EXPECT_NE(top.at(60, 260), top.at(60, 150));
    // Scrolled to its end, the list shows its last row, the plain one.
    runtime.stage().pointerDown(600, 450);
    // The pointer goes up from 450 to 50 in steps of 40, with a frame after each, so the list
    // follows a drag and not a single jump. After the release it may glide on; the loop waits for
    // that, with 100 frames as its limit.
    for (int i = 1; i <= 10; ++i) {
        runtime.stage().pointerMove(600, 450 - 40 * i);
        frames();
    }
    runtime.stage().pointerUp(600, 50);
    for (int i = 0; i < 100 && window().cambuts->gliding(); ++i) frames();
    // At the end of the scroll the list's lower edge rests at 262, so its y is that minus its
    // height, however far the drag went.
    EXPECT_EQ(window().cambuts->y(), 262 - window().cambuts->height());
    runtime.renderToImage();  // a headless screenshot draws only before anything else was drawn
    ASSERT_TRUE(runtime.saveScreenshot(POKER_BINARY_DIR "/screenshots/rooms-window-end.png", &error)) << error;
}

}  // namespace
}  // namespace lobby
