// Recorded table sessions played back to the whole client, headless in this process: the peer
// plays the server's side of each recording with no pauses and checks every message the client
// sends against the recorded one; the test then checks what the client showed: the seat panels,
// the table log, the chat, the jackpot badge, the buy-in window, the tournament's tables.
//
// The recordings in tests/e2e/recordings/ were made by these same tests against the peer's demo
// world: with POKER_RECORD_TABLES=1 in the environment each test records its session anew
// (the demo deals at random, so a new recording differs and is checked in as it comes), and
// the checks of what showed, which read the recording, wait for its replay.
//
// The hand flow is not part of these tests: a stand-in keeps the own table id of the table
// state and answers every turn the way each test asks, as a player's taps would.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "app/Scene.h"
#include "app/back/BackNavigation.h"
#include "app/notices/Notice2Window.h"
#include "e2e/support/ClientFixture.h"
#include "e2e/support/Json.h"
#include "lobby/main_menu/MainMenu.h"
#include "lobby/tournaments/Tournaments.h"
#include "table/connection/TableConnection.h"
#include "table/protocol/TableCallbacks.h"
#include "table/screen/ChipsWindow.h"
#include "table/screen/JackPotBadge.h"
#include "table/screen/TableScreen.h"
#include "table/screen/TableWindow.h"
#include "table/screen/TableWindows.h"
#include "table/tournament/TournamentConnection.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using platform::Value;
using Action = table::protocol::BetAction;

// What a player at the table does: keeps his table id and the buy-in bounds of the table state,
// and acts on each of his turns.
struct TurnTaker : table::TableEvents {
    TurnTaker(app::Scene& scene, table::TableConnection& mnc) : scene(scene), mnc(mnc) {}
    void onCallback(const table::protocol::TableCallback& callback) override {
        namespace p = table::protocol;
        names.emplace_back(p::callbackName(callback));
        double turn = -1;
        if (const auto* state = std::get_if<p::TableStateRecord>(&callback)) {
            auto& t = scene.table;
            t.betting.uid = state->uid;
            t.minCRED = state->minCRED;
            t.maxCRED = state->maxCRED;
            t.exCredits = state->exCredits;
            t.aducChips = state->minCRED;
        } else if (const auto* start = std::get_if<p::HandStartRecord>(&callback)) turn = start->turnId;
        else if (const auto* next = std::get_if<p::TurnRecord>(&callback)) turn = next->turnId;
        else if (const auto* round = std::get_if<p::BettingRoundRecord>(&callback)) turn = round->turnid;
        if (std::holds_alternative<p::TableStateRecord>(callback)) ++tables;
        if (turn != scene.table.betting.uid || turn <= 0) return;
        const Action act = policy();
        mnc.sendChangeTurn(act, act == Action::Raise ? 1e9 : 0);  // a raise of everything goes all in
    }
    int count(const std::string& name) const { return static_cast<int>(std::count(names.begin(), names.end(), name)); }
    app::Scene& scene;
    table::TableConnection& mnc;
    std::function<Action()> policy = [] { return Action::Call; };
    std::vector<std::string> names;
    int tables = 0;  // table states seen: one for each table sat at
};

std::string recordingPath(const std::string& name) {
    return std::string(POKER_SOURCE_DIR) + "/tests/e2e/recordings/" + name + ".json";
}

bool recordingMode() { return std::getenv("POKER_RECORD_TABLES") != nullptr; }

class TableReplayTest : public ClientFixture {
protected:
    // A replay of recording `name` (or, in recording mode, a recording of the demo world) and
    // the client at the main menu with a fixed player, so that every run sends the same. The
    // server's messages go without pauses, or `speed` times as fast as recorded where the
    // sessions of several connections must keep their order among each other.
    void begin(const std::string& name, const std::vector<std::string>& apps = {"/holdemv2/*"}, double speed = 0) {
        name_ = name;
        if (!recordingMode()) {
            std::ifstream in(recordingPath(name));
            std::stringstream text;
            text << in.rdbuf();
            auto parsed = parseJson(text.str());
            ASSERT_TRUE(parsed) << "no recording " << recordingPath(name);
            recording_ = *parsed;
            ASSERT_TRUE(control().loadScenario(toJson(Value::object(
                {{"replay", Value::object({{"file", recordingPath(name)}, {"speed", speed}, {"timeout", 30}})}}))))
                << control().lastError();
        }
        ASSERT_TRUE(credentials.saveIdentity({"Replay Rita", "replay-secret-1"}, platform::IdentitySave::SameAccountOnly).ok());
        launch();
        ASSERT_TRUE(runUntil([&] { return menuShown() && scene().navigation.NEXT_STEP.empty(); }, 20s)) << peerOutput();
        player = std::make_unique<TurnTaker>(scene(), mnc());
        client->tableEvents().add(*player);
        if (recordingMode()) {
            Value patterns = Value::array();
            for (const auto& a : apps) patterns.mutableArray().push_back(Value(a));
            ASSERT_TRUE(control().post("/record/start", Value::object({{"file", recordingPath(name)}, {"apps", patterns}})))
                << control().lastError();
        }
    }
    // The replay went through: each message of the client was as recorded, and `sessions`
    // recorded sessions were played to their end (one that the server closed ends with its
    // close instead). In recording mode the recording is saved and read back.
    void finish(std::size_t sessions) {
        if (recordingMode()) {
            ASSERT_TRUE(control().post("/record/stop", Value::object())) << control().lastError();
            std::ifstream in(recordingPath(name_));
            std::stringstream text;
            text << in.rdbuf();
            recording_ = parseJson(text.str()).value_or(Value());
            return;
        }
        auto done = [&] {
            std::size_t n = 0;
            for (const auto& e : control().log("replay"))
                if (e.text("result") == "done") ++n;
            return n;
        };
        int frame = 0;
        runUntil([&] { return ++frame % 10 == 0 && done() >= sessions; }, 40s);
        for (const auto& e : control().log("replay")) {
            const std::string result = e.text("result");
            EXPECT_TRUE(result == "sent" || result == "ok" || result == "done") << toJson(e);
            if (result == "done") {
                EXPECT_EQ(e["unmatched"].arrayRef().size(), 0u) << toJson(e);
            }
        }
        EXPECT_EQ(done(), sessions) << peerOutput();
    }
    // The arguments of every callback named `name` the recording's server sent, in order.
    std::vector<Value> recordedCallbacks(const std::string& name) const {
        std::vector<Value> out;
        for (const auto& session : recording_["sessions"].arrayRef())
            for (const auto& e : session["entries"].arrayRef())
                if (e.text("dir") == "out" && e.text("kind") == "command" && e.text("name") == name)
                    out.push_back(e["args"]);
        return out;
    }
    // The recorded sessions' application paths.
    std::vector<std::string> recordedApps() const {
        std::vector<std::string> out;
        for (const auto& session : recording_["sessions"].arrayRef()) out.push_back(session.text("app"));
        return out;
    }
    // The latest value of each slot of shared object `so` the server sent in the recording
    // before the client said "plec" (the slots as the player last saw them).
    std::map<std::string, Value> recordedSlots(const std::string& so) const {
        std::map<std::string, Value> slots;
        for (const auto& session : recording_["sessions"].arrayRef())
            for (const auto& e : session["entries"].arrayRef()) {
                if (e.text("dir") == "in" && e.text("name") == "plec") return slots;
                if (e.text("dir") != "out" || e.text("kind") != "so" || e.text("so") != so) continue;
                for (const auto& ev : e["events"].arrayRef()) {
                    if (ev.text("type") == "change") slots[ev.text("key")] = ev["value"];
                    else if (ev.text("type") == "remove") slots.erase(ev.text("key"));
                    else if (ev.text("type") == "clear") slots.clear();
                }
            }
        return slots;
    }

    // Sits at demo cash table 1 and waits for its table state.
    void sitDown() {
        scene().table.cnr = 1;
        scene().navigation.NEXT_STEP = "lamasa";
        scene().links().table().gotoTable(1, "", true);
        ASSERT_TRUE(runUntil([&] { return player->count("init") > 0; }, 15s)) << peerOutput();
    }
    // The buy-in window with the table's bounds; its continue button buys in at the least.
    void buyIn() {
        client->tableWindows().addChipsWin();
        ASSERT_TRUE(chipsWin().shown());
        chipsWin()->b1->press();
    }
    // The back button and its confirmation: the player says "plec" and goes to the menu.
    void leave() {
        scene().table.betting.suntInJoc = false;
        app::uExitFrame(scene());
        std::shared_ptr<app::Notice2Window> confirmation;
        for (const auto& c : client->tableScreen().tableWin->children())
            if (auto n = std::dynamic_pointer_cast<app::Notice2Window>(c)) confirmation = n;
        ASSERT_TRUE(confirmation);
        confirmation->b1->press();
        ASSERT_TRUE(runUntil([&] { return menuShown(); }, 20s)) << peerOutput();
    }
    bool waitFor(const std::string& callback, int times, std::chrono::milliseconds timeout) {
        return runUntil([&] { return player->count(callback) >= times; }, recordingMode() ? timeout * 4 : timeout);
    }

    // Every player the table's seat slots name shows on a seat panel.
    void expectSeatsShown() {
        if (recordingMode()) return;
        std::vector<std::string> named;
        for (const auto& [key, slot] : recordedSlots("users"))
            if (slot.isObject() && !slot.text("name").empty()) named.push_back(slot.text("name"));
        EXPECT_GT(named.size(), 1u);
        std::set<std::string> shown;
        auto& t = *client->tableScreen().tableWin.get();
        auto allShown = [&] {
            shown = {t.u->shownName()};
            for (int i = 0; i < table::TableWindow::kOtherSeats; ++i) shown.insert(t.panel(i)->shownName());
            return std::all_of(named.begin(), named.end(), [&](const std::string& n) { return shown.count(n) > 0; });
        };
        runUntil(allShown, 5s);
        for (const auto& n : named) EXPECT_TRUE(shown.count(n)) << n << " has no panel";
    }
    // Each chat line the server sent was kept for the chat window.
    void expectChatKept() {
        if (recordingMode()) return;
        std::set<std::string> kept;
        for (const auto& line : scene().lists.chatTEXT.arrayRef()) kept.insert(line.toText());
        for (const auto& args : recordedCallbacks("sendTXT")) {
            const Value& rec = args[0];
            EXPECT_TRUE(kept.count(rec.text("username") + ": " + rec.text("txt"))) << toJson(rec);
        }
    }
    // Each player who sat down while the player was at the table was told in the log.
    void expectSeatingLogged(const table::TableWindow& t) {
        if (recordingMode()) return;
        for (const auto& args : recordedCallbacks("infoLoc")) {
            const std::string who = args[0].text("name");
            const auto& lines = t.entries();
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&](const std::string& l) { return l.find(who) != std::string::npos; }))
                << who;
        }
    }

    app::WindowSlot<table::ChipsWindow>& chipsWin() { return client->tableScreen().chipsWin; }
    table::TableConnection& mnc() { return client->tableConnection(); }

    std::unique_ptr<TurnTaker> player;

private:
    std::string name_;
    Value recording_;
};

TEST_F(TableReplayTest, ACashHandToTheShowdown) {
    begin("cash-showdown");
    sitDown();
    buyIn();
    ASSERT_TRUE(waitFor("showWinner", 1, 60s)) << peerOutput();
    auto& t = *client->tableScreen().tableWin.get();
    expectSeatsShown();
    expectSeatingLogged(t);
    expectChatKept();
    EXPECT_FALSE(chipsWin().shown()) << "the buy-in was taken";
    leave();
    finish(1);
    EXPECT_EQ(player->count("showWinner"), static_cast<int>(recordedCallbacks("showWinner").size()));
}

TEST_F(TableReplayTest, AReconnectionMidHand) {
    begin("cash-reconnect");
    const std::string app = "/holdemv2/c1m1";
    sitDown();
    buyIn();
    ASSERT_TRUE(waitFor("startJoc", 1, 20s)) << peerOutput();
    if (recordingMode()) {
        ASSERT_EQ(control().closeApp(app), 1);
    }
    ASSERT_TRUE(waitFor("reStart", 1, 20s)) << peerOutput();
    auto connects = control().log("rtmp-connect", app);
    ASSERT_EQ(connects.size(), 2u);
    EXPECT_EQ(connects[0]["args"][0]["goAgain"], Value(0));
    EXPECT_EQ(connects[1]["args"][0]["goAgain"], Value(1)) << "the second connect comes back to the hand";
    EXPECT_TRUE(mnc().connected());
    expectSeatsShown();
    leave();
    finish(1);  // the first session ends with the server's close
}

TEST_F(TableReplayTest, ABuyInRefusedForWantOfPoints) {
    begin("cash-buyin-refused");
    if (recordingMode()) {
        ASSERT_TRUE(control().post("/world/account", Value::object({{"username", scene().identity.username},
                                                                    {"credits", 100}})));
    }
    sitDown();
    buyIn();
    ASSERT_TRUE(runUntil([&] { return player->count("addChips") > 0 && !scene().windows.loading.shown(); }, 10s))
        << peerOutput();
    ASSERT_TRUE(chipsWin().shown()) << "the window stays to say why";
    EXPECT_EQ(chipsWin()->txt->text(), scene().kit().lang(263));
    expectSeatsShown();
    chipsWin()->b2->press();
    ASSERT_TRUE(runUntil([&] { return menuShown(); }, 20s)) << "without chips closing the window leaves the table";
    finish(1);
}

TEST_F(TableReplayTest, AJackpotWonAtTheShowdown) {
    begin("cash-jackpot");
    const std::string app = "/holdemv2/c1m1";
    sitDown();
    if (recordingMode()) {
        ASSERT_TRUE(control().post("/world/table", Value::object({{"app", app}, {"do", "jackpot"}})));
    }
    buyIn();
    ASSERT_TRUE(waitFor("jackPotWin", 1, 60s)) << peerOutput();
    ASSERT_TRUE(runUntil([&] { return scene().windows.wn.shown(); }, 5s));
    auto& t = *client->tableScreen().tableWin.get();
    EXPECT_EQ(t.u->actionBar->txt->text(), "JACKPOT!");
    if (!recordingMode()) {
        const auto won = recordedCallbacks("jackPotWin");
        ASSERT_EQ(won.size(), 1u);
        auto decoded = table::protocol::decodeTableCallback("jackPotWin", won[0]);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(scene().windows.wn->numberu2, std::get<table::protocol::JackpotWinRecord>(decoded.value()).winValue);
        auto last = table::JackPotBadge::create({});
        last->showAmount(recordedSlots("jackPotSO").at("puncte").toNumber());
        EXPECT_TRUE(runUntil([&] { return t.jackPOT->txt->text() == last->txt->text(); }, 5s))
            << t.jackPOT->txt->text() << " is not the last jackpot " << last->txt->text();
    }
    leave();
    finish(1);
}

TEST_F(TableReplayTest, ATournamentChangesTablesAndEnds) {
    begin("tournament", {"/turneu/*", "/turneu_c1/*"}, 4);
    // Folding at the first table and all in at the final one, the player is soon out.
    player->policy = [&] { return player->tables >= 2 ? Action::Raise : Action::Fold; };
    auto& s = scene();
    double id = 0;
    if (recordingMode()) {
        // Registered through the list and the details, which stay open until play starts.
        auto added = control().post("/world/tournament", Value::object({{"do", "soon"}, {"seconds", 20}}));
        ASSERT_TRUE(added) << control().lastError();
        id = added->number("turnId");
        auto& tours = client->tournaments();
        client->mainMenu().firstwin->tap("bTurnee");
        ASSERT_TRUE(runUntil([&] { return tours.turnee.shown() && tours.turnee->cambuts->nrelements() > 0; }, 20s));
        auto& list = *tours.turnee->cambuts;
        for (int i = 0; i < list.nrelements(); ++i)
            if (list.rowValues(i).number("nr") == id) tours.openDetails(list.rowValues(i));
        tours.turneuRegister(id);
        ASSERT_TRUE(runUntil([&] { return s.flags.thisisTournament; }, 60s)) << peerOutput();
    } else {
        // Play entered as the details' countdown enters it at the start.
        const std::string first = recordedApps().at(0);
        id = std::stod(first.substr(first.rfind('/') + 1));
        s.flags.thisisTournament = true;
        s.table.tourId = id;
        s.table.oradestart = 0;
        s.table.oradeinchidere = 23;
        s.balances.creditsBeforeTour = s.balances.credits;
        s.balances.credits = 0;
        s.flags.justSendStartAction = true;
        client->tournamentConnection().getTourCredits();
    }
    const std::string tables = "/turneu_c1/c" + platform::numberToText(id) + "m";
    ASSERT_TRUE(runUntil([&] { return control().log("rtmp-connect", tables + "2").size() == 1; }, recordingMode() ? 300s : 30s))
        << peerOutput();
    EXPECT_EQ(control().log("rtmp-connect", tables + "1").size(), 1u) << "the first table before the final one";
    ASSERT_TRUE(runUntil([&] { return menuShown() || s.windows.notice2.shown(); }, recordingMode() ? 300s : 30s))
        << peerOutput();
    if (s.windows.notice2.shown()) {
        EXPECT_EQ(s.windows.notice2->txt->htmlText(), table::TournamentConnection::kFinishedText);
        s.windows.notice2->b2->press();
    }
    ASSERT_TRUE(runUntil([&] { return menuShown() && !s.flags.thisisTournament; }, 20s)) << peerOutput();
    EXPECT_FALSE(mnc().connected());
    finish(3);  // the first table's session ends with the server's close
}

}  // namespace
}  // namespace e2e
