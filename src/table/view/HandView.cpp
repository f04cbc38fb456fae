/*
 * Puts the hand on the table: cards, chip stacks, dealer button, action buttons, bet bar and
 * notice. Button and bar input changes the `buttons` state or goes to the host, and
 * refreshButtons() then copies that state to the screen. Bets enter through addPot(), which
 * updates a stack already lying at the spot or flies in a new one; payouts wait in a queue and
 * reach addPot() from a timer. The betting values and the pot amount are references shared with
 * the owner, so addPot() and removePots() change the owner's copy of the own bet.
 */
#include "table/view/HandView.h"

#include "app/FrameTweens.h"
#include "app/Scene.h"
#include "app/ShortAmount.h"
#include "app/SoundEffects.h"
#include "app/ui/Label.h"
#include "app/windows/WindowKit.h"
#include "platform/display/Event.h"
#include "table/view/TableDrawing.h"

namespace table::view {

namespace events = platform::events;

namespace {

constexpr double kOwnCardWidth = 66, kOwnCardHeight = 92;
constexpr double kBoardWidth = 64, kBoardHeight = 90;
constexpr platform::Point kOwnCards{474, 466};
// Five cards of 64 at steps of 72 leave gaps of 8 and run from x = 368 to 720, centred on 544, the
// middle of the 1088-wide design.
constexpr platform::Point kBoardAt{368, 150};
constexpr double kBoardStep = 72;
constexpr platform::Point kMainPot{522, 98};
constexpr double kDealerRadius = 14;

// The card backs in front of each seat, clear of its bet chips and dealer place.
constexpr std::array<platform::Point, HandView::kBacks> kBackPlaces{{
    {400, 296}, {276, 294}, {226, 228}, {226, 100}, {820, 100}, {820, 228}, {768, 294}, {720, 296},
}};

// The seats on the right of the table show their bet's amount left of the chips.
bool amountOnLeft(int spot) { return spot == 4 || spot == 5; }

}  // namespace

std::shared_ptr<HandView> HandView::create(app::WindowKit& kit, HandViewHost& host, BettingState& betting,
                                           double& potBet) {
    return built(new HandView(kit, host, betting, potBet));
}

// betting and potBet are kept as references, so both must outlive the view, as must the host.
HandView::HandView(app::WindowKit& kit, HandViewHost& host, BettingState& betting, double& potBet)
    : app::Window(kit),
      host_(host),
      betting_(betting),
      potBet_(potBet),
      payout_(kit.scene().env().timers),
      noticeTimer_(kit.scene().env().timers) {}

platform::Point HandView::backPlace(int panel) {
    // A panel number out of range gets the nearest valid place instead of reading past the array.
    return kBackPlaces[static_cast<std::size_t>(std::clamp(panel, 0, kBacks - 1))];
}

// The order of the calls is the stacking order: the buttons come above the cards, and the notice,
// added last here, above both. Stacks and dealer buttons join later.
void HandView::build() {
    setName("joc");
    addPotsAndDealer();
    addCards();
    addButtons();
    notice = app::ui::makeLabel("", 420, {.size = 16, .color = 0xFFFFFF, .bold = true, .align = platform::TextAlign::Center});
    notice->setName("notice");
    notice->setBackground(true, 0x000000);
    notice->setPosition(334, 252);
    notice->setVisible(false);
    addChild(notice);
}

void HandView::addPotsAndDealer() {
    mainPot = std::make_shared<platform::Sprite>();
    mainPot->setName("mainPot");
    mainPot->setMouseChildren(false);
    drawChipStack(mainPot->graphics(), 3);
    mainPotText = app::ui::makeLabel("", 90, {.size = 14, .color = look::kChipsText, .bold = true,
                                             .align = platform::TextAlign::Center});
    mainPotText->setName("txt");
    // The label is 90 wide, so starting 45 left of the chips' middle centres it under them.
    mainPotText->setPosition(kChipStackWidth / 2 - 45, kChipStackHeight + 2);
    mainPot->addChild(mainPotText);
    mainPot->setPosition(kMainPot.x, kMainPot.y);
    mainPot->setVisible(false);
    addChild(mainPot);
}

void HandView::addCards() {
    for (int i = 0; i < kBacks; ++i) {
        auto back = makeCardBacks();
        back->setName("cu" + std::to_string(i));
        back->setPosition(kBackPlaces[static_cast<std::size_t>(i)].x, kBackPlaces[static_cast<std::size_t>(i)].y);
        back->setVisible(false);
        cu[static_cast<std::size_t>(i)] = back;
        addChild(back);
    }
    for (int i = 0; i < kBoard; ++i) {
        auto card = CardView::create(kBoardWidth, kBoardHeight);
        card->setName("flop" + std::to_string(i + 1));
        card->setPosition(kBoardAt.x + i * kBoardStep, kBoardAt.y);
        card->setVisible(false);
        flop[static_cast<std::size_t>(i)] = card;
        addChild(card);
    }
    // The cards belong to the view and hold these listeners, so a shared pointer in them would
    // keep the view alive for good.
    std::weak_ptr<HandView> weak = std::static_pointer_cast<HandView>(self());
    for (int i = 0; i < 2; ++i) {
        auto card = CardView::create(kOwnCardWidth, kOwnCardHeight);
        card->setName(i ? "c2" : "c1");
        // The second card starts 72 further right, at x = 546, which leaves a gap of 6.
        card->setPosition(kOwnCards.x + i * (kOwnCardWidth + 6), kOwnCards.y);
        card->setVisible(false);
        card->setMouseChildren(false);
        card->addEventListener(events::kClick, [weak](platform::Event&) {
            if (auto me = weak.lock()) me->clickOwnCard();
        });
        (i ? c2 : c1) = card;
        addChild(card);
    }
}

void HandView::addButtons() {
    std::weak_ptr<HandView> weak = std::static_pointer_cast<HandView>(self());
    // The pointer to member names which of the three states a button stands for. It is read at the
    // click, so the action word is the current one and not the one from creation.
    auto button = [this, weak](const char* name, double x, ActionButton ActionButtons::*state) {
        auto b = ActionButtonView::create(name, [weak, state] {
            if (auto me = weak.lock()) me->host_.faction((me->buttons.*state).act, me->buttons.clickAmount());
        });
        b->setPosition(x, 584);
        b->setVisible(false);
        addChild(b);
        return b;
    };
    b1 = button("b1", 712, &ActionButtons::b1);
    b2 = button("b2", 836, &ActionButtons::b2);
    b3 = button("b3", 960, &ActionButtons::b3);
    bar = std::make_shared<platform::Sprite>();
    bar->setName("bar");
    bar->setPosition(714, 514);
    bar->setVisible(false);
    addChild(bar);
    BetBarWindow::Handlers handlers;
    // The three handlers work alike: change the bar's state, then refresh everything, because the
    // bet or raise text on a button changes with the bar.
    handlers.drag = [weak](double x) {
        if (auto me = weak.lock()) {
            me->buttons.dragKnob(x);
            me->refreshButtons();
        }
    };
    handlers.release = [weak] {
        if (auto me = weak.lock()) {
            me->buttons.releaseKnob();
            me->refreshButtons();
        }
    };
    handlers.pressTrack = [weak](bool left) {
        if (auto me = weak.lock()) {
            me->buttons.pressTrack(left, me->betting_);
            me->refreshButtons();
        }
    };
    barWin = BetBarWindow::create(kit().scene().env().timers, std::move(handlers));
    bar->addChild(barWin);
}

// Must be called after any change to `buttons`, since the views hold copies and do not watch the
// state.
void HandView::refreshButtons() {
    b1->show(buttons.b1);
    b2->show(buttons.b2);
    b3->show(buttons.b3);
    bar->setVisible(buttons.barVisible);
    barWin->show(buttons.bar);
}

// --- cards --------------------------------------------------------------------------

void HandView::populate(const protocol::CardRecord& first, const protocol::CardRecord& second) {
    c1->setCard(protocol::cardFaceText(first.nr), first.cl);
    c2->setCard(protocol::cardFaceText(second.nr), second.cl);
    c1->setVisible(true);
    c2->setVisible(true);
}

void HandView::showBoard(const std::vector<protocol::CardRecord>& cards) {
    // Runs over the places and not the cards: places without a card are hidden, so an empty list
    // clears the board, and surplus cards are ignored.
    for (std::size_t i = 0; i < flop.size(); ++i) {
        const bool shown = i < cards.size();
        if (shown) flop[i]->setCard(protocol::cardFaceText(cards[i].nr), cards[i].cl);
        flop[i]->setVisible(shown);
    }
}

// Shown once, after the hand: the server shows them to everyone.
void HandView::clickOwnCard() {
    if (cardsShown) return;
    // The ranks are read back from the drawn text, as the view keeps no card records of its own.
    // Text that is no rank is sent as 0.
    const protocol::CardRecord first{protocol::rankOfFaceText(c1->rank()).value_or(0), c1->suit()};
    const protocol::CardRecord second{protocol::rankOfFaceText(c2->rank()).value_or(0), c2->suit()};
    // When the host declines, nothing has changed yet and a later click can try again. The lift
    // and the flag come only after a successful send.
    if (!host_.sendCards(first, second)) return;
    c1->setY(c1->y() - kLift);
    c2->setY(c2->y() - kLift);
    cardsShown = true;
}

// The set is returned without a position, so placing it is up to the caller. It is also kept in
// cardSets.
std::shared_ptr<CardSet> HandView::addCardSet(const std::string& rank1, int suit1, const std::string& rank2, int suit2) {
    auto set = CardSet::create();
    set->setName("cardSet");
    set->c1->setCard(rank1, suit1);
    set->c2->setCard(rank2, suit2);
    addChild(set);
    cardSets.push_back(set);
    return set;
}

// --- chips --------------------------------------------------------------------------

void HandView::flyWithSound(const platform::DisplayObjectPtr& what, platform::Point from, platform::Point to,
                            bool remove, bool sound) {
    // The target goes before the start here, with the remove flag between them, which differs from
    // this method's own parameter order.
    kit().scene().tweens().newFrameTarget(what, 0, to.x, to.y, remove, from.x, from.y, sound);
}

// A stack that has flown off is still held in `pots`, so the pointer alone proves nothing; the
// stack must also be a child of this view. The spot has to be in range, as it is not checked here.
bool HandView::stackShown(int spot) const {
    const auto& stack = pots[static_cast<std::size_t>(spot)];
    return stack && stack->parentRaw() == this;
}

void HandView::addPot(int spot, double amount, int level, bool toPot, bool fromPot) {
    if (spot < 0 || spot >= kSpotCount) return;
    // Chips that fly straight into the main pot (the move that closed a round) no longer lie in
    // front of the player: the next round's call amount must not count them.
    if (spot == kOwnSpot) betting_.myPot = toPot ? 0 : amount;
    // A stack already lying here stays in place: text, level and sound are handled, and toPot and
    // fromPot play no part in this branch.
    if (stackShown(spot)) {
        auto& stack = pots[static_cast<std::size_t>(spot)];
        StackUpdate u = updateStack(amount, level, betting_.bigBLIND, app::shortAmount);
        stack->setAmountText(u.text);
        // Without a level the amount is not above the big blind, and the old picture remains.
        if (u.level) stack->setLevel(*u.level);
        if (kit().state().flags.sndAllow) kit().sounds().playSound1();
        return;
    }
    auto stack = ChipStack::create(level, amountOnLeft(spot));
    stack->setName("pot" + std::to_string(spot));
    stack->setAmountText(app::shortAmount(amount));
    pots[static_cast<std::size_t>(spot)] = stack;
    // Taking c1's index puts the stack just under the own cards, yet above the card backs and the
    // board, which were added earlier.
    addChildAt(stack, getChildIndex(c1));
    // The main pot's position is read even while the pot is hidden.
    StackFlight f = newStackFlight(spot, toPot, fromPot, host_.seatPlace(spot), {mainPot->x(), mainPot->y()});
    flyWithSound(stack, f.from, f.to, f.removeOnArrival, true);
}

void HandView::removePots() {
    // The own chips are leaving the spot, so the next call amount must start from zero.
    betting_.myPot = 0;
    for (int spot = 0; spot < kSpotCount; ++spot) {
        if (!stackShown(spot)) continue;
        auto& stack = pots[static_cast<std::size_t>(spot)];
        // Every stack flies silently from where it is now, which may be mid-flight, and is removed
        // on arrival.
        flyWithSound(stack, {stack->x(), stack->y()}, {mainPot->x(), mainPot->y()}, true, false);
    }
}

// Queues the payout and sets the timer going. All payouts share the one queue and the one timer
// slot.
void HandView::addPotDelayed(double delay, int spot, double amount, int level, bool removal, bool fromPot) {
    potDelayed.add({delay, spot, amount, level, removal, fromPot});
    std::weak_ptr<HandView> weak = std::static_pointer_cast<HandView>(self());
    payout_.every(static_cast<std::int64_t>(PayoutQueue::kTickMs), [weak] {
        if (auto me = weak.lock()) me->payoutTick();
    });
}

void HandView::payoutTick() {
    // Off the stage the queue stands still, but the timer keeps running, so the payouts go on once
    // the view is back.
    if (!onStage()) return;
    // The pot text below is made after this call, so it shows potBet_ as the tick leaves it.
    PayoutQueue::Tick t = potDelayed.tick(potBet_);
    if (t.paid) {
        mainPotText->setText(payoutPotText(potBet_, app::shortAmount));
        // removeOnArrival is passed as addPot's toPot, but with fromPot also set the flight still
        // goes from the pot to the spot and the stack stays.
        addPot(t.paid->spot, t.paid->amount, t.paid->level, t.paid->removeOnArrival, t.paid->fromPot);
    }
    // Checked apart from the payment, so a tick that reports both pays first and then hides the
    // pot and stops the timer.
    if (t.empty) {
        mainPot->setVisible(false);
        payout_.stop();
    }
}

void HandView::addDealerBut(int spot) {
    if (spot < 0 || spot >= kSpotCount) return;
    // There is one dealer button at a time: the old one goes at once, and a new one flies in from
    // the top of the table.
    if (dealerBut) dealerBut->removeFromParent();
    dealerBut = std::make_shared<platform::Sprite>();
    dealerBut->setName("dealerBut");
    dealerBut->setMouseChildren(false);
    drawDealerButton(dealerBut->graphics(), kDealerRadius);
    auto d = app::ui::makeLabel("D", 2 * kDealerRadius, {.size = 14, .color = 0x222222, .bold = true,
                                                         .align = platform::TextAlign::Center});
    // Centres the letter's height on y = 14, the radius; the label's width of 28 with centred text
    // does the same across.
    d->setY(kDealerRadius - d->height() / 2);
    dealerBut->addChild(d);
    addChild(dealerBut);
    flyWithSound(dealerBut, kDealerStart, dealerPlaces()[static_cast<std::size_t>(spot)], false, true);
}

void HandView::showNotice(const std::string& text) {
    notice->setText(text);
    notice->setVisible(true);
    // The timer can fire after the view is gone, so it holds only a weak pointer.
    std::weak_ptr<HandView> weak = std::static_pointer_cast<HandView>(self());
    noticeTimer_.once(static_cast<std::int64_t>(kNoticeMs), [weak] {
        if (auto me = weak.lock()) me->notice->setVisible(false);
    });
}

void HandView::kill() {
    // The timers stop first and the removal comes last, because the parent may hold the last
    // reference and no member may be touched after that.
    payout_.stop();
    noticeTimer_.stop();
    removeFromParent();
}

}  // namespace table::view
