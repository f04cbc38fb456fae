// The application's side of the runtime hook: builds the device services, the local store
// and the credential storage once, then the root with its scene, and puts it on the stage.
#include "platform/RootBuilder.h"

#include <memory>

#include "app/AppRoot.h"
#include "app/RootExtension.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "platform/device/DesktopDeviceServices.h"
#include "platform/standins/Vibrator.h"
#include "platform/store/SqliteLocalStore.h"

namespace platform {

void buildRoot(Runtime& runtime, const Settings& settings) {
    // They outlive the runtime, whose stage holds the root that refers to them.
    static std::unique_ptr<DeviceServices> device;
    static std::unique_ptr<Vibrator> vibrator;
    static std::unique_ptr<LocalStore> store;
    static std::unique_ptr<CredentialStore> credentials;
    if (!device) {
        ScreenSize screen{runtime.stage().stageWidth(), runtime.stage().stageHeight()};
        device = std::make_unique<DesktopDeviceServices>(screen, settings, runtime.clock());
        vibrator = std::make_unique<DesktopVibrator>();
        store = std::make_unique<SqliteLocalStore>();
        credentials = makeCredentialStore();
    }
    DeviceServices* dev = device.get();
    runtime.addPoller([dev] { dev->poll(); });

    app::AppEnvironment env{runtime.timers(), runtime.clock(), settings, *device, *vibrator, *store, *credentials, {}};
    app::AppHooks hooks;
    for (auto& ext : app::rootExtensions())
        if (ext.beforeCreate) ext.beforeCreate(hooks, env, runtime);
    auto root = app::AppRoot::create(env, std::move(hooks));
    runtime.stage().addChild(root);
    root->start();
    for (auto& ext : app::rootExtensions())
        if (ext.afterStart) ext.afterStart(root);
}

}  // namespace platform

namespace app {

std::vector<RootExtension>& rootExtensions() {
    static std::vector<RootExtension> extensions;
    return extensions;
}

}  // namespace app
