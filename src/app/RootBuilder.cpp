// The application's side of the runtime hook: builds the device services, the local store,
// the credential storage and the sound output once, then the root with its scene and the
// scene's services, and puts it on the stage.
#include "platform/RootBuilder.h"

#include <memory>

#include "app/AppRoot.h"
#include "app/NavigationHooks.h"
#include "app/RootExtension.h"
#include "app/SceneServices.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "platform/device/DesktopDeviceServices.h"
#include "platform/media/DesktopSoundPlayer.h"
#include "platform/media/AudioOutput.h"
#include "platform/standins/Vibrator.h"
#include "platform/store/SqliteLocalStore.h"

namespace platform {

void buildRoot(Runtime& runtime, const Settings& settings) {
    // They outlive the runtime, whose stage holds the root that refers to them.
    static std::unique_ptr<DeviceServices> device;
    static std::unique_ptr<Vibrator> vibrator;
    static std::unique_ptr<LocalStore> store;
    static std::unique_ptr<CredentialStore> credentials;
    static std::unique_ptr<AudioOutput> audio;
    static std::unique_ptr<SoundPlayer> sounds;
    if (!device) {
        ScreenSize screen{runtime.stage().stageWidth(), runtime.stage().stageHeight()};
        device = std::make_unique<DesktopDeviceServices>(screen, settings, runtime.clock());
        vibrator = std::make_unique<DesktopVibrator>();
        store = std::make_unique<SqliteLocalStore>();
        credentials = makeCredentialStore();
        // Headless runs stay off the sound device; a device that does not open plays muted.
        if (runtime.headless()) audio = std::make_unique<MutedAudioOutput>();
        else audio = openAudioOutput();
        sounds = std::make_unique<DesktopSoundPlayer>(*audio);
    }
    DeviceServices* dev = device.get();
    SoundPlayer* player = sounds.get();
    AudioOutput* out = audio.get();
    runtime.addPoller([dev, player, out, &runtime] {
        dev->poll();
        player->poll();
        out->poll();
        // The exit rule of the five-minute limit asks the device; the frame loop ends.
        if (dev->exitRequested()) runtime.quit();
    });

    app::AppEnvironment env{runtime.timers(), runtime.clock(), settings, *device, *vibrator, *store, *credentials, {}};
    app::AppHooks hooks;
    app::installNavigationHooks(hooks);
    // The desktop reports its own maker, so the sounds take the file path (no sprite player).
    auto services =
        app::SceneServices::install(hooks, {.sprite = nullptr, .files = player, .assetDir = settings.getPath("assetDir")});
    app::useSceneServices(hooks, *services);
    for (auto& ext : app::rootExtensions())
        if (ext.beforeCreate) ext.beforeCreate(hooks, env, runtime);
    auto root = app::AppRoot::create(env, std::move(hooks));
    runtime.stage().addChild(root);
    root->start();
    for (auto& ext : app::rootExtensions())
        if (ext.afterStart) ext.afterStart(root, services);
}

}  // namespace platform

namespace app {

std::vector<RootExtension>& rootExtensions() {
    static std::vector<RootExtension> extensions;
    return extensions;
}

}  // namespace app
