// The hand view: made empty; cards drawn by their rank and suit; bet chips made, updated and
// sent to the pot; the payout queue's pace; the dealer button; the own cards shown once after
// the hand; the action buttons and the bet bar.
#include "table/view/HandView.h"

#include <gtest/gtest.h>

#include <map>

#include "app/Scene.h"
#include "table/support/TableWindowsFixture.h"

namespace tabletest {
namespace {

using table::view::HandView;

// Each test starts from startHand and drives one HandView by direct calls, events and simulated
// time, then reads the display objects back. Time moves only when a test asks, through frames for
// flights and advance for timers, so a position read before frames is the starting point and one
// read after it is where the object came to rest. The blind and pot state are shared through
// windows->betting and scene().table, which some tests set before the call that reads them.
struct HandViewTest : TableFixture {
    // The big blind of 20 set here is the limit that the chip test's levels are measured against.
    std::shared_ptr<HandView> startHand() {
        startTable();
        windows->betting.bigBLIND = 20;
        return windows->newHandView();
    }
};

TEST_F(HandViewTest, ANewViewShowsNothingAndLiesAboveTheTable) {
    auto hand = startHand();
    // The element type is spelled out because cards, buttons and the bar are different classes,
    // and a bare braced list could not deduce one common type.
    for (const platform::DisplayObjectPtr& part :
         std::initializer_list<platform::DisplayObjectPtr>{hand->c1, hand->c2, hand->b1, hand->b2, hand->b3, hand->bar,
                                                            hand->mainPot})
        EXPECT_FALSE(part->visible()) << part->name();
    for (const auto& card : hand->flop) EXPECT_FALSE(card->visible());
    for (const auto& back : hand->cu) EXPECT_FALSE(back->visible());
    EXPECT_GT(scene().getChildIndex(hand), scene().getChildIndex(screen->tableWin.get()));
    EXPECT_TRUE(windows->handViewExists());
    // The local pointer keeps the first view alive after the second call, so its missing parent
    // can still be checked.
    auto next = windows->newHandView();
    EXPECT_FALSE(hand->parent()) << "one hand view at a time";
}

TEST_F(HandViewTest, CardsShowTheirRankInTheirSuitsColour) {
    auto hand = startHand();
    // Each pair is rank then suit: 14 reads as A and 10 stays a number, while suits 2 and 4 give
    // the two different colours.
    hand->populate({14, 2}, {10, 4});
    EXPECT_TRUE(hand->c1->visible());
    EXPECT_EQ(hand->c1->rank(), "A");
    EXPECT_EQ(hand->c1->txt1->defaultTextFormat().color, 0xB91F01u);
    EXPECT_EQ(hand->c2->rank(), "10");
    EXPECT_EQ(hand->c2->txt1->defaultTextFormat().color, 0x333333u);
    hand->showBoard({{11, 1}, {12, 3}, {13, 4}});
    EXPECT_EQ(hand->flop[0]->rank(), "J");
    EXPECT_EQ(hand->flop[2]->rank(), "K");
    EXPECT_TRUE(hand->flop[2]->visible());
    // Three cards were given, so the fourth place must stay hidden.
    EXPECT_FALSE(hand->flop[3]->visible());
    EXPECT_EQ(table::view::rankText("12"), "Q") << "a rank's number text is drawn as its letter";
    EXPECT_EQ(table::view::rankText("Joker"), "Joker");
}

TEST_F(HandViewTest, BetChipsFlyInAreUpdatedInPlaceAndGoToThePot) {
    auto hand = startHand();
    hand->addPot(8, 999);
    // This copy serves the identity check after the update and keeps the stack readable once it
    // has left the display.
    auto own = hand->pots[8];
    ASSERT_TRUE(own);
    EXPECT_EQ(windows->betting.myPot, 999);
    EXPECT_EQ(own->amountText(), "$999");
    const platform::Point from = table::TableWindow::seatPlace(8);
    EXPECT_EQ(own->x(), from.x + 30) << "from the seat panel";
    frames(60);
    EXPECT_EQ(own->x(), 528);
    EXPECT_EQ(own->y(), 257);

    hand->addPot(8, 20, 2);
    EXPECT_EQ(hand->pots[8], own) << "a stack shown is updated in place";
    EXPECT_EQ(own->amountText(), "$20");
    // The amount equals the big blind of 20, and only a larger one, such as 1500 below, changes
    // the level.
    EXPECT_EQ(own->level(), 1) << "not above the big blind: the picture stays";
    hand->addPot(8, 1500, 2);
    EXPECT_EQ(own->amountText(), "$1.5k");
    EXPECT_EQ(own->level(), 2);

    hand->addPot(3, 1000, 3);
    frames(60);
    hand->removePots();
    // The own bet is cleared at once, while the chips need the following frames to reach the pot
    // and be detached.
    EXPECT_EQ(windows->betting.myPot, 0);
    frames(60);
    EXPECT_FALSE(own->parent());
    EXPECT_FALSE(hand->pots[3]->parent());
    hand->addPot(3, 40);
    EXPECT_NE(hand->pots[3]->parent(), nullptr) << "a stack gone is made anew";
}

TEST_F(HandViewTest, PayoutsArePaidOneAfterAnotherFromThePot) {
    auto hand = startHand();
    scene().table.potBet = 1900;
    hand->mainPot->setVisible(true);
    // The amounts add up to the 1900 in the pot, so it ends at exactly 0; after the first payout
    // 1900 - 800 = 1100 is left.
    hand->addPotDelayed(1, 0, 800, 1, false, true);
    hand->addPotDelayed(2, 4, 600, 1, false, true);
    hand->addPotDelayed(3, 8, 500, 1, false, true);
    std::map<int, int> paidAt;  // spot -> second
    for (int second = 1; second <= 7; ++second) {
        advance(1000);
        // A stack's first appearance marks its payout, and the count check keeps later seconds
        // from overwriting it.
        for (int spot : {0, 4, 8})
            if (hand->pots[static_cast<std::size_t>(spot)] && !paidAt.count(spot)) paidAt[spot] = second;
        if (second == 1) {
            EXPECT_EQ(hand->mainPotText->text(), "1.1k") << "the rest, without $";
        }
    }
    // The waits add up along the queue: 1, then 1 + 2 = 3, then 3 + 3 = 6 seconds.
    EXPECT_EQ(paidAt, (std::map<int, int>{{0, 1}, {4, 3}, {8, 6}}));
    EXPECT_EQ(scene().table.potBet, 0);
    EXPECT_FALSE(hand->mainPot->visible()) << "hidden once all is paid";
    EXPECT_FALSE(hand->payoutRunning());
    frames(60);
    EXPECT_EQ(hand->pots[4]->x(), 790) << "the chips stay at the winner's spot";
}

TEST_F(HandViewTest, TheDealerButtonFliesToItsPlace) {
    auto hand = startHand();
    hand->addDealerBut(5);
    // No frame has run yet, so this is where the flight starts.
    EXPECT_EQ(hand->dealerBut->x(), 540);
    frames(60);
    EXPECT_EQ(hand->dealerBut->x(), 842);
    EXPECT_EQ(hand->dealerBut->y(), 171);
    auto first = hand->dealerBut;
    hand->addDealerBut(8);
    EXPECT_FALSE(first->parent()) << "one dealer button";
}

TEST_F(HandViewTest, TheOwnCardsAreShownOnceAfterTheHand) {
    auto hand = startHand();
    mnc->up();
    hand->populate({14, 2}, {10, 4});
    // Taken before any click, as the height that the later shift of 50 is measured from.
    const double y = hand->c1->y();
    scene().table.gameStatus = true;
    hand->c1->dispatchEvent(*std::make_unique<platform::Event>(platform::events::kClick, true));
    EXPECT_TRUE(mnc->calls("sendCards").empty()) << "nothing while the hand runs";
    // The refused click must not use up the single showing, so the next one still sends.
    scene().table.gameStatus = false;
    hand->c2->dispatchEvent(*std::make_unique<platform::Event>(platform::events::kClick, true));
    hand->c1->dispatchEvent(*std::make_unique<platform::Event>(platform::events::kClick, true));
    const auto sent = mnc->calls("sendCards");
    // Two clicks give one call, and the list starts with the first card although the second was
    // clicked first.
    ASSERT_EQ(sent.size(), 1u);
    const Value& list = sent[0][0];
    EXPECT_EQ(list[0]["nr"], Value("A"));
    EXPECT_EQ(list[0]["cl"], Value(2));
    EXPECT_EQ(list[1]["nr"], Value("10"));
    EXPECT_EQ(list[2], Value(kOwnUid));
    EXPECT_EQ(list[3], Value("me"));
    EXPECT_EQ(hand->c1->y(), y - 50);
    EXPECT_TRUE(hand->cardsShown);
}

TEST_F(HandViewTest, ButtonsAndTheBetBarFollowTheirState) {
    auto hand = startHand();
    std::vector<std::pair<std::string, double>> actions;
    windows->setActionHandler([&](const std::string& act, double amount) { actions.emplace_back(act, amount); });
    auto& b = windows->betting;
    // Assigning a whole new value resets the fields not named, so the big blind is given again and
    // the bets are set afterwards.
    b = {.uid = kOwnUid, .suntInJoc = true, .bigBLIND = 20, .credits2 = 1000, .turnId = kOwnUid};
    b.actualbet = b.bsum = 40;
    hand->buttons.showButtons(table::view::turnButtonCodes(b), b);
    // The button codes are worked out from the betting state and stored first; refreshButtons then
    // brings the drawn buttons into line with them.
    hand->refreshButtons();
    EXPECT_TRUE(hand->b3->visible());
    EXPECT_TRUE(hand->bar->visible());
    EXPECT_EQ(hand->b2->txt->text(), "CALL 40");
    EXPECT_EQ(hand->b3->txt->text(), "RAISE 40");
    EXPECT_EQ(hand->barWin->txt->text(), "40");

    auto& stage = runtime.stage();
    // Pointer input takes stage coordinates, so the spot inside the bar is converted first.
    const platform::Point right = hand->barWin->nobut->localToGlobal({300, 40});
    stage.pointerDown(right.x, right.y);
    // The press itself raises by one step of 40, from 40 to 80, before any repeat is due.
    EXPECT_EQ(hand->b3->txt->text(), "RAISE 80");
    advance(150);
    EXPECT_EQ(hand->barWin->txt->text(), "120") << "a held press repeats every 150 ms";
    stage.pointerUp(right.x, right.y);
    // 600 ms would hold four more repeats, so an unchanged 120 proves that the release stopped
    // them.
    advance(600);
    EXPECT_EQ(hand->barWin->txt->text(), "120");

    hand->b3->dispatchEvent(*std::make_unique<platform::Event>(platform::events::kClick, true));
    // The click must report the amount reached on the bar, not the 40 it opened with.
    EXPECT_EQ(actions, (std::vector<std::pair<std::string, double>>{{"RAISE", 120}}));
    hand->buttons.b1.markShown = true;
    hand->buttons.b1.marked = true;
    // The mark was set only in the button state, and the view shows it after this call.
    hand->refreshButtons();
    EXPECT_EQ(hand->b1->statusBarState(), table::view::ActionButtonView::kMarkSelected);
}

}  // namespace
}  // namespace tabletest
