// The start-up exchange wired into the app frame: the root's start action and the scene's
// named methods (mobilInit, getDATA, onIOError, logStatus) run the services' StartupFlow, the
// start-up reply builds and refreshes the lobby's main menu, and the HTTPS client that the
// gateway requests use is polled from the frame loop. The flow works on the scene's state.
#pragma once

#include <memory>
#include <string>

#include "app/AppHooks.h"
#include "app/RootExtension.h"
#include "lobby/main_menu/MainMenu.h"
#include "platform/net/Gateway.h"
#include "platform/net/HttpClient.h"
#include "services/startup/StartupFlow.h"

namespace app {
class AppRoot;
class Scene;
class SceneServices;
}  // namespace app

namespace lobby {

class ClientStartup : public std::enable_shared_from_this<ClientStartup> {
public:
    // `http` may be null: a verified CurlHttpClient from the settings is made and polled.
    static std::shared_ptr<ClientStartup> create(std::shared_ptr<platform::HttpClient> http = nullptr);

    // Hooks for AppRoot::create.
    void install(app::AppHooks& hooks, const app::AppEnvironment& env);
    // After the root's start-up: builds the flow over the scene's store. With the scene's
    // services the menu drops in; without them it just appears.
    void attach(const std::shared_ptr<app::AppRoot>& root, std::shared_ptr<app::SceneServices> services = nullptr);
    // A root extension that does both (and polls the HTTP client from the runtime).
    app::RootExtension extension();

    services::StartupFlow* flow() { return flow_.get(); }
    MainMenu* menu() { return menu_.get(); }
    platform::HttpClient& http() { return *http_; }

    // Push tags, billing and the interstitial request go here; without it (the default) only
    // the diagnostics log restarts, on the scene.
    void setOnline(services::OnlineHooks* online) { onlineOverride_ = online; }

private:
    class ScenePorts;
    std::shared_ptr<app::AppRoot> root() const { return root_.lock(); }
    app::Scene* scene() const;

    std::shared_ptr<platform::HttpClient> http_;
    std::unique_ptr<platform::Gateway> gateway_;
    std::unique_ptr<ScenePorts> ports_;
    std::unique_ptr<MainMenu> menu_;
    class SceneWindows;
    std::unique_ptr<SceneWindows> windows_;
    class SceneOnline;
    std::unique_ptr<SceneOnline> online_;
    services::OnlineHooks* onlineOverride_ = nullptr;
    // The hooks in use: the override, else the scene's.
    class OnlineRelay;
    std::unique_ptr<OnlineRelay> onlineRelay_;
    std::shared_ptr<services::StartupFlow> flow_;
    std::weak_ptr<app::AppRoot> root_;
    // Weak: the services belong to the scene's hooks and end with the runtime.
    std::weak_ptr<app::SceneServices> services_;
};

// Registers the start-up with the root builder; main calls it once before building the root.
// `online`: the online services the start-up calls (none: the scene's stand-in).
void registerClientStartup(services::OnlineHooks* online = nullptr);

}  // namespace lobby
