// The turn's buttons, the automatic plays and the clamps of the player's own action.
#include <gtest/gtest.h>

#include "table/view/TurnRules.h"

namespace table::view {
namespace {

using protocol::BetAction;
using protocol::TurnRecord;

constexpr double kOwn = 5;

// Keeps the betting state and the buttons together, because each turn reads what the previous one
// left in both. Copying a Table forks the hand, so two continuations can be played from the same
// point.
struct Table {
    BettingState s;
    ActionButtons buttons;

    explicit Table(double chips = 1000) {
        s.uid = kOwn;
        s.suntInJoc = true;
        s.bigBLIND = 20;
        s.credits2 = chips;
        // Player 1 is to act at the start, so the first turn record describes player 1's move, and
        // a click by kOwn counts as off turn.
        s.turnId = 1;
    }
    // The move time comes last here so that it can be left out, although the record holds it
    // before the action.
    TurnStep turn(double lastPlayerPot, double turnId, double toCall, const char* act, double moveTime = 0) {
        return onTurn(TurnRecord{lastPlayerPot, turnId, toCall, moveTime, act}, s, buttons);
    }
};

TEST(TurnRules, OwnTurnButtonsForEachSituation) {
    struct Case {
        const char* what;
        double toCall, chips;
        int raises;
        const char *b1, *b2, *b3;
        double barLowest, barHighest;
    };
    // With 40 to call and 1000 chips the bar runs from 40 to 1000. A call of 500 against 300 chips
    // is cut to 300, and since nothing is left to raise with, the third button repeats the call.
    // With no call, the lowest bet is the big blind of 20, or all 15 chips when there are fewer.
    const Case cases[] = {
        {"nothing to call", 0, 1000, 3, "FOLD", "CHECK", "BET 20", 20, 1000},
        {"nothing to call, fewer chips than the big blind", 0, 15, 3, "FOLD", "CHECK", "BET 15", 15, 15},
        {"a call with raises left", 40, 1000, 3, "FOLD", "CALL 40", "RAISE 40", 40, 1000},
        {"no raise left in the round", 40, 1000, 0, "FOLD", "CALL 40", "CALL 40", 40, 1000},
        {"a call above the own chips", 500, 300, 3, "FOLD", "CALL 300", "CALL 300", 300, 300},
    };
    for (const auto& c : cases) {
        Table t(c.chips);
        // Has to be set before the turn, which reads it to choose between a raise and a second
        // call button.
        t.s.raises = c.raises;
        TurnStep step = t.turn(c.toCall, kOwn, c.toCall, "CALL");
        EXPECT_FALSE(step.autoAction) << c.what;
        EXPECT_TRUE(step.turnSound) << c.what;
        EXPECT_EQ(step.ownTimeBarSeconds, 30) << c.what;
        EXPECT_EQ(t.buttons.b1.txt, c.b1) << c.what;
        EXPECT_EQ(t.buttons.b2.txt, c.b2) << c.what;
        EXPECT_EQ(t.buttons.b3.txt, c.b3) << c.what;
        EXPECT_EQ(t.buttons.bar.lowest(), c.barLowest) << c.what;
        EXPECT_EQ(t.buttons.bar.highest(), c.barHighest) << c.what;
        EXPECT_TRUE(t.buttons.b3.visible && t.buttons.barVisible) << c.what;
        // The marks belong to choices made ahead of the turn, so the own turn hides them.
        EXPECT_FALSE(t.buttons.b1.markShown || t.buttons.b2.markShown) << c.what;
    }
}

TEST(TurnRules, TheOwnActionIsClamped) {
    struct Case {
        const char* what;
        const char* word;
        double amount, chips;
        const char* b2;
        BetAction action;
        double sent;
    };
    // Each with the call and minimum at 40 and a big blind of 20.
    const Case cases[] = {
        {"a raise adds the call", "RAISE", 100, 1000, "CALL 40", BetAction::Raise, 140},
        {"a raise above the chips takes them all", "RAISE", 100, 50, "CALL 40", BetAction::Raise, 50},
        {"a raise that cannot reach the call is a call", "RAISE", 100, 30, "CALL 40", BetAction::Call, 30},
        {"a raise is at least the minimum and a big blind", "RAISE", 10, 1000, "CALL 40", BetAction::Raise, 60},
        {"a bet is at least the big blind", "BET", 5, 1000, "CHECK", BetAction::Bet, 20},
        {"or all the chips when fewer", "BET", 5, 12, "CHECK", BetAction::Bet, 12},
        {"a bet above the chips is capped", "BET", 2000, 1000, "CHECK", BetAction::Bet, 1000},
        {"a call carries the minimum", "CALL", 999, 1000, "CALL 40", BetAction::Call, 40},
        {"nothing to bet with a check offered", "CALL", 0, 1000, "CHECK", BetAction::Check, 0},
        {"nothing to bet otherwise folds", "CALL", 0, 1000, "CALL 40", BetAction::Fold, 0},
        {"a check carries nothing", "CHECK", 80, 1000, "CHECK", BetAction::Check, 0},
        {"amounts are whole", "BET", 45.7, 1000, "CHECK", BetAction::Bet, 45},
    };
    for (const auto& c : cases) {
        Table t(c.chips);
        // Makes it the player's own turn; otherwise faction would only toggle a mark and return
        // nothing.
        t.s.turnId = kOwn;
        t.s.actualbet = t.s.minimbet = 40;
        // The button's text is an input: for an amount of 0 it decides between a check and a fold.
        t.buttons.b2.txt = c.b2;
        std::optional<PlayerAction> sent = faction(c.word, c.amount, t.s, t.buttons);
        ASSERT_TRUE(sent) << c.what;
        EXPECT_EQ(sent->action, c.action) << c.what;
        EXPECT_EQ(sent->amount, c.sent) << c.what;
        // Sending an action hides the buttons, so a second click cannot act on the same turn.
        EXPECT_FALSE(t.buttons.b1.visible || t.buttons.b2.visible || t.buttons.b3.visible) << c.what;
    }
}

TEST(TurnRules, EveryOwnRaiseUsesUpARaiseAndAFoldLeavesTheHand) {
    // 30 chips cannot cover the call of 40, so the raise below turns into a call. It still lowers
    // the raises left from 3 to 2.
    Table t(30);
    t.s.turnId = kOwn;
    t.s.actualbet = t.s.minimbet = 40;
    faction("RAISE", 100, t.s, t.buttons);
    EXPECT_EQ(t.s.raises, 2) << "also when the raise ended as a call";
    EXPECT_TRUE(t.s.suntInJoc);
    faction("FOLD", 0, t.s, t.buttons);
    EXPECT_FALSE(t.s.suntInJoc);
}

TEST(TurnRules, OffTheOwnTurnAClickTogglesAPreselection) {
    Table t;
    faction("FOLD", 0, t.s, t.buttons);
    EXPECT_TRUE(t.buttons.b1.marked);
    // Only one choice can stand at a time, so marking the second button clears the first.
    faction("CHECK", 0, t.s, t.buttons);
    EXPECT_FALSE(t.buttons.b1.marked);
    EXPECT_TRUE(t.buttons.b2.marked);
    EXPECT_FALSE(faction("RAISE", 0, t.s, t.buttons)) << "nothing is sent";
    EXPECT_TRUE(t.buttons.b2.marked) << "bets and raises are not chosen ahead";
    // CALL and CHECK share the second button, so this click removes the mark that CHECK set.
    faction("CALL", 0, t.s, t.buttons);
    EXPECT_FALSE(t.buttons.b2.marked);
}

TEST(TurnRules, APreselectedCallIsClearedByARaiseAndPlayedWhenTheAmountStands) {
    Table t;
    t.turn(40, 3, 40, "BET");  // player 1 bets 40; player 3 to act
    EXPECT_EQ(t.buttons.b2.txt, "CALL 40");
    EXPECT_TRUE(t.buttons.b2.markShown);
    EXPECT_FALSE(t.buttons.b3.visible || t.buttons.barVisible);
    faction("CALL", 0, t.s, t.buttons);
    ASSERT_TRUE(t.buttons.b2.marked);

    // Forks the hand with the call already marked: the copy sees the amount stand at 40, the
    // original sees it grow to 80.
    Table standing = t;
    TurnStep call = standing.turn(40, kOwn, 40, "CALL");
    ASSERT_TRUE(call.autoAction) << "the amount did not grow";
    EXPECT_EQ(call.autoAction->action, BetAction::Call);
    EXPECT_EQ(call.autoAction->amount, 40);
    EXPECT_FALSE(standing.buttons.b1.visible);

    // The growth from 40 to 80 clears the mark, so the next own turn finds nothing to play and
    // shows the buttons.
    t.turn(80, 4, 80, "RAISE");
    EXPECT_EQ(t.buttons.b2.txt, "CALL 80");
    EXPECT_FALSE(t.buttons.b2.marked) << "a pre-selected call never carries over to another amount";
    TurnStep own = t.turn(80, kOwn, 80, "CALL");
    EXPECT_FALSE(own.autoAction);
    EXPECT_TRUE(t.buttons.b3.visible);
}

TEST(TurnRules, APreselectedCheckFacingABetShowsTheButtons) {
    Table t;
    t.s.turnId = kOwn;
    // actualbet equals lastActualBet, so the amount has not grown, yet the marked check must not
    // be played with 20 to call. The state is set by hand and changeTurnStep is called directly,
    // without the update from a record that onTurn makes.
    t.s.bsum = t.s.actualbet = t.s.lastActualBet = t.s.minimbet = 20;
    t.buttons.b1.visible = t.buttons.b2.visible = true;
    t.buttons.b2.txt = "CHECK";
    t.buttons.b2.marked = true;
    TurnStep step = changeTurnStep(t.s, t.buttons);
    EXPECT_FALSE(step.autoAction);
    EXPECT_TRUE(step.turnSound);
    EXPECT_EQ(t.buttons.b2.txt, "CALL 20");
}

TEST(TurnRules, PreselectedFoldAndAllInPlayAtOnce) {
    Table fold;
    fold.turn(0, 3, 0, "CHECK");
    faction("FOLD", 0, fold.s, fold.buttons);
    // A marked fold, unlike a marked call, survives the rise from 0 to 40 to call.
    TurnStep step = fold.turn(40, kOwn, 40, "BET");
    ASSERT_TRUE(step.autoAction);
    EXPECT_EQ(step.autoAction->action, BetAction::Fold);
    EXPECT_EQ(step.autoAction->amount, 0);
    EXPECT_FALSE(fold.s.suntInJoc);
    EXPECT_FALSE(fold.buttons.b1.visible);

    // With no chips left nothing can be paid, so the turn plays itself as a check of 0 even with
    // 80 to call.
    Table allIn(0);
    allIn.turn(40, 3, 40, "RAISE");
    EXPECT_FALSE(allIn.buttons.b1.visible) << "no buttons for a player without chips";
    TurnStep check = allIn.turn(80, kOwn, 80, "RAISE");
    ASSERT_TRUE(check.autoAction);
    EXPECT_EQ(check.autoAction->action, BetAction::Check);
    EXPECT_EQ(check.autoAction->amount, 0);
}

TEST(TurnRules, TheMoverGetsItsChipsAndLabelAndTheNextATimeBar) {
    Table t;
    // The mover is the player whose turn the state held before the record arrived, here 2; the
    // record's turnId names the next one, 3.
    t.s.turnId = 2;
    TurnStep raise = t.turn(80, 3, 80, "RAISE", 20);
    ASSERT_TRUE(raise.mover);
    EXPECT_EQ(raise.mover->id, 2);
    EXPECT_EQ(raise.mover->label, "RAISE 80");
    EXPECT_EQ(raise.mover->chips, 80);
    EXPECT_EQ(raise.mover->chipLevel, 2);
    ASSERT_TRUE(raise.othersTimeBar);
    EXPECT_EQ(raise.othersTimeBar->id, 3);
    EXPECT_EQ(raise.othersTimeBar->seconds, 17) << "the server's move time less 3";

    // A check puts in no chips, so the mover's amount stays unset and the label bears no number,
    // even with 80 to call.
    TurnStep check = t.turn(0, 4, 80, "CHECK");
    EXPECT_EQ(check.mover->label, "CHECK");
    EXPECT_FALSE(check.mover->chips);
    EXPECT_EQ(actionLabel("FOLD", 80), "FOLD");

    // A turnId of -1 suppresses both the mover and the time bar, although the record still carries
    // an action and an amount.
    TurnStep nobody = t.turn(80, -1, 0, "CALL");
    EXPECT_FALSE(nobody.mover) << "no marks when nobody is to act";
    EXPECT_FALSE(nobody.othersTimeBar);
}

}  // namespace
}  // namespace table::view
