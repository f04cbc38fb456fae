// The tournament connection `tournc` and tournament play: the connection to a tournament of
// the game server (`/turneu/<tournament>`), which names the table the player sits at
// (`init`, joined through the table connection's `gotoTable`), moves him to a new table,
// announces the hour and ends his tournament. It holds the entry step `getTourCredits`, the
// tournament connect (`gotoTournament`, watched by the shared retry timer of the table
// connection and by the 3300 ms check `checkIfTourConnectionIsON`), the table change
// `gotoNextTable`, the players check of a table left with nobody to play against, the
// reaction to its status and every way a tournament ends for the client. Its client object
// `tourobj` passes every call of the tournament server through the protocol door; the client
// makes no calls on this connection.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/connection/RtmpConnection.h"
#include "platform/NamedMethods.h"
#include "table/connection/TimerSlot.h"
#include "table/protocol/ConnectRecords.h"
#include "table/protocol/TournamentCallbacks.h"

namespace app {
class Notice2Window;
class Scene;
}  // namespace app

namespace table {

class LobbyPort;
class TableConnection;
class TableScreens;

class TournamentConnection : public app::RtmpConnection {
public:
    static constexpr const char* kPath = "/turneu/";
    static constexpr int kNextTableMs = 7000;        // startIntervalNextTable's default
    static constexpr int kEntryConnectMs = 1500;     // after an entry or a table change
    static constexpr int kConnectWatchdogMs = 5000;
    static constexpr int kRetryAfterCloseMs = 2000;
    static constexpr int kCheckMs = 3300;            // checkIfTourConnectionIsON
    static constexpr int kFirstPlayersCheckMs = 15000;
    static constexpr int kPlayersCheckMs = 20000;
    static constexpr const char* kCheckName = "checkIfTourConnectionIsON";
    static constexpr const char* kFinishedText =
        "<br /><br /> You finished this tournament. Check the results after it ends.";

    TournamentConnection(platform::RtmpEnvironment rtmp, platform::TimerQueue& timers, app::Scene& scene);
    ~TournamentConnection() override;

    // The parts it works with; the composition wires them before tournament play.
    void wire(TableConnection& table, TableScreens& screens, LobbyPort& lobby);

    // The entry step, after the entry set the tournament fields of the scene; also the
    // table change's.
    void getTourCredits();
    // Arms the tournament connect every `delayMs` (outside tournament play: stops the retry timer).
    void startIntervalNextTable(int delayMs = kNextTableMs);
    void gotoTournament();
    void checkIfTourConnectionIsON();
    bool checkRegistered() const;
    void gotoNextTable();

    // The players check: armed 15000 ms after every table state or restart of a table.
    void PlayersCheck();
    void armPlayersCheck(int ms = kFirstPlayersCheckMs);
    void stopPlayersCheck() { tourPlayersCheck_.stop(); }
    bool playersCheckArmed() const { return tourPlayersCheck_.armed(); }

    void netStatusHandlerTour(std::string_view code);
    // The tournament step of the shared retry step RECONNECT.
    void reconnectStep();

    platform::NamedMethods& tourobj();
    // The tournament's address as the next connect builds it.
    std::string address() const;

protected:
    // Every status event of the connection, the ends after the client's own close included.
    void onNetStatus(const platform::Value& info);

private:
    class Client;
    class CheckTarget;

    void onCallback(const protocol::TournamentCallback& callback);
    void init(const protocol::TournamentSeatRecord& record);
    void anuntaOra(int hour);
    void endTurneu();
    void registerCheck();
    void connectToTournament();
    protocol::TournamentConnectInput connectInput() const;
    // The end of tournament play (the hours are over, or the player finished).
    void endTournamentPlay();
    std::shared_ptr<app::Notice2Window> showTournamentNotice();
    void onDropped();

    app::Scene& scene_;
    TableConnection* table_ = nullptr;
    TableScreens* screens_ = nullptr;
    LobbyPort* lobby_ = nullptr;
    std::unique_ptr<Client> tourobj_;
    // The display target of the root's interval record (the queue holds it weakly).
    std::shared_ptr<CheckTarget> checkTarget_;
    TimerSlot tourPlayersCheck_;
};

}  // namespace table
