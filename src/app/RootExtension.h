// Extension point of the root builder: the layers above the app frame (services, table,
// lobby) add their hooks before the root is made and finish their set-up once it has
// started. The composition root (main) registers them before it builds the root.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/AppEnvironment.h"
#include "app/AppHooks.h"

namespace platform {
class Runtime;
}

namespace app {

class AppRoot;
class SceneServices;

struct RootExtension {
    // Adds hooks (and pollers) before the root is made.
    std::function<void(AppHooks&, const AppEnvironment&, platform::Runtime&)> beforeCreate;
    // Runs after the root's start-up (the scene's store is open by then), with the scene's
    // services (window animation, loading overlay, clean-up).
    std::function<void(const std::shared_ptr<AppRoot>&, const std::shared_ptr<SceneServices>&)> afterStart;
};

// The registered extensions, in registration order.
std::vector<RootExtension>& rootExtensions();

}  // namespace app
