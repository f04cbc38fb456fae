// The buy-in: its bounds from the table's limits, the chips of an earlier visit and the chips
// on the seat; the slider; the continue and close buttons with and without chips, offline; the
// server's answers.
#include "table/screen/BuyIn.h"

#include <gtest/gtest.h>

#include "app/Scene.h"
#include "table/support/TableWindowsFixture.h"

namespace tabletest {
namespace {

using table::BuyInBar;
using table::BuyInBounds;
using table::BuyInLimits;

// The limits hold the table's smallest, largest and suggested amounts, then the chips left from an
// earlier visit, then those on the seat. The bounds hold smallest, largest and starting amount.
TEST(BuyInBounds, FromTheTableTheEarlierVisitAndTheSeat) {
    struct Case {
        const char* what;
        BuyInLimits limits;  // min, max, suggestion, exCredits, credits2
        BuyInBounds bounds;
    };
    // Seat chips come off the largest amount: 1000 - 100 leaves 900, and 1000 - 800 leaves 200,
    // where smallest and largest meet. At 1000 or more on the seat no room is left and the bounds
    // are all zero. With chips on the seat the start drops to the smallest amount, so the
    // suggested 600 becomes 200.
    const Case cases[] = {
        {"the table's own", {200, 1000, 600, 0, 0}, {200, 1000, 600}},
        {"chips left above the largest fix the amount", {200, 1000, 600, 1500, 0}, {1500, 1500, 1500}},
        {"chips left above the smallest raise it", {200, 1000, 600, 700, 0}, {700, 1000, 700}},
        {"800 on the seat of a 200 to 1000 table", {200, 1000, 600, 0, 800}, {200, 200, 200}},
        {"a seat at the largest", {200, 1000, 600, 0, 1000}, {0, 0, 0}},
        {"a seat past the largest", {200, 1000, 600, 0, 1500}, {0, 0, 0}},
        {"a little on the seat", {200, 1000, 600, 0, 100}, {200, 900, 200}},
    };
    for (const Case& c : cases) EXPECT_EQ(table::buyInBounds(c.limits), c.bounds) << c.what;
}

TEST(BuyInBar, TheKnobAndTheAmountStayInTheBounds) {
    BuyInBar bar;
    // The arguments are value, largest, smallest. The knob travels 340 units, so 600 between 200
    // and 1000 puts it at (600 - 200) / 800 * 340 = 170.
    bar.initWindow(600, 1000, 200);
    EXPECT_EQ(bar.knob(), 170);
    EXPECT_EQ(bar.text(), "600");
    // A position left of the track is held at 0, which is the smallest amount; 900 below is held
    // at 340 in the same way.
    bar.dragTo(-40);
    EXPECT_EQ(bar.amount(), 200);
    bar.dragTo(900);
    EXPECT_EQ(bar.amount(), 1000);
    EXPECT_EQ(bar.knob(), 340);
    // Half the knob is 25 wide, so a press at 125 puts its left edge at 100. The amount is then
    // 200 + 100 / 340 * 800 = 435.29, given as the whole number 435.
    bar.pressTrack(125);
    EXPECT_EQ(bar.knob(), 100) << "the press centres the knob under the finger";
    EXPECT_EQ(bar.amount(), 435);
    bar.initWindow(1500, 1000, 200);
    EXPECT_EQ(bar.min(), 1000) << "a value above the largest makes it the only one";
    EXPECT_EQ(bar.knob(), 0);
    // With smallest and largest equal the span is zero, so the knob's place can't come from a
    // division by it.
    bar.initWindow(0, 0, 0);
    EXPECT_EQ(bar.knob(), 0) << "no room: the left end";
}

struct BuyInTest : TableFixture {
    // The limits and the seat's chips are set before addChipsWin, so the window opens on them. The
    // connection stays down until a test calls mnc->up().
    void startBuyIn(double onSeat) {
        startTable();
        auto& t = scene().table;
        t.minCRED = 200;
        t.maxCRED = 1000;
        t.aducChips = 600;
        windows->betting.credits2 = onSeat;
        windows->addChipsWin();
    }
    // Looks the window up on each call, so after a close and a second addChipsWin it gives the new
    // window.
    table::ChipsWindow& win() { return *screen->chipsWin.get(); }
    bool loadingShown() { return scene().windows.loading.shown(); }
};

TEST_F(BuyInTest, TheWindowShowsItsBoundsAndSendsTheSliderAmount) {
    startBuyIn(0);
    mnc->up();
    EXPECT_TRUE(scene().flags.showedAddChipsAtTableEntrance);
    EXPECT_EQ(win().txt->text(), "L89");
    EXPECT_EQ(win().b1->label(), "L169");
    EXPECT_EQ(win().b2->label(), "L19");
    EXPECT_EQ(win().txt2->text(), "200");
    EXPECT_EQ(win().txt3->text(), "1000");
    win().b1->press();
    // The amount goes out as text, followed by the player's table id.
    EXPECT_EQ(mnc->calls("addChips"), (std::vector<platform::ValueArray>{{Value("600"), Value(kOwnUid)}}));
    EXPECT_TRUE(screen->chipsWin.shown()) << "with no chips on the seat it waits for the answer";
    EXPECT_TRUE(loadingShown());
}

TEST_F(BuyInTest, DraggingTheKnobPastTheEndKeepsTheLargestAmount) {
    startBuyIn(0);
    auto& bar = *win().barWin;
    // The pointer works in stage coordinates, so the grab point inside the knob is converted
    // first. Its x of 25 is the middle of the knob.
    const platform::Point knob = bar.but->localToGlobal({25, 18});
    auto& stage = runtime.stage();
    stage.pointerDown(knob.x, knob.y);
    EXPECT_TRUE(bar.dragging());
    // 600 is more than the 340 units of travel, and 80 down leaves the bar, so the drag must go on
    // outside it.
    stage.pointerMove(knob.x + 600, knob.y + 80);
    frames(1);
    EXPECT_EQ(bar.txt->text(), "1000");
    stage.pointerUp(knob.x + 600, knob.y + 80);
    EXPECT_FALSE(bar.dragging()) << "released outside the bar";
    // A drag still held would follow this move to the left end and show 200.
    stage.pointerMove(knob.x - 600, knob.y);
    frames(1);
    EXPECT_EQ(bar.txt->text(), "1000");
}

TEST_F(BuyInTest, WithChipsOnTheSeatContinueAndCloseJustClose) {
    startBuyIn(100);
    mnc->up();
    win().b1->press();
    // 100 on the seat starts the slider at the smallest amount, hence 200 and not the suggested
    // 600.
    EXPECT_EQ(mnc->calls("addChips")[0][0], Value("200"));
    EXPECT_FALSE(screen->chipsWin.shown());
    EXPECT_FALSE(loadingShown());
    windows->addChipsWin();
    win().b2->press();
    EXPECT_FALSE(screen->chipsWin.shown());
    // Closing with chips on the seat keeps the player at the table;
    // ClosingWithNoChipsLeavesTheTable covers the other case.
    EXPECT_EQ(table.gamesEnded, 0);
}

TEST_F(BuyInTest, OfflineAndBrokeNothingWaitsForAnAnswer) {
    startBuyIn(0);
    win().b1->press();
    EXPECT_TRUE(mnc->sent.empty());
    EXPECT_FALSE(loadingShown());
    // The same text that a reply with code 0 brings in TheServersAnswer.
    EXPECT_EQ(win().txt->text(), "L290");
}

TEST_F(BuyInTest, ClosingWithNoChipsLeavesTheTable) {
    startBuyIn(0);
    win().b2->press();
    EXPECT_EQ(table.gamesEnded, 1);
    EXPECT_EQ(startup.mobilInits, 1);
    EXPECT_FALSE(windows->tableScreenShown());
}

TEST_F(BuyInTest, TheServersAnswer) {
    startBuyIn(0);
    mnc->up();
    win().b1->press();
    // A reply carries an optional new balance and a code. Here -1 and 0 each leave the window open
    // with a message of its own, while 5 closes it.
    windows->onCallback(table::protocol::ChipsReplyRecord{std::nullopt, -1});
    EXPECT_EQ(win().txt->text(), "L263");
    frames(1);
    EXPECT_FALSE(loadingShown());
    windows->onCallback(table::protocol::ChipsReplyRecord{-5.0, 0});
    EXPECT_EQ(win().txt->text(), "L290");
    EXPECT_EQ(scene().balances.credits, 0.1) << "a negative balance is not taken";

    windows->onCallback(table::protocol::ChipsReplyRecord{4400.0, 5});
    EXPECT_FALSE(screen->chipsWin.shown());
    EXPECT_EQ(scene().balances.credits, 4400);
    // The ready call is looked for half a second after the reply, not at once.
    advance(500);
    EXPECT_EQ(mnc->calls("gataFunc"), (std::vector<platform::ValueArray>{{Value(kOwnUid), Value(1)}}))
        << "a player who was not ready becomes ready";

    // The button's label alone marks the player as ready here. The count below still includes the
    // one call made earlier.
    tableWin().rdy->setLabel("L38");
    windows->onCallback(table::protocol::ChipsReplyRecord{std::nullopt, 5});
    advance(500);
    EXPECT_EQ(mnc->calls("gataFunc").size(), 1u) << "a ready player stays as he is";
}

}  // namespace
}  // namespace tabletest
