// The whole client, built in one place: buildClient() makes the app frame (the root with its
// scene), the online services, the connections, the screens of the table and the lobby and
// the start-up exchange, installs the links between them, puts the root on the stage and
// starts it, and polls what needs polling from the frame loop. Both the program and the
// end-to-end tests build the client with it. The platform services it runs on are given and
// must outlive it.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/AppEnvironment.h"
#include "platform/Runtime.h"
#include "platform/net/Gateway.h"
#include "platform/net/HttpClient.h"
#include "platform/pictures/Gallery.h"
#include "platform/pictures/PictureLoader.h"
#include "platform/standins/AdMediation.h"
#include "platform/standins/Billing.h"
#include "platform/standins/PushProvider.h"
#include "table/session/TableEvents.h"

namespace app {
class AppRoot;
class Scene;
}  // namespace app

namespace services {
class AccountWindows;
class CallQueue;
class OnlineServices;
class PeopleLists;
class SceneStartupPort;
class SocialLogin;
class StartupFlow;
}  // namespace services

namespace table {
class HandFlow;
class TableConnection;
class TableScreen;
class TableSession;
class TableWindows;
class TournamentConnection;
}  // namespace table

namespace lobby {

class WheelScreen;
class LobbyConnection;
class MainMenu;
class People;
class Profile;
class RoomsLobby;
class TableLobbyPort;
class Tournaments;
class TrophyRoom;
class Tutorial;

// What the client runs on.
struct ClientPlatform {
    platform::Runtime& runtime;
    const platform::Settings& settings;
    platform::DeviceServices& device;
    platform::Vibrator& vibrator;
    platform::LocalStore& store;
    platform::CredentialStore& credentials;
    // The one HTTPS client of the gateway requests (polled by the client).
    platform::HttpClient& http;
    // The HTTP client of the RTMP tunnel (rtmpt:// speaks plain HTTP to the game server),
    // kept apart so that nothing else may use plain HTTP; polled by the client.
    platform::HttpClient& tunnel;
    platform::AdMediation& ads;
    platform::Billing& billing;
    platform::PushProvider& push;
    // The photo gallery of the profile's picture upload (polled by the client).
    platform::Gallery& gallery;
    // Polled by the client when given.
    app::SoundPlayers sounds;
    std::map<std::string, std::string> launchParameters;
};

class Client {
public:
    explicit Client(const ClientPlatform& platform);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    app::AppRoot& root() { return *root_; }
    app::Scene& scene();
    services::StartupFlow& startup() { return *startup_; }
    services::OnlineServices& online() { return *online_; }
    MainMenu& mainMenu() { return *menu_; }
    table::TableConnection& tableConnection() { return *tableConnection_; }
    table::TableScreen& tableScreen() { return *tableScreen_; }
    table::TournamentConnection& tournamentConnection() { return *tournamentConnection_; }
    table::TableSession& tableSession() { return *tableSession_; }
    table::TableWindows& tableWindows() { return *tableWindows_; }
    table::HandFlow& handFlow() { return *handFlow_; }
    // The listeners of the table's server calls and shared objects, in the order they run.
    table::TableEventFanout& tableEvents() { return tableEvents_; }
    RoomsLobby& rooms() { return *rooms_; }
    Tournaments& tournaments() { return *tournaments_; }
    People& people() { return *people_; }
    Profile& profile() { return *profile_; }
    WheelScreen& wheel() { return *wheel_; }
    Tutorial& tutorial() { return *tutorial_; }
    TrophyRoom& trophies() { return *trophies_; }
    services::AccountWindows& account() { return *account_; }
    services::CallQueue& callQueue() { return *callQueue_; }
    services::PeopleLists& peopleLists() { return *peopleLists_; }
    services::SocialLogin& socialLogin() { return *social_; }

private:
    friend std::unique_ptr<Client> buildClient(const ClientPlatform& platform);
    void makeConnections();
    void makeScreens();
    void makeTable();
    void makeStartup();
    void makeRemoteServices();
    void poll();

    ClientPlatform platform_;
    // Before the root: the seat panels it holds cancel their loads when they go.
    std::unique_ptr<platform::HttpPictureLoader> pictures_;
    std::shared_ptr<app::AppRoot> root_;
    std::unique_ptr<services::OnlineServices> online_;
    std::shared_ptr<LobbyConnection> lobbyConnection_;
    std::shared_ptr<table::TableConnection> tableConnection_;
    std::shared_ptr<table::TournamentConnection> tournamentConnection_;
    std::unique_ptr<table::TableScreen> tableScreen_;
    std::unique_ptr<table::TableWindows> tableWindows_;
    std::unique_ptr<TableLobbyPort> tableLobby_;
    std::unique_ptr<table::HandFlow> handFlow_;
    std::unique_ptr<table::TableSession> tableSession_;
    table::TableEventFanout tableEvents_;
    std::unique_ptr<RoomsLobby> rooms_;
    std::unique_ptr<Tournaments> tournaments_;
    std::unique_ptr<People> people_;
    std::unique_ptr<Profile> profile_;
    std::unique_ptr<TrophyRoom> trophies_;
    std::unique_ptr<WheelScreen> wheel_;
    std::unique_ptr<Tutorial> tutorial_;
    std::unique_ptr<services::AccountWindows> account_;
    std::unique_ptr<services::CallQueue> callQueue_;
    std::unique_ptr<services::PeopleLists> peopleLists_;
    std::shared_ptr<services::SocialLogin> social_;
    std::unique_ptr<MainMenu> menu_;
    std::unique_ptr<platform::Gateway> gateway_;
    std::unique_ptr<services::SceneStartupPort> startupPort_;
    std::shared_ptr<services::StartupFlow> startup_;
    platform::Runtime::PollerId poller_ = 0;
};

std::unique_ptr<Client> buildClient(const ClientPlatform& platform);

}  // namespace lobby
