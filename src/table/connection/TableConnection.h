// The table connection `mnc`: the connection to one table of the game server, held for the
// whole run and connected anew for every table. It joins a table (`gotoTable`, with its
// guards), keeps the connection alive (a ping every 4000 ms, given up after 9000 ms without
// an answer), reacts to the connection's status, and brings the player back to the same table
// when it drops: the retry step `RECONNECT` (shared with the tournament connection, with one
// retry timer `reconnectINTERVAL` for both and a 1500 ms debounce), the reconnect policy
// `handleReconnect` (40 retries on a cash table, none counted on tournament tables) and the
// hand view hidden behind the reconnecting overlay (`hideJOC`). While no server has answered
// in this run, every retry step moves the transport on (rtmp, rtmp on port 80, rtmpt on port
// 80); the pair that reaches a table is kept in the store.
//
// Its client object `ncObj` (TableClient) passes every server call through the protocol door
// to the table's listeners; the table's shared objects `users` and `jackPotSO` are subscribed
// on every successful connect. The client calls of the table are its send functions; the
// ready toggle goes through the paced calls, which answer a fault with "Error 031" on the
// status line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/connection/RtmpConnection.h"
#include "table/connection/PacedCalls.h"
#include "table/connection/TableClient.h"
#include "table/connection/TimerSlot.h"
#include "table/protocol/CardRecord.h"
#include "table/protocol/ConnectRecords.h"
#include "table/protocol/TableCalls.h"

namespace app {
class Scene;
}

namespace table {

class LobbyPort;
class TableEvents;
class TableScreens;
class TournamentConnection;

class TableConnection : public app::RtmpConnection {
public:
    static constexpr const char* kPath = "/holdemv2/";
    static constexpr const char* kUsers = "users";
    static constexpr const char* kJackPot = "jackPotSO";
    static constexpr const char* kText031 = "Error 031";

    static constexpr int kConnectWatchdogMs = 5000;  // a join or a retry step without an answer
    static constexpr int kRetryAfterDropMs = 3000;
    static constexpr int kRetryDebounceMs = 1500;
    static constexpr int kHideHandViewMs = 15000;
    static constexpr int kRetryLimit = 40;  // cash tables
    static constexpr int kPingMs = 4000;
    static constexpr int kPingWatchdogMs = 9000;

    TableConnection(platform::RtmpEnvironment rtmp, platform::TimerQueue& timers, app::Scene& scene);
    ~TableConnection() override;

    // The parts it works with; the composition wires them before the first join.
    void wire(TableScreens& screens, LobbyPort& lobby, TableEvents& events, TournamentConnection& tournament);

    // --- joining and reconnecting ------------------------------------------------------
    // `gotoTable(table, password, userStarted)`: the caller has set `cnr` (the tournament on
    // a tournament table) and, on the player's routes, NEXT_STEP "lamasa".
    void gotoTable(double table, const std::string& password, bool userStarted);
    void RECONNECT();
    void handleReconnect();
    void hideJOC();
    // An open win notice is hidden (it stays on the stage until its own timer closes it).
    void hideWinNotice();
    void netStatusHandlerTable(std::string_view code);

    // The retry timer `reconnectINTERVAL`: one arm at a time, for the table and the tournament.
    void armReconnect(int ms);       // RECONNECT once after `ms`
    void armReconnectEvery(int ms);  // RECONNECT every `ms`
    void stopReconnect();
    bool reconnectArmed() const { return reconnectINTERVAL_.armed(); }

    // The keep-alive: `sendPing` every 4000 ms, `closePing` when no answer came for 9000 ms.
    void sendPing();
    void closePing();
    bool keepAliveRunning() const { return pingInterval2_.armed(); }
    bool pingWatchdogArmed() const { return pingInterval_.armed(); }
    bool hideJocArmed() const { return hideJocInt_.armed(); }

    // The visit ends (cleanVars): the retry timer, the keep-alive and the hand-view timer stop.
    void stopTimers() override;
    // The table defaults of the scene's second frame script.
    void setTableDefaults();

    // The next transport pair of the rotation: rtmp -> rtmp on :80 -> rtmpt on :80 -> rtmp.
    static protocol::TransportPair nextTransport(const protocol::TransportPair& pair);
    // The address of the player's own picture at the table.
    std::string ownPictureAddress() const;

    // The URL and the connect record of the last join, which every retry sends again.
    const std::string& connLocationSaved() const { return connLocationSaved_; }
    const platform::Value& credentialsSaved() const { return credentialsSaved_; }

    // --- the client calls --------------------------------------------------------------
    // The ready toggle "gataFunc", paced: sent 500 ms after the latest was queued.
    void startCall(int kind, platform::Value params = {}) { paced_.startCall(kind, std::move(params)); }
    void queueReady(bool ready);
    const PacedCalls& paced() const { return paced_; }
    // Each is sent only while the connection is up (a call on a connection that is down is lost).
    void sendChangeTurn(protocol::BetAction action, double amount);
    void sendAddChips(std::string amountText);
    void sendCards(const protocol::CardRecord& first, const protocol::CardRecord& second);
    // A thrown item from the player at the account `who`, priced from the table's maximum.
    void sendBombUser(double who, protocol::ThrownKind kind);
    void sendTXT(std::string_view text);
    void sendMuteUser(double accountId);
    void sendPlec();
    void sendHaiafara();

    TableClient& ncObj() { return ncObj_; }

protected:
    // Every status event of the connection, the ends after the client's own close included.
    void onNetStatus(const platform::Value& info);

private:
    platform::NetConnection::Responder respondHandler();
    bool send(const protocol::TableCall& call);
    double uid() const;

    // The join's steps.
    bool joinRefused() const;
    void leavePreviousScreens();
    void closeConnections();
    void connectToTable(double table);
    protocol::TableConnectInput connectInput(double table) const;

    // The status reactions.
    void onRejected();
    void onDropped(bool closed);
    void onConnected();
    void firstConnect();
    void reconnected();
    void subscribeSharedObjects();

    void retryTable();
    void mobilInit();
    void startKeepAlive();
    void stopKeepAlive();
    void pingReceived();
    // The callbacks of ncObj that belong to the connection.
    void onCallback(const protocol::TableCallback& callback);
    void notReadyOut();

    app::Scene& scene_;
    PacedCalls paced_;
    TableClient ncObj_;
    TableScreens* screens_ = nullptr;
    LobbyPort* lobby_ = nullptr;
    TournamentConnection* tournament_ = nullptr;

    TimerSlot reconnectINTERVAL_;
    TimerSlot hideJocInt_;
    TimerSlot pingInterval2_;  // the sender
    TimerSlot pingInterval_;   // the watchdog

    std::string connLocationSaved_;
    platform::Value credentialsSaved_;
    std::string password_;
};

}  // namespace table
