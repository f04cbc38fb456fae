#include "lobby/client/Client.h"

#include "app/AppRoot.h"
#include "app/Scene.h"
#include "lobby/client/TableLobbyPort.h"
#include "lobby/main_menu/MainMenu.h"
#include "lobby/people/People.h"
#include "lobby/profile/Profile.h"
#include "lobby/rooms/LobbyConnection.h"
#include "lobby/rooms/RoomsLobby.h"
#include "lobby/tournaments/Tournaments.h"
#include "lobby/trophies/TrophyRoom.h"
#include "lobby/tutorial/Tutorial.h"
#include "lobby/wheel/WheelScreen.h"
#include "platform/amf/RemotingClient.h"
#include "platform/rtmp/RtmpUrl.h"
#include "platform/standins/HttpWebView.h"
#include "services/OnlineServices.h"
#include "services/SocialLogin.h"
#include "services/account/AccountWindows.h"
#include "services/remoting/CallQueue.h"
#include "services/remoting/PeopleLists.h"
#include "services/startup/SceneStartupPort.h"
#include "services/startup/StartupFlow.h"
#include "table/connection/TableConnection.h"
#include "table/hand/HandFlow.h"
#include "table/screen/TableScreen.h"
#include "table/screen/TableWindows.h"
#include "table/session/TableSession.h"
#include "table/tournament/TournamentConnection.h"

namespace lobby {

namespace {

app::AppEnvironment appEnvironment(const ClientPlatform& p) {
    return {p.runtime.timers(), p.runtime.clock(), p.settings, p.device, p.vibrator,
            p.store,            p.credentials,     p.sounds,   p.launchParameters};
}

platform::RtmpEnvironment rtmpEnvironment(const ClientPlatform& p) {
    platform::RtmpEnvironment env;
    env.clock = &p.runtime.clock();
    env.http = &p.tunnel;
    env.ports = platform::RtmpPortMap::fromSettings(p.settings);
    return env;
}

}  // namespace

Client::Client(const ClientPlatform& platform) : platform_(platform) {}

Client::~Client() {
    if (poller_) platform_.runtime.removePoller(poller_);
    if (root_) root_->removeFromParent();
}

app::Scene& Client::scene() { return *root_->scena(); }

// Once a frame, before the timers: network I/O, the device and sound services, the online
// services' events; the device's exit request ends the frame loop.
void Client::poll() {
    platform_.http.poll();
    platform_.tunnel.poll();
    platform_.device.poll();
    if (auto* files = platform_.sounds.files) files->poll();
    pictures_->poll();
    platform_.gallery.poll();
    online_->poll();
    for (auto* c : {static_cast<app::RtmpConnection*>(lobbyConnection_.get()),
                    static_cast<app::RtmpConnection*>(tableConnection_.get()),
                    static_cast<app::RtmpConnection*>(tournamentConnection_.get())})
        c->poll();
    if (platform_.device.exitRequested()) platform_.runtime.quit();
}

// The remoting connection and the three RTMP connections, one object each for the whole run.
void Client::makeConnections() {
    scene().connections.rs = std::make_shared<platform::RemotingClient>(platform_.http, root_->config().servicesAddress, "");
    const auto rtmp = rtmpEnvironment(platform_);
    auto& timers = platform_.runtime.timers();
    lobbyConnection_ = std::make_shared<LobbyConnection>(rtmp, timers);
    tableConnection_ = std::make_shared<table::TableConnection>(rtmp, timers, scene());
    tournamentConnection_ = std::make_shared<table::TournamentConnection>(rtmp, timers, scene());
    scene().connections.nc = lobbyConnection_;
    scene().connections.mnc = tableConnection_;
    scene().connections.tournc = tournamentConnection_;
}

// The screens: each one's windows, rules and back rows register with the scene's table.
void Client::makeScreens() {
    app::WindowKit& kit = scene().kit();
    gateway_ = std::make_unique<platform::Gateway>(platform_.http, platform_.settings);
    pictures_ = std::make_unique<platform::HttpPictureLoader>(platform_.http);
    tableScreen_ = std::make_unique<table::TableScreen>(kit, *tableConnection_);
    rooms_ = std::make_unique<RoomsLobby>(kit, *gateway_, *lobbyConnection_);
    tournaments_ = std::make_unique<Tournaments>(
        kit, *gateway_, [tournc = tournamentConnection_.get()] { tournc->getTourCredits(); });
    people_ = std::make_unique<People>(kit, *tableScreen_, People::Ports{*gateway_, *tableConnection_, pictures_.get()});
    account_ = std::make_unique<services::AccountWindows>(kit);
    profile_ = std::make_unique<Profile>(
        kit, Profile::Platform{*gateway_, platform_.http, platform_.gallery, pictures_.get()},
        Profile::Screens{online_->shop(), *account_, *online_});
    account_->install(*profile_);
    trophies_ = std::make_unique<TrophyRoom>(kit);
    wheel_ = std::make_unique<WheelScreen>(kit);
    tutorial_ = std::make_unique<Tutorial>(kit);
    menu_ = std::make_unique<MainMenu>(kit, MainMenuScreens{*rooms_, *profile_, *tournaments_, *people_, online_->shop(),
                                                            *account_, *tutorial_, *trophies_, *wheel_});
    online_->link(*menu_, *wheel_);
}

// The table's connections with what they ask of the windows and of the lobby: the table's
// windows answer them and hear the server's screen callbacks and the seat and jackpot syncs,
// the hand flow hears the hand's callbacks; the rooms window answers through its slot, the
// people screens open the player card.
void Client::makeTable() {
    tableWindows_ = std::make_unique<table::TableWindows>(
        scene().kit(), *tableScreen_, table::TableWindows::Ports{*tableConnection_, *people_, pictures_.get()});
    tableEvents_.add(*tableWindows_);
    people_->useOwnChips([this] { return tableWindows_->betting.credits2; });
    tableLobby_ = std::make_unique<TableLobbyPort>(
        LobbyScreens{*rooms_, *people_, *tournaments_, *profile_, online_->shop(), *menu_});
    // The hand flow hears the callbacks after the windows, and takes the hand view's buttons.
    handFlow_ = std::make_unique<table::HandFlow>(
        scene().kit(), table::HandFlow::Ports{*tableScreen_, *tableWindows_, *tableConnection_, *tournamentConnection_,
                                              *tableLobby_, *gateway_});
    tableEvents_.add(*handFlow_);
    tableConnection_->wire(*tableWindows_, *tableLobby_, tableEvents_, *tournamentConnection_);
    tournamentConnection_->wire(*tableConnection_, *tableWindows_, *tableLobby_);
    tableSession_ = std::make_unique<table::TableSession>(scene(), *tableConnection_);
}

// The start-up exchange over the scene's state and the root's start action.
void Client::makeStartup() {
    const auto& p = platform_;
    app::Scene& s = scene();
    startupPort_ = std::make_unique<services::SceneStartupPort>(s);
    startup_ = std::make_shared<services::StartupFlow>(
        s, root_->startState, root_->config(),
        services::StartupPorts{*startupPort_, *menu_, *profile_, *account_, *online_},
        services::StartupPlatform{p.runtime.clock(), *gateway_, s.shO, p.credentials, s.kit().android()});
    startupPort_->setFlow(startup_);
}

// The remoting calls (the persistent call queue, the people lists) and the social login, each
// linked to the screens that show their answers.
void Client::makeRemoteServices() {
    app::WindowKit& kit = scene().kit();
    callQueue_ = std::make_unique<services::CallQueue>(kit);
    callQueue_->install(*trophies_);
    trophies_->useQueue(*callQueue_);
    wheel_->useQueue(*callQueue_);
    peopleLists_ = std::make_unique<services::PeopleLists>(kit);
    peopleLists_->install(*people_);
    people_->useLists(*peopleLists_);
    platform::HttpClient& http = platform_.http;
    social_ = std::make_shared<services::SocialLogin>(
        scene(), services::SocialLogin::Platform{*gateway_, platform_.settings,
                                                 [&http] { return std::make_unique<platform::HttpWebView>(http); }});
    social_->install(*account_);
    social_->setBackdrop(online_->lll());
    online_->lll()->useSocialLogin(social_);
}

std::unique_ptr<Client> buildClient(const ClientPlatform& p) {
    auto c = std::make_unique<Client>(p);
    // The app frame: the root and its scene, with the window kit every window is built with.
    c->root_ = app::AppRoot::create(appEnvironment(p));
    // The online services give the root its advert and push objects before its start-up.
    c->online_ = std::make_unique<services::OnlineServices>(
        services::OnlineServices::Platform{p.ads, p.billing, p.push, p.http, p.credentials, p.runtime.clock(), p.settings},
        *c->root_);
    // The root's start-up and the scene's first frame script (its local store opens here).
    p.runtime.stage().addChild(c->root_);
    c->root_->start();
    c->makeConnections();
    c->makeScreens();
    c->makeTable();
    c->makeStartup();
    c->makeRemoteServices();
    // The links the app frame calls upward.
    c->scene().links().install(static_cast<app::StartupLink&>(*c->startup_));
    c->scene().links().install(static_cast<app::CallQueueLink&>(*c->callQueue_));
    c->scene().links().install(static_cast<app::TableLink&>(*c->tableSession_));
    Client* client = c.get();
    c->poller_ = p.runtime.addPoller([client] { client->poll(); });
    return c;
}

}  // namespace lobby
