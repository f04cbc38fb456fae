// `jocul`: the layer of one hand over the table screen: the own cards `c1` and `c2`, the board
// `flop1` to `flop5`, the card backs `cu0` to `cu7` of the other seats, the action buttons `b1`
// to `b3` with the bet bar in `bar`, the bet chips by spot `pots`, the main pot `mainPot` with
// its payout queue `potDelayed`, the dealer button `dealerBut` and the card pairs shown after
// the hand `cardSets`. A new one is made for every hand; made, it shows nothing but the chips
// and pairs it is given.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/windows/Window.h"
#include "platform/display/TextField.h"
#include "table/protocol/CardRecord.h"
#include "table/view/ActionButtons.h"
#include "table/view/BetChips.h"
#include "table/view/BettingState.h"
#include "table/view/CardView.h"
#include "table/view/HandControls.h"
#include "table/connection/TimerSlot.h"
#include "table/view/PayoutQueue.h"

namespace table::view {

// What the hand view asks of the table.
class HandViewHost {
public:
    virtual ~HandViewHost() = default;
    // An action button pressed: its word and the bet bar's value (the scene's `faction`).
    virtual void faction(const std::string& act, double amount) = 0;
    // Shows the own cards to the table; false when they cannot go (no connection, a hand runs).
    virtual bool sendCards(const protocol::CardRecord& first, const protocol::CardRecord& second) = 0;
    // Where the panel of a spot sits on the table screen (0 to 7 the others, 8 the own).
    virtual platform::Point seatPlace(int spot) const = 0;
};

class HandView : public app::Window {
public:
    static constexpr int kBoard = 5;
    static constexpr int kBacks = 8;
    static constexpr double kLift = 50;
    static constexpr double kNoticeMs = 5000;

    // `betting` is the hand's betting values, kept by the table; `potBet` its main pot.
    static std::shared_ptr<HandView> create(app::WindowKit& kit, HandViewHost& host, BettingState& betting,
                                            double& potBet);

    void populate(const protocol::CardRecord& first, const protocol::CardRecord& second);
    // The board so far (up to five cards), drawn by the card rule; the other slots hidden.
    void showBoard(const std::vector<protocol::CardRecord>& cards);
    void addPot(int spot, double amount, int level = 1, bool toPot = false, bool fromPot = false);
    void removePots();
    void addPotDelayed(double delay, int spot, double amount, int level = 1, bool removal = false, bool fromPot = false);
    void addDealerBut(int spot);
    std::shared_ptr<CardSet> addCardSet(const std::string& rank1, int suit1, const std::string& rank2, int suit2);
    void kill() override;
    // Draws the action buttons and the bet bar from `buttons`.
    void refreshButtons();
    // A short notice over the hand (a player lost his connection), gone after 5 s.
    void showNotice(const std::string& text);

    // The place of a card back when it sits in front of its seat.
    static platform::Point backPlace(int panel);

    CardViewPtr c1, c2;
    std::array<CardViewPtr, kBoard> flop{};       // flop1 .. flop5
    std::array<platform::SpritePtr, kBacks> cu{};  // cu0 .. cu7
    std::shared_ptr<ActionButtonView> b1, b2, b3;
    platform::SpritePtr bar;
    std::shared_ptr<BetBarWindow> barWin;
    platform::SpritePtr mainPot;
    platform::TextFieldPtr mainPotText;  // the main pot's `txt`
    std::array<std::shared_ptr<ChipStack>, kSpotCount> pots{};
    PayoutQueue potDelayed;
    platform::SpritePtr dealerBut;
    std::vector<std::shared_ptr<CardSet>> cardSets;
    bool cardsShown = false;
    ActionButtons buttons;
    platform::TextFieldPtr notice;

    bool payoutRunning() const { return payout_.armed(); }

private:
    HandView(app::WindowKit& kit, HandViewHost& host, BettingState& betting, double& potBet);
    void build() override;
    void addCards();
    void addButtons();
    void addPotsAndDealer();
    void payoutTick();
    void clickOwnCard();
    void flyWithSound(const platform::DisplayObjectPtr& what, platform::Point from, platform::Point to, bool remove,
                      bool sound);
    bool stackShown(int spot) const;

    HandViewHost& host_;
    BettingState& betting_;
    double& potBet_;
    TimerSlot payout_, noticeTimer_;
};

}  // namespace table::view
