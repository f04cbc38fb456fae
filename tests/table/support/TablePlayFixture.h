// The table and tournament connections on the app fixture's scene, with their network stood in
// for: every connect goes to a transport that never answers (its address is recorded), the
// test feeds the status events a server would cause, and the calls sent while a connection is
// up are recorded. The windows and the lobby they ask things of are recording fakes; the
// start-up's return to the main menu runs the scene's reset, as the real one does.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/support/AppFixture.h"
#include "table/connection/TableConnection.h"
#include "table/session/LobbyPort.h"
#include "table/session/TableEvents.h"
#include "table/session/TableScreens.h"
#include "table/tournament/TournamentConnection.h"

namespace tabletest {

inline constexpr std::string_view kSuccess = "NetConnection.Connect.Success";
inline constexpr std::string_view kClosed = "NetConnection.Connect.Closed";
inline constexpr std::string_view kFailed = "NetConnection.Connect.Failed";
inline constexpr std::string_view kRejected = "NetConnection.Connect.Rejected";

struct SentCall {
    std::string method;
    platform::ValueArray args;
    std::int64_t atMs;
};

// A connection of the client whose server the test plays.
template <class Connection>
class Scripted : public Connection {
public:
    Scripted(platform::RtmpEnvironment rtmp, platform::TimerQueue& timers, app::Scene& scene, platform::Clock& clock)
        : Connection(std::move(rtmp), timers, scene), clock_(clock) {}
    void status(std::string_view code) { this->onNetStatus(platform::Value::object({{"code", std::string(code)}})); }
    bool call(std::string_view method, std::optional<platform::NetConnection::Responder>,
              platform::ValueArray args) override {
        if (!this->connected()) return false;
        sent.push_back({std::string(method), std::move(args), clock_.nowMs()});
        return true;
    }
    std::vector<std::string> sentNames() const {
        std::vector<std::string> names;
        for (const auto& s : sent) names.push_back(s.method);
        return names;
    }
    std::vector<SentCall> sent;

private:
    platform::Clock& clock_;
};

using ScriptedTable = Scripted<table::TableConnection>;
using ScriptedTournament = Scripted<table::TournamentConnection>;

struct RecordingScreens : table::TableScreens {
    void openTableScreen(bool tournament) override {
        ++opened;
        openedForTournament = tournament;
        shown = true;
        visible = false;
    }
    bool tableScreenShown() const override { return shown; }
    void showTableScreen(bool dropIn) override {
        visible = true;
        droppedIn = dropIn;
    }
    void hideTableScreen() override { visible = false; }
    void loadOwnPicture(const std::string& url) override { picture = url; }
    bool handViewExists() const override { return handView; }
    void setHandViewVisible(bool v) override { handViewVisible = v; }
    void addStartingWin(const std::string& first, const std::string& second) override {
        starting.push_back(first + "|" + second);
    }
    void removeTableWindows() override {
        ++removed;
        shown = visible = false;
    }

    int opened = 0, removed = 0;
    bool openedForTournament = false, shown = false, visible = false, droppedIn = false;
    bool handView = false, handViewVisible = false;
    std::string picture;
    std::vector<std::string> starting;
};

struct RecordingLobby : table::LobbyPort {
    bool roomsWindowShown() const override { return rooms; }
    void showRoomsInfo(const std::string& text) override { roomsInfo = text; }
    void removeRoomsWindow() override {
        rooms = false;
        ++roomsRemoved;
    }
    void closePlayerCard() override { ++cardsClosed; }
    void hidePeopleWindow() override { ++peopleHidden; }
    void removeScreensForTable() override { ++screensRemoved; }
    void closeTournamentWindows() override { ++tournamentWindowsClosed; }

    bool rooms = false;
    std::string roomsInfo;
    int roomsRemoved = 0, cardsClosed = 0, peopleHidden = 0, screensRemoved = 0, tournamentWindowsClosed = 0;
};

struct RecordingEvents : table::TableEvents {
    void onCallback(const table::protocol::TableCallback& callback) override {
        names.emplace_back(table::protocol::callbackName(callback));
    }
    void onUsersSync(const platform::Value&) override { ++usersSyncs; }
    void onJackpotSync(const platform::Value&) override { ++jackpotSyncs; }
    std::vector<std::string> names;
    int usersSyncs = 0, jackpotSyncs = 0;
};

// The way back to the main menu as the start-up makes it: counted, and the scene's reset run.
struct ResettingStartup : apptest::RecordingStartup {
    void mobilInit() override {
        apptest::RecordingStartup::mobilInit();
        if (scene) scene->services().cleanVars();
    }
    app::Scene* scene = nullptr;
};

class TablePlayFixture : public apptest::AppFixture {
protected:
    static constexpr const char* kAuth = "k3y9";

    TablePlayFixture();
    void SetUp() override;

    // A join of the cash table 15 of room 2 from a table row of the lobby.
    void joinCashTable(double table = 15);
    // The table answered the join.
    void seatAtCashTable(double table = 15);
    // Tournament 7 entered as the tournament details do it, the tournament connect made and up.
    void enterTournament();
    // Time passes with the table server answering every ping.
    void advanceAnsweringPings(std::int64_t ms);
    // The addresses connected to, in order, by both connections.
    const std::vector<std::string>& connects() const { return urls_; }
    std::string lastConnect() const { return urls_.empty() ? std::string() : urls_.back(); }
    std::size_t connectsTo(std::string_view pathPart) const;
    // A server call on the client object.
    void serverCalls(platform::NamedMethods& client, const std::string& name, platform::ValueArray args = {});

    RecordingScreens screens;
    RecordingLobby lobby;
    RecordingEvents events;
    table::TableEventFanout fanout;
    ResettingStartup resetting;
    std::shared_ptr<ScriptedTable> mnc;
    std::shared_ptr<ScriptedTournament> tournc;

private:
    platform::RtmpEnvironment environment();
    std::vector<std::string> urls_;
};

}  // namespace tabletest
