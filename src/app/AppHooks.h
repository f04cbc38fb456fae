// The places where later parts of the client plug into the root and the scene without
// reworking them: each hook is a function slot that does nothing while empty. Named
// handlers added here answer to deferred calls and timers like the classes' own methods.
// Hooks are given to AppRoot::create before the start-up runs; the root keeps RootHooks
// (AppRoot::hooks()) and the scene its SceneHooks (Scene::hooks()), both changeable later.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Value.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Event.h"

namespace platform {
class RemotingClient;
}

namespace app {

class AppRoot;
class Scene;
class RtmpConnection;

struct RootHooks {
    // One firing of the start action (armed by the start-up every 3000 ms).
    std::function<void(AppRoot&)> startActionF;
    // The push object `pC`, the mouse-up registry `mouseEvent` (its initIt is called by name)
    // and the advert object `lll`; a plain container stands in while empty.
    std::function<platform::DisplayObjectPtr(AppRoot&)> makePushObject;
    std::function<platform::DisplayObjectPtr(AppRoot&)> makeMouseEvent;
    std::function<platform::DisplayObjectPtr(AppRoot&)> makeAdvertObject;
    // Extra named methods of the root.
    std::map<std::string, std::function<void(AppRoot&, const platform::Value&)>> methods;
};

struct SceneHooks {
    // Connections made by the first frame script: the remoting connection `rs`, the room
    // lobby `nc` and the table connection `mnc`, all unconnected.
    std::function<std::shared_ptr<platform::RemotingClient>(Scene&)> makeRemoting;
    std::function<std::shared_ptr<RtmpConnection>(Scene&)> makeLobbyConnection;
    std::function<std::shared_ptr<RtmpConnection>(Scene&)> makeTableConnection;
    // Every event of `rs` (ignored by default).
    std::function<void(Scene&, const platform::Value&)> remotingStatus;
    // The loading overlay; while empty a plain stand-in overlay is shown and removed.
    std::function<void(Scene&)> showLoading;
    std::function<void(Scene&)> hideLoading;
    // Lifecycle and key listeners and the one-second exit check.
    std::function<void(Scene&)> registerLifecycle;
    // Sound playback set-up.
    std::function<void(Scene&)> initu;
    // The tween ring is made here; onFrameActions is one step of every tween.
    std::function<void(Scene&)> makeTweens;
    std::function<void(Scene&)> onFrameActions;
    // The 5000 ms checks.
    std::function<void(Scene&)> checkCallsToPHP;
    std::function<void(Scene&)> checkIfEverythingOKAtFirstStart;
    // Clicks of the back button and of the sound settings button.
    std::function<void(Scene&, platform::Event&)> uexitFunc;
    std::function<void(Scene&, platform::Event&)> settingsFunc;
    // Room-lobby state cleared at start.
    std::function<void(Scene&)> clearRoomLobby;
    // The second frame script: the table callback objects ncObj and tourobj.
    std::function<void(Scene&)> buildTableCallbacks;
    // The scene's layout step at the end of screen fitting (corner buttons).
    std::function<void(Scene&)> reArrangeItems;
    // The window drop-in and slide-out; while empty a window stands at its home at once and
    // a window sent away is removed at once.
    std::function<void(Scene&, const platform::DisplayObjectPtr&)> animateWindow;
    std::function<void(Scene&, const platform::DisplayObjectPtr&)> animateWindowGone;
    // Extra named methods of the scene.
    std::map<std::string, std::function<void(Scene&, const platform::Value&)>> methods;
};

struct AppHooks {
    RootHooks root;
    SceneHooks scene;
};

}  // namespace app
