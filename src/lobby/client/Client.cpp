#include "lobby/client/Client.h"

#include "app/AppRoot.h"
#include "app/Scene.h"
#include "lobby/main_menu/MainMenu.h"
#include "lobby/people/People.h"
#include "lobby/profile/Profile.h"
#include "lobby/rooms/LobbyConnection.h"
#include "lobby/rooms/RoomsLobby.h"
#include "lobby/tournaments/Tournaments.h"
#include "lobby/trophies/TrophyRoom.h"
#include "lobby/tutorial/Tutorial.h"
#include "lobby/wheel/BonusWheel.h"
#include "platform/rtmp/RtmpUrl.h"
#include "services/OnlineServices.h"
#include "services/account/AccountWindows.h"
#include "services/startup/SceneStartupPort.h"
#include "services/startup/StartupFlow.h"
#include "table/connection/TableConnection.h"
#include "table/screen/TableScreen.h"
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
    env.http = &p.http;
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
    platform_.device.poll();
    if (auto* files = platform_.sounds.files) files->poll();
    online_->poll();
    for (auto* c : {static_cast<app::RtmpConnection*>(lobbyConnection_.get()),
                    static_cast<app::RtmpConnection*>(tableConnection_.get()),
                    static_cast<app::RtmpConnection*>(tournamentConnection_.get())})
        c->poll();
    if (platform_.device.exitRequested()) platform_.runtime.quit();
}

std::unique_ptr<Client> buildClient(const ClientPlatform& p) {
    auto c = std::make_unique<Client>(p);

    // The app frame: the root and its scene, with the window kit every window is built with.
    c->root_ = app::AppRoot::create(appEnvironment(p));
    app::Scene& scene = *c->root_->scena();
    app::WindowKit& kit = scene.kit();

    // The online services give the root its advert and push objects before its start-up.
    c->online_ = std::make_unique<services::OnlineServices>(
        services::OnlineServices::Platform{p.ads, p.billing, p.push, p.http, p.credentials, p.runtime.clock(), p.settings},
        *c->root_);

    // The root's start-up and the scene's first frame script (its local store opens here).
    p.runtime.stage().addChild(c->root_);
    c->root_->start();

    // The three RTMP connections, one object each for the whole run.
    const auto rtmp = rtmpEnvironment(p);
    c->lobbyConnection_ = std::make_shared<LobbyConnection>(rtmp, p.runtime.timers());
    c->tableConnection_ = std::make_shared<table::TableConnection>(rtmp, p.runtime.timers(), scene);
    c->tournamentConnection_ = std::make_shared<table::TournamentConnection>(rtmp, p.runtime.timers());
    scene.connections.nc = c->lobbyConnection_;
    scene.connections.mnc = c->tableConnection_;
    scene.connections.tournc = c->tournamentConnection_;

    // The screens: each one's windows, rules and back rows register with the scene's table.
    c->tableScreen_ = std::make_unique<table::TableScreen>(kit, *c->tableConnection_);
    c->rooms_ = std::make_unique<RoomsLobby>(kit);
    c->tournaments_ = std::make_unique<Tournaments>(kit);
    c->people_ = std::make_unique<People>(kit, *c->tableScreen_);
    c->profile_ = std::make_unique<Profile>(kit);
    c->trophies_ = std::make_unique<TrophyRoom>(kit);
    c->wheel_ = std::make_unique<BonusWheel>(kit);
    c->tutorial_ = std::make_unique<Tutorial>(kit);
    c->account_ = std::make_unique<services::AccountWindows>(kit);
    c->menu_ = std::make_unique<MainMenu>(
        kit, MainMenuScreens{*c->rooms_, *c->profile_, *c->tournaments_, *c->people_, c->online_->shop(),
                             *c->account_, *c->tutorial_, *c->trophies_, *c->wheel_});
    c->online_->link(*c->menu_, *c->wheel_);

    // The start-up exchange over the scene's state and the root's start action.
    c->gateway_ = std::make_unique<platform::Gateway>(p.http, p.settings);
    c->startupPort_ = std::make_unique<services::SceneStartupPort>(scene);
    c->startup_ = std::make_shared<services::StartupFlow>(
        scene, c->root_->startState, c->root_->config(),
        services::StartupPorts{*c->startupPort_, *c->menu_, *c->profile_, *c->account_, *c->online_},
        services::StartupPlatform{p.runtime.clock(), *c->gateway_, scene.shO, p.credentials, kit.android()});
    c->startupPort_->setFlow(c->startup_);

    // The links the app frame calls upward.
    scene.links().install(static_cast<app::StartupLink&>(*c->startup_));
    scene.links().install(static_cast<app::TableLink&>(*c->tableScreen_));

    Client* client = c.get();
    c->poller_ = p.runtime.addPoller([client] { client->poll(); });
    return c;
}

}  // namespace lobby
