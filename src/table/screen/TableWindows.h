// The table's windows at work: what joining a table asks of them (TableScreens), what the
// table server's screen callbacks and the two shared objects' syncs change on them
// (TableEvents), and what their own buttons do: the table screen's ready toggle, chat and
// add-chips buttons, seat taps and jackpot badge, the hand view's own-card tap. It holds the
// seat sync, the chat and the buy-in.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/windows/WindowKit.h"
#include "platform/pictures/PictureLoader.h"
#include "table/effects/ThrownItems.h"
#include "table/screen/BuyIn.h"
#include "table/screen/PlayerCardPort.h"
#include "table/screen/TableChat.h"
#include "table/screen/TableScreen.h"
#include "table/screen/TableWindow.h"
#include "table/seats/SeatSync.h"
#include "table/session/TableEvents.h"
#include "table/session/TableScreens.h"
#include "table/view/BettingState.h"
#include "table/view/HandView.h"

namespace table {

class TableConnection;

// A thrown item played from the thrower's panel to the target's, on the table screen's `blows`
// layer.
using ThrownItemPlayer = effects::ThrownItemPlayer;

class TableWindows final : public TableScreens,
                           public TableEvents,
                           public TableWindowHost,
                           public view::HandViewHost {
public:
    struct Ports {
        TableConnection& connection;
        PlayerCardPort& playerCards;
        platform::PictureLoader* pictures = nullptr;  // null: seat pictures are not fetched
        ThrownItemPlayer thrownItems = effects::playThrownItem;
    };

    TableWindows(app::WindowKit& kit, TableScreen& screen, Ports ports);

    // TableScreens.
    void openTableScreen(bool tournament) override;
    bool tableScreenShown() const override;
    void showTableScreen(bool dropIn) override;
    void hideTableScreen() override;
    void loadOwnPicture(const std::string& url) override;
    bool handViewExists() const override;
    void setHandViewVisible(bool visible) override;
    void addStartingWin(const std::string& first, const std::string& second) override;
    void removeTableWindows() override;

    // TableEvents: the screen's callbacks and the seats' and the jackpot's syncs.
    void onCallback(const protocol::TableCallback& callback) override;
    void onUsersSync(const platform::Value& slots) override;
    void onJackpotSync(const platform::Value& slots) override;

    // TableWindowHost.
    void rdyf() override;
    void chatf() override { chat_.chatf(); }
    void addChipsWin() override { buyIn_.addChipsWin(); }
    void showJackPotInfo() override { addTipWin(); }
    void seatClicked(const seats::SeatPanel& panel) override;

    // view::HandViewHost.
    void faction(const std::string& act, double amount) override;
    bool sendCards(const protocol::CardRecord& first, const protocol::CardRecord& second) override;
    platform::Point seatPlace(int spot) const override { return TableWindow::seatPlace(spot); }

    // A new hand view above the table screen in place of the old one, the buy-in and the chat
    // window kept above it.
    std::shared_ptr<view::HandView> newHandView();
    // `addTipWin`: the jackpot information popup, unless it is shown.
    void addTipWin();
    // `blow`: a thrown item from the thrower's panel to the target's.
    void blow(const std::string& kind, seats::SeatPanel& target, seats::SeatPanel& thrower);
    // The table log (`addTXT` of the table screen), when the screen exists.
    void addLogLine(const std::string& text);

    // The player's action on the hand view's buttons (`faction`) is the turn flow's.
    void setActionHandler(std::function<void(const std::string&, double)> handler) { actionHandler_ = std::move(handler); }

    seats::SeatSync& seats() { return seats_; }
    TableChat& chat() { return chat_; }
    BuyIn& buyIn() { return buyIn_; }
    // The running hand's betting values as the scene keeps them, the own chips `credits2` among
    // them.
    view::BettingState& betting;

private:
    void bombUser(const protocol::ThrownItemRecord& item);
    void jackPotWin(const protocol::JackpotWinRecord& win);
    void shownCards(const protocol::ShownCards& shown);
    void infoLoc(const protocol::SeatInfoRecord& info);
    void discon(const protocol::Discon& lost);
    void chipsAnswer(const protocol::ChipsReplyRecord& reply);
    bool readyShown() const;
    double ownUid() const;

    app::WindowKit& kit_;
    TableScreen& screen_;
    Ports ports_;
    BuyIn buyIn_;
    TableChat chat_;
    seats::SeatSync seats_;
    std::function<void(const std::string&, double)> actionHandler_;
};

}  // namespace table
