// Hands played against the demo world's dealing table, with the whole client headless in this
// process: the player sits, buys in through the buy-in window and plays ten hands by pressing
// the hand view's buttons (calls and checks, a bet or raise, a fold, a pre-selected call); the
// chips on his seat after the last hand and his balance after leaving are what the peer paid.
// Screenshots of a hand at the turn, at the showdown and during the payout are written on the
// way.
#include <gtest/gtest.h>

#include <chrono>

#include "app/Scene.h"
#include "e2e/support/ClientFixture.h"
#include "table/connection/TableConnection.h"
#include "table/screen/TableScreen.h"
#include "table/view/HandView.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using platform::Value;

constexpr int kHands = 10;

void tap(platform::DisplayObject& button) {
    platform::Event click(platform::events::kClick, true);
    button.dispatchEvent(click);
}

struct HandLog : table::TableEvents {
    void onCallback(const table::protocol::TableCallback& callback) override {
        if (std::holds_alternative<table::protocol::TableStateRecord>(callback)) inited = true;
        if (std::holds_alternative<table::protocol::HandStartRecord>(callback)) ++started;
        if (const auto* r = std::get_if<table::protocol::HandResultRecord>(&callback)) {
            ++results;
            lastShowdown = r->showCardsAtEnd == 1;
            resultAt = std::chrono::steady_clock::now();
        }
    }
    bool inited = false, lastShowdown = false;
    int started = 0, results = 0;
    std::chrono::steady_clock::time_point resultAt;
    std::chrono::milliseconds sinceResult() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - resultAt);
    }
};

class HandsE2ETest : public ClientFixture {
protected:
    table::TableScreen& screen() { return client->tableScreen(); }
    table::view::HandView* hand() { return screen().joc.shown() ? screen().joc.get().get() : nullptr; }
    // The peer's balance of the player.
    double peerCredits() {
        auto players = control().post("/world/account", Value::object());
        if (!players) return -1;
        for (const auto& p : players->arrayRef())
            if (p.text("username") == scene().identity.username) return p["credits"].toNumber();
        return -1;
    }
    // The own turn with the action buttons laid out (not their pre-selection marks).
    bool ownTurnShown() {
        auto* h = hand();
        return h && scene().table.betting.ownTurn() && h->buttons.b2.visible && !h->buttons.b2.markShown;
    }
    bool marksShown() {
        auto* h = hand();
        return h && h->buttons.b2.visible && h->buttons.b2.markShown && !h->buttons.b2.marked;
    }
};

TEST_F(HandsE2ETest, TenHandsArePlayedWithTheButtonsAndTheChipsMatchThePeer) {
    launch();
    ASSERT_TRUE(runUntil([&] { return menuShown() && scene().navigation.NEXT_STEP.empty(); }, 20s)) << peerOutput();
    HandLog log;
    client->tableEvents().add(log);
    const std::string app = "/holdemv2/c1m1";
    scene().table.cnr = 1;
    scene().navigation.NEXT_STEP = "lamasa";
    scene().links().table().gotoTable(1, "", true);
    ASSERT_TRUE(runUntil([&] { return log.inited; }, 15s)) << peerOutput();
    ASSERT_TRUE(control().post("/world/table", Value::object({{"app", app}, {"do", "pace"}, {"factor", 0.15}})))
        << control().lastError();

    // The buy-in window opens for a seat without chips; its continue button buys the offered
    // amount and makes the player ready.
    ASSERT_TRUE(runUntil([&] { return screen().chipsWin.shown(); }, 10s));
    // A seat that lost its chips is bought in again at the next countdown.
    double afterBuyIn = -1;
    auto buyIn = [&] {
        // As a person would: the ready toggle the empty seat queued goes out first.
        runUntil([] { return false; }, 1500ms);
        screen().chipsWin->b1->press();
        ASSERT_TRUE(runUntil([&] { return scene().table.betting.credits2 > 0; }, 10s)) << peerOutput();
        afterBuyIn = peerCredits();
    };
    buyIn();

    bool sawTurn = false, sawShowdown = false, sawPayout = false, preSelected = false;
    int pressed = 0;
    ASSERT_TRUE(runUntil(
        [&] {
            if (screen().chipsWin.shown()) buyIn();
            auto* h = hand();
            const int n = log.started;
            if (h && ownTurnShown()) {
                if (!sawTurn) {
                    sawTurn = true;
                    screenshot("hand_turn.png");
                }
                // Hand 3 bets or raises, hand 6 folds, the rest check or call.
                if (n == 3 && h->buttons.b3.visible) tap(*h->b3);
                else if (n == 6) tap(*h->b1);
                else tap(*h->b2);
                ++pressed;
            } else if (n >= 7 && !preSelected && marksShown()) {
                tap(*h->b2);  // check/call pre-selected on another player's turn
                preSelected = h->buttons.b2.marked;
            }
            // A showdown a bot won: his cards shown, then his pot on its way from the middle.
            const bool shown = h && log.lastShowdown && !h->cardSets.empty();
            if (shown && !sawShowdown && log.sinceResult() > 900ms) {
                sawShowdown = true;
                screenshot("hand_showdown.png");
            }
            if (shown && sawShowdown && !sawPayout && log.sinceResult() > 1750ms) {
                sawPayout = true;
                screenshot("hand_payout.png");
            }
            return log.results >= kHands;
        },
        200s))
        << "hands finished: " << log.results << ", chips " << scene().table.betting.credits2 << "\n"
        << peerOutput();
    EXPECT_GE(pressed, kHands - 1) << "the buttons were pressed through the hands";
    EXPECT_TRUE(sawTurn);
    EXPECT_TRUE(preSelected);

    // The seat sync after the last result carries the chips the peer paid.
    ASSERT_TRUE(runUntil([&] { return !scene().table.betting.suntInJoc; }, 10s));
    runUntil([] { return false; }, 500ms);
    const double chips = scene().table.betting.credits2;
    EXPECT_EQ(client->tableScreen().tableWin->u->credits->text(),
              scene().lists.langs[26] + ": " + platform::numberToText(chips));

    // Leaving cashes the chips out; the balance shown in the menu is the peer's.
    ASSERT_TRUE(leaveTable());
    ASSERT_TRUE(runUntil([&] { return menuShown(); }, 20s)) << peerOutput();
    const double paid = peerCredits();
    EXPECT_EQ(paid, afterBuyIn + chips);
    ASSERT_TRUE(runUntil([&] { return scene().balances.credits == paid; }, 15s))
        << scene().balances.credits << " shown, " << paid << " paid";
}

}  // namespace
}  // namespace e2e
