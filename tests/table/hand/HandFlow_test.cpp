// The hand flow on the table's windows: callbacks of the table server fed as they arrive (the
// windows first, then the flow, as the client wires them), what the player sees and what the
// client sends back: the presence update, the countdown, a hand start that waits for its seats,
// the buttons of the blinds, the clamps of the own action through the real buttons, and the
// result's log lines and payouts.
#include <gtest/gtest.h>

#include "app/Scene.h"
#include "platform/net/HttpClient.h"
#include "table/connection/PacedCalls.h"
#include "table/hand/HandFlow.h"
#include "table/protocol/TableCallbacks.h"
#include "table/screen/TableScreen.h"
#include "table/support/ProtocolSamples.h"
#include "table/support/TablePlayFixture.h"
#include "table/support/TableWindowsFixture.h"
#include "table/tournament/TournamentConnection.h"

namespace tabletest {
namespace {

namespace samples = table::protocol::samples;
using table::view::HandView;

constexpr double kMe = 7;  // the samples' own table id

void tap(platform::DisplayObject& button) {
    platform::Event click(platform::events::kClick, true);
    button.dispatchEvent(click);
}

class HandFlowTest : public TableFixture {
protected:
    void SetUp() override {
        settings.set("tableUpdateHost", "tables.test");
        settings.set("servicesHost", "services.test");
        startTable();
        mnc->up();
        tournament = std::make_unique<table::TournamentConnection>(apptest::rtmpOn(clock), runtime.timers(), scene());
        flow = std::make_unique<table::HandFlow>(
            kit(), table::HandFlow::Ports{*screen, *windows, *mnc, *tournament, lobby, gateway});
        auto& s = scene();
        s.table.cnr = 2;
        s.table.numarMasa = 15;
        s.identity.useru = kOwnAccount;
    }
    void TearDown() override { flow.reset(); }

    void feed(const std::string& name, const Value& record) {
        auto decoded = table::protocol::decodeTableCallback(name, Value::array({record}));
        ASSERT_TRUE(decoded.ok()) << name;
        windows->onCallback(decoded.value());
        flow->onCallback(decoded.value());
    }
    void feedEmpty(const std::string& name) {
        auto decoded = table::protocol::decodeTableCallback(name, Value::array());
        ASSERT_TRUE(decoded.ok()) << name;
        windows->onCallback(decoded.value());
        flow->onCallback(decoded.value());
    }
    // Sitting at the table: me (7) and three others (3 the dealer, 4 and 5 the blinds).
    void sitDown(double chips = 1000) {
        feed("init", samples::tableState());
        syncSeats(Value::object({{"0", seat("me", 0, chips, kMe, kOwnAccount)},
                                 {"1", seat("dan", 1, 900, 3, 9003)},
                                 {"2", seat("ana", 2, 800, 4, 9004)},
                                 {"3", seat("ion", 3, 700, 5, 9005)}}));
    }
    // A hand started with the given ids, run until its buttons are laid out.
    void startHand(double turnId, double smallBlindId, double bigBlindId) {
        Value start = samples::handStart();
        start.set("turnId", turnId);
        start.set("smallBlindId", smallBlindId);
        start.set("bigBlindId", bigBlindId);
        feed("startJoc", start);
        frames(4);
    }
    HandView* hand() { return screen->joc.shown() ? screen->joc.get().get() : nullptr; }
    // The bet chips in front of the player with this table id.
    std::shared_ptr<table::view::ChipStack> chipsOf(double id) {
        if (id == kMe) return hand()->pots[table::view::kOwnSpot];
        for (int i = 0; i < table::TableWindow::kOtherSeats; ++i)
            if (tableWin().panel(i)->uid == id) return hand()->pots[static_cast<std::size_t>(i)];
        return nullptr;
    }
    bool chipsShown(double id) {
        auto chips = chipsOf(id);
        return chips && chips->visible();
    }
    Value turnTo(double turnId, double toCall, const char* act, double lastPlayerPot) {
        return Value::object({{"lastPlayerPot", lastPlayerPot}, {"turnId", turnId}, {"toCallValue", toCall},
                              {"moveTime", 20}, {"act", act}});
    }

    platform::FakeHttpClient http;
    platform::Gateway gateway{http, std::string("services.test")};
    RecordingLobby lobby;
    std::unique_ptr<table::TournamentConnection> tournament;
    std::unique_ptr<table::HandFlow> flow;
};

TEST_F(HandFlowTest, TheTableStateAndTheRestartTellThePresenceAndTheRestartDrawsTheHand) {
    feed("init", samples::tableState());
    ASSERT_EQ(http.sent().size(), 1u);
    EXPECT_EQ(http.sent()[0].url.rfind("https://tables.test/gatewayUpdateTable.php?rand=", 0), 0u) << http.sent()[0].url;
    EXPECT_NE(http.sent()[0].body.find("cod=t07c2m15"), std::string::npos) << http.sent()[0].body;
    EXPECT_NE(http.sent()[0].body.find("useru=5001"), std::string::npos) << http.sent()[0].body;
    EXPECT_EQ(scene().table.betting.uid, kMe);
    EXPECT_EQ(scene().table.betting.bigBLIND, 10);

    feed("reStart", samples::restart());
    frames(2);
    EXPECT_EQ(http.sent().size(), 1u) << "the restart waits for the seats";
    syncSeats(Value::object({{"0", seat("me", 0, 640, kMe, kOwnAccount)}}));
    frames(2);
    ASSERT_EQ(http.sent().size(), 2u);
    EXPECT_EQ(http.sent()[1].url.rfind("https://services.test/gatewayUpdateTable.php?rand=", 0), 0u) << http.sent()[1].url;
    EXPECT_EQ(scene().table.betting.credits2, 640);
    // The hand it came back into is drawn again, the own turn with its buttons.
    frames(4);
    ASSERT_TRUE(hand());
    EXPECT_TRUE(hand()->c1->visible());
    EXPECT_TRUE(hand()->buttons.b1.visible && !hand()->buttons.b1.markShown);
}

TEST_F(HandFlowTest, TheCountdownRunsFromFiveToNothingOnTheStartingOverlay) {
    sitDown();
    feed("prepareStartV2", Value::object({{"thetime", 5}}));
    frames(1);
    ASSERT_TRUE(screen->startingWin.shown());
    std::vector<std::string> seen{screen->startingWin->txt2->text()};
    for (int i = 0; i < 5; ++i) {
        advance(1000);
        seen.push_back(screen->startingWin->txt2->text());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"5s", "4s", "3s", "2s", "1s", "0s"}));
    EXPECT_EQ(screen->startingWin->txt->text(), "L54");
}

TEST_F(HandFlowTest, AFastTableSendsTheReadyToggleInsteadOfACountdown) {
    sitDown();
    feed("startJoc", samples::handStart());  // its moveTime of 20 leaves 17 s a turn
    frames(4);
    auto& b = scene().table.betting;
    EXPECT_EQ(b.originalTimeLimit, 17);
    b.originalTimeLimit = 10;
    feed("prepareStartV2", Value::object({{"thetime", 5}}));
    frames(1);
    EXPECT_FALSE(screen->startingWin.shown());
    advance(table::PacedCalls::kCallSpacingMs);
    EXPECT_EQ(mnc->calls("gataFunc").size(), 1u);
    EXPECT_EQ(b.originalTimeLimit, 30);
}

TEST_F(HandFlowTest, AHandStartWaitsForTheSeatsThenDealsTheOwnCards) {
    feed("init", samples::tableState());
    Value start = samples::handStart();
    feed("startJoc", start);
    frames(3);
    EXPECT_FALSE(hand()) << "no hand view before the seats are filled";
    syncSeats(Value::object({{"0", seat("me", 0, 1000, kMe, kOwnAccount)}, {"2", seat("ana", 2, 800, 4, 9004)}}));
    frames(4);
    ASSERT_TRUE(hand());
    EXPECT_TRUE(hand()->c1->visible());
    EXPECT_TRUE(scene().table.betting.suntInJoc);
    int stacks = 0;
    for (int spot = 0; spot < table::view::kOwnSpot; ++spot) stacks += hand()->pots[spot] ? 1 : 0;
    EXPECT_EQ(stacks, 1) << "the small blind's chips in front of ana";
}

TEST_F(HandFlowTest, TheBlindsAndTheOthersSeeTheirCallOnTheFirstTurn) {
    struct Case {
        const char* what;
        double small, big;
        const char* b2;
    };
    const Case cases[] = {
        {"the small blind calls the rest of the big blind", kMe, 5, "CALL 5"},
        {"the big blind checks", 4, kMe, "CHECK"},
        {"another player calls the big blind", 4, 5, "CALL 10"},
    };
    for (const auto& c : cases) {
        sitDown();
        startHand(kMe, c.small, c.big);
        ASSERT_TRUE(hand()) << c.what;
        EXPECT_EQ(hand()->b1->txt->text(), "FOLD") << c.what;
        EXPECT_EQ(hand()->b2->txt->text(), c.b2) << c.what;
        EXPECT_EQ(hand()->b3->txt->text().rfind("RAISE ", 0), 0u) << c.what;
        feed("showWinner", samples::showdown());
        advance(5000);
    }
}

// The own action through the buttons: what each press sends after the turn that came before.
TEST_F(HandFlowTest, ThePressedButtonSendsTheClampedAction) {
    struct Case {
        const char* what;
        double toCall, chips;
        int raisesBefore;  // own raises made earlier in the round
        int button;        // 1 to 3
        double barValue;
        const char* action;
        double amount;
    };
    const Case cases[] = {
        {"fold", 0, 1000, 0, 1, 10, "FOLD", 0},
        {"check", 0, 1000, 0, 2, 10, "CHECK", 0},
        {"bet the big blind", 0, 1000, 0, 3, 10, "BET", 10},
        {"call 40", 40, 1000, 0, 2, 40, "CALL", 40},
        {"raise 40", 40, 1000, 0, 3, 40, "RAISE", 80},
        {"raise 100 on 40", 40, 1000, 0, 3, 100, "RAISE", 140},
        {"after three raises the third button calls", 40, 1000, 3, 3, 40, "CALL", 40},
        {"500 to call with 300 chips is all in", 500, 300, 0, 2, 300, "CALL", 300},
    };
    for (const auto& c : cases) {
        sitDown(c.chips);
        startHand(4, 3, 5);
        auto& b = scene().table.betting;
        b.raises = app::kRaisesPerRound - c.raisesBefore;
        mnc->sent.clear();
        feed("changeTurn", turnTo(kMe, c.toCall, c.toCall > 0 ? "RAISE" : "CHECK", c.toCall));
        frames(1);
        ASSERT_TRUE(hand()) << c.what;
        auto& bar = hand()->buttons.bar;
        bar.initWindow(c.barValue, bar.highest(), bar.lowest(), b.bigBLIND, b.credits2);
        const auto& view = c.button == 1 ? hand()->b1 : c.button == 2 ? hand()->b2 : hand()->b3;
        tap(*view);
        const auto sent = mnc->calls("changeTurn");
        ASSERT_EQ(sent.size(), 1u) << c.what;
        EXPECT_EQ(sent[0][1].toText(), c.action) << c.what;
        EXPECT_EQ(sent[0][2].toNumber(), c.amount) << c.what;
        EXPECT_FALSE(hand()->buttons.b1.visible) << c.what;
        feed("showWinner", samples::showdown());
        advance(5000);
    }
}

TEST_F(HandFlowTest, PreselectionsPlayOnTheOwnTurnUnlessTheCallGrew) {
    sitDown();
    startHand(4, 3, 5);
    feed("changeTurn", turnTo(5, 10, "CALL", 10));
    ASSERT_TRUE(hand());
    ASSERT_TRUE(hand()->buttons.b2.markShown);
    tap(*hand()->b2);  // check/call marked while ion acts
    EXPECT_TRUE(hand()->buttons.b2.marked);
    feed("changeTurn", turnTo(kMe, 10, "CALL", 10));
    auto sent = mnc->calls("changeTurn");
    ASSERT_EQ(sent.size(), 1u) << "the marked call plays at once";
    EXPECT_EQ(sent[0][1].toText(), "CALL");

    // A raise after the mark clears it: the buttons show instead.
    feed("changeTurn", turnTo(5, 10, "CALL", 10));
    tap(*hand()->b2);
    feed("changeTurn", turnTo(4, 60, "RAISE", 60));
    EXPECT_FALSE(hand()->buttons.b2.marked);
    feed("changeTurn", turnTo(kMe, 60, "RAISE", 60));
    EXPECT_EQ(mnc->calls("changeTurn").size(), 1u);
    EXPECT_EQ(hand()->b2->txt->text(), "CALL 60");

    // A marked fold folds at the next turn.
    tap(*hand()->b2);
    mnc->sent.clear();
    feed("changeTurn", turnTo(5, 60, "CALL", 60));
    tap(*hand()->b1);
    feed("changeTurn", turnTo(kMe, 120, "RAISE", 120));
    sent = mnc->calls("changeTurn");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back()[1].toText(), "FOLD");
}

// The own call that closed a round goes straight into the pot: in the next round nothing of it
// lies in front of the player, so a bet is his to call in full.
TEST_F(HandFlowTest, TheOwnChipsThatClosedARoundAreNotCountedInTheNext) {
    sitDown();
    startHand(4, 3, 5);
    feed("changeTurn", turnTo(kMe, 10, "CALL", 10));
    tap(*hand()->b2);
    Value round = samples::bettingRound();
    round.set("lastActionPot", 10);
    feed("changeEtapa", round);
    EXPECT_EQ(scene().table.betting.myPot, 0);
    feed("changeTurn", turnTo(5, 20, "BET", 20));
    EXPECT_EQ(hand()->b2->txt->text(), "CALL 20");
}

// The first move of a hand can come before that hand's view is drawn, while the last hand's is
// still on show: it is played on the new hand once its start is laid out.
TEST_F(HandFlowTest, ATurnThatComesWithTheHandStartIsDrawnOnThatHand) {
    sitDown();
    startHand(4, 3, 5);
    feed("showWinner", samples::showdown());
    advance(5000);
    Value start = samples::handStart();
    start.set("turnId", 4);
    start.set("smallBlindId", 3);
    start.set("bigBlindId", 5);
    feed("startJoc", start);
    feed("changeTurn", turnTo(kMe, 40, "RAISE", 40));
    frames(4);
    ASSERT_TRUE(hand());
    EXPECT_EQ(hand()->b2->txt->text(), "CALL 40");
    EXPECT_TRUE(chipsShown(4));

    // A round dealt as quickly is dealt on the new hand's board, after the turns before it.
    feed("showWinner", samples::showdown());
    advance(5000);
    feed("startJoc", start);
    feed("changeTurn", turnTo(kMe, 40, "RAISE", 40));
    feed("changeEtapa", samples::bettingRound());
    frames(4);
    ASSERT_TRUE(hand());
    EXPECT_TRUE(hand()->flop[2]->visible());
    EXPECT_EQ(hand()->mainPotText->text(), "$120");
    EXPECT_EQ(scene().table.betting.turnId, 4);
}

// A hand start that was still waiting for its seats when the player left belongs to that table:
// the next table's own state and seats do not deal it there.
TEST_F(HandFlowTest, AHandStartLeftWaitingAtOneTableIsNotDealtAtTheNext) {
    feed("init", samples::tableState());
    startHand(kMe, 3, 5);  // before any seat sync: it waits
    ASSERT_FALSE(hand());
    windows->removeTableWindows();
    frames(2);
    windows->openTableScreen(false);
    windows->showTableScreen(false);
    sitDown();
    frames(4);
    EXPECT_FALSE(hand() && hand()->c1->visible()) << "no cards of the other table's hand";
}

TEST_F(HandFlowTest, APlayerAllInChecksEachOwnTurnWithoutButtons) {
    sitDown();
    startHand(4, 3, 5);
    syncSeats(Value::object({{"0", seat("me", 0, 0, kMe, kOwnAccount)}}));
    ASSERT_EQ(scene().table.betting.credits2, 0);
    mnc->sent.clear();
    feed("changeTurn", turnTo(kMe, 80, "RAISE", 80));
    const auto sent = mnc->calls("changeTurn");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][1].toText(), "CHECK");
    EXPECT_EQ(sent[0][2].toNumber(), 0);
    EXPECT_FALSE(hand()->buttons.b1.visible || hand()->buttons.b2.visible || hand()->buttons.b3.visible);
}

TEST_F(HandFlowTest, TheResultWritesItsLinesAndPaysEachWinnerASecondApart) {
    sitDown();
    startHand(4, 3, 5);
    const double handsBefore = scene().balances.jocuriJucate;
    Value result = samples::showdown();
    result.set("winHands", Value::object({{"7", "straight flush 9-K"}, {"4", "one pair 9 with A kicker"}}));
    feed("showWinner", result);
    ASSERT_TRUE(hand());
    EXPECT_FALSE(hand()->buttons.b1.visible);
    EXPECT_EQ(hand()->mainPotText->text(), "$1.2k");

    advance(table::Showdown::kResultDelayMs);
    const auto& log = tableWin().entries();
    ASSERT_GE(log.size(), 3u);
    const std::vector<std::string> lines(log.end() - 3, log.end());
    // The log's lines carry their time first.
    auto text = [](const std::string& line) { return line.substr(line.find("] ") + 2); };
    EXPECT_EQ(text(lines[0]), "L86 L274, 800 L216 L251: L269 L270 9-K");
    EXPECT_EQ(text(lines[1]), "ana L261 400 L216 L251: L267 9 L251 A L265");
    EXPECT_EQ(text(lines[2]), "L262 15 L216");
    ASSERT_EQ(hand()->cardSets.size(), 1u) << "ana's cards are shown, not the own";

    // The own 800 leaves the pot a second later, ana's 400 two seconds after that; the pot
    // shows what is left between them.
    advance(900);
    EXPECT_FALSE(chipsShown(kMe));
    advance(200);
    EXPECT_TRUE(chipsShown(kMe));
    EXPECT_EQ(hand()->mainPotText->text(), "400");
    advance(1000);
    EXPECT_FALSE(chipsShown(4));
    advance(1000);
    EXPECT_TRUE(chipsShown(4));
    EXPECT_EQ(scene().balances.jocuriJucate, handsBefore + 1);
}

TEST_F(HandFlowTest, AHandWonByFoldsIsPaidWithoutShowingCards) {
    sitDown();
    startHand(4, 3, 5);
    feed("showWinner", Value::object({{"potBet", 1500}, {"winners", Value::array({kMe})}, {"showCardsAtEnd", 0},
                                      {"winPots", 1500}, {"winHands", Value::object()},
                                      {"winCards", Value::object()}, {"comision", 0}}));
    advance(table::Showdown::kResultDelayMs);
    const std::string line = tableWin().entries().back();
    EXPECT_EQ(line.substr(line.find("] ") + 2), "L86 1500 L216") << "and no commission line";
    EXPECT_TRUE(hand()->cardSets.empty());
    advance(1100);
    EXPECT_TRUE(chipsShown(kMe));
    EXPECT_FALSE(hand()->mainPot->visible());
}

TEST_F(HandFlowTest, AResultThatComesTwiceIsShownAndCountedOnce) {
    sitDown();
    startHand(4, 3, 5);
    const double handsBefore = scene().balances.jocuriJucate;
    feed("showWinner", samples::showdown());
    advance(5000);
    const std::size_t lines = tableWin().entries().size();
    feed("showWinner", samples::showdown());
    advance(5000);
    EXPECT_EQ(tableWin().entries().size(), lines);
    EXPECT_EQ(scene().balances.jocuriJucate, handsBefore + 1);
    EXPECT_FALSE(hand()->mainPot->visible()) << "the pot was paid out once";
}

TEST_F(HandFlowTest, TheServerTakesTheHandOrPutsThePlayerOff) {
    sitDown();
    startHand(kMe, 3, 5);
    ASSERT_TRUE(hand()->buttons.b1.visible);
    feedEmpty("trownOut");
    EXPECT_FALSE(hand()->buttons.b1.visible);
    EXPECT_FALSE(scene().table.betting.suntInJoc);
    EXPECT_TRUE(tableWin().rdy->visible());

    feedEmpty("aruncaAfara");
    EXPECT_TRUE(scene().flags.aruncatAfara);
    EXPECT_FALSE(mnc->connected());
    EXPECT_EQ(startup.mobilInits, 1);
}

}  // namespace
}  // namespace tabletest
