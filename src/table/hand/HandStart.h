// From a table state to the first action of a hand: the table state of a join (`init`) and the
// restart after a reconnection (`reStart`), which keep the table's limits, blinds and own id and
// announce the player's presence; joining a hand that runs (`jocStarted`); the countdown to the
// next hand on the starting overlay (`prepareStartV2`, `cancelStart`), or the ready switch on a
// fast table; and the hand start (`startJoc`), which waits for the seats to be filled, makes a
// new hand view and draws the own cards, the blinds, the dealer button and the first turn. It
// also keeps the last game's table for the return-to-table prompt of the main menu.
#pragma once

#include <array>
#include <functional>
#include <variant>

#include "table/connection/TimerSlot.h"
#include "table/hand/HandTable.h"
#include "table/hand/PresenceUpdate.h"
#include "table/protocol/TableRecords.h"

namespace table {

class LobbyPort;
class TournamentConnection;

// The buy-in the buy-in window offers first: the table's lowest when the account holds more
// than the table's highest, else all the account's points; chips left at this table from an
// earlier visit above the lowest win over both.
double defaultBuyIn(double credits, double minCRED, double maxCRED, double exCredits);

class HandStart {
public:
    // A cash table whose own turn lasts this long or less starts without a countdown.
    static constexpr double kFastTableSeconds = 10;

    HandStart(HandTable& table, TournamentConnection& tournament, LobbyPort& lobby, PresenceUpdate& presence);

    void init(const protocol::TableStateRecord& state);
    void reStart(const protocol::RestartRecord& restart);
    void jocStarted();
    void prepareStartV2(const protocol::CountdownRecord& countdown);
    void cancelStart();
    void startJoc(const protocol::HandStartRecord& start);
    // Between a hand start and the frame that lays out its buttons: the hand view on show may
    // still be the last hand's.
    bool drawingHand() const;
    // Called once the hand start has laid out its first turn.
    void onHandDrawn(std::function<void()> drawn) { handDrawn_ = std::move(drawn); }

private:
    void initFrame(const protocol::TableStateRecord& state);
    bool reStartFrame1();
    void reStartFrame(const protocol::RestartRecord& restart);
    // The table screen went while the state was on its way: back to the menu on a cash table.
    bool tableGone();
    void showOwnHand(const protocol::TableStateRecord& state);
    void prepareStartFrame(const protocol::CountdownRecord& countdown);
    void storeLastGame();
    bool startJocPost();
    bool startJocFrame();
    void startJocFrame2();
    void drawBlindsAndDealer();

    HandTable& t_;
    TournamentConnection& tournament_;
    LobbyPort& lobby_;
    PresenceUpdate& presence_;
    // `cred`: the last table state or restart record.
    std::variant<std::monostate, protocol::TableStateRecord, protocol::RestartRecord> cred_;
    std::array<protocol::CardRecord, 2> cc_{};  // the own cards of the hand
    std::function<void()> handDrawn_;
    TimerSlot reStartFrame1_, restartJocFrame_, prepareStart_, startJocPost_, startJocFrame_, startJocFrame2_;
};

}  // namespace table
