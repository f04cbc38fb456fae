// The poker client: reads the switches and the settings, builds the runtime and the desktop's
// platform services, builds the client on them and runs the frame loop.
//   --headless          no window (and no video driver needed)
//   --frames N          run N frames, then exit
//   --screenshot FILE   write the last frame as PNG on exit
//   --screen WxH        the screen (stage) size in pixels
//   --settings FILE     the settings file (default: settings/local.ini of the source tree)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "lobby/client/Client.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "platform/device/DesktopDeviceServices.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/DesktopSoundPlayer.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/pictures/Gallery.h"
#include "platform/render/Window.h"
#include "platform/standins/LocalAdMediation.h"
#include "platform/standins/LocalPushProvider.h"
#include "platform/standins/SandboxBilling.h"
#include "platform/standins/Vibrator.h"
#include "platform/store/SqliteLocalStore.h"

namespace {

struct Switches {
    bool headless = false;
    long long frames = -1;
    std::string screenshot;
    int width = 0;
    int height = 0;
    std::string settings;
};

bool parseSize(const std::string& s, int& w, int& h) {
    auto x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    char* end = nullptr;
    long a = std::strtol(s.c_str(), &end, 10);
    if (end != s.c_str() + x) return false;
    long b = std::strtol(s.c_str() + x + 1, &end, 10);
    if (*end != '\0' || a < 1 || b < 1 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

std::optional<Switches> parseSwitches(int argc, char** argv) {
    Switches s;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--headless") {
            s.headless = true;
        } else if (a == "--frames") {
            const char* v = value();
            char* end = nullptr;
            if (!v || (s.frames = std::strtoll(v, &end, 10), *end != '\0') || s.frames < 0) return std::nullopt;
        } else if (a == "--screenshot") {
            const char* v = value();
            if (!v) return std::nullopt;
            s.screenshot = v;
        } else if (a == "--screen") {
            const char* v = value();
            if (!v || !parseSize(v, s.width, s.height)) return std::nullopt;
        } else if (a == "--settings") {
            const char* v = value();
            if (!v) return std::nullopt;
            s.settings = v;
        } else {
            return std::nullopt;
        }
    }
    return s;
}

// settings/local.ini of the source tree the program was built in (found upwards from the
// executable), else of the current folder.
std::string defaultSettingsPath() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto dir = exe.parent_path();
        for (int up = 0; up < 5 && !dir.empty(); ++up, dir = dir.parent_path()) {
            auto candidate = dir / "settings" / "local.ini";
            if (std::filesystem::exists(candidate, ec)) return candidate.string();
            if (dir == dir.root_path()) break;
        }
    }
    return "settings/local.ini";
}

// The RTMP tunnel's client: plain http:// addresses (the game server's port 80) are its job.
platform::CurlHttpClient::Options tunnelOptions(const platform::Settings& settings) {
    auto options = platform::CurlHttpClient::optionsFrom(settings);
    options.allowPlainHttp = true;
    return options;
}

// The desktop's stand-ins for the phone's services, made once for the run.
struct DesktopPlatform {
    DesktopPlatform(platform::Runtime& runtime, const platform::Settings& settings)
        : device({runtime.stage().stageWidth(), runtime.stage().stageHeight()}, settings, runtime.clock()),
          credentials(platform::makeCredentialStore()),
          // Headless runs stay off the sound device; a device that does not open plays muted.
          audio(runtime.headless() ? std::make_unique<platform::MutedAudioOutput>() : platform::openAudioOutput()),
          sounds(*audio),
          http(platform::CurlHttpClient::optionsFrom(settings)),
          tunnel(tunnelOptions(settings)),
          ads(settings),
          billing(settings, runtime.clock()),
          gallery(settings) {}

    lobby::ClientPlatform client(platform::Runtime& runtime, const platform::Settings& settings) {
        // The desktop reports its own maker, so the sounds take the file path (no sprite player).
        return {runtime, settings, device, vibrator, store, *credentials, http, tunnel, ads, billing, push, gallery,
                app::SoundPlayers{nullptr, &sounds, settings.getPath("assetDir")}, {}};
    }

    platform::DesktopDeviceServices device;
    platform::DesktopVibrator vibrator;
    platform::SqliteLocalStore store;
    std::unique_ptr<platform::CredentialStore> credentials;
    std::unique_ptr<platform::AudioOutput> audio;
    platform::DesktopSoundPlayer sounds;
    platform::CurlHttpClient http;
    platform::CurlHttpClient tunnel;
    platform::LocalAdMediation ads;
    platform::SandboxBilling billing;
    platform::LocalPushProvider push{platform::LocalPushProvider::defaultStateFile()};
    platform::FolderGallery gallery;
};

}  // namespace

int main(int argc, char** argv) {
    auto switches = parseSwitches(argc, argv);
    if (!switches) {
        std::fprintf(stderr, "usage: %s [--headless] [--frames N] [--screenshot FILE] [--screen WxH] [--settings FILE]\n", argv[0]);
        return 2;
    }
    std::string settingsPath = switches->settings.empty() ? defaultSettingsPath() : switches->settings;
    std::string error;
    auto loaded = platform::Settings::loadFile(settingsPath, &error);
    if (!loaded) platform::log::error("main", "settings " + settingsPath + ": " + error);
    platform::Settings settings = loaded ? std::move(*loaded) : platform::Settings{};

    // The screen: the switch, else the window size of the settings, else the display's.
    int width = switches->width, height = switches->height;
    if (width == 0) {
        width = static_cast<int>(settings.getInt("width", 0));
        height = static_cast<int>(settings.getInt("height", 0));
    }
    if (width <= 0 || height <= 0) {
        // Headless runs never touch the video system.
        if (switches->headless || !platform::Window::displaySize(width, height)) {
            width = 1088;
            height = 640;
        }
    }

    platform::SystemClock clock;
    platform::Runtime::Options options;
    options.headless = switches->headless;
    options.width = width;
    options.height = height;
    platform::Runtime runtime(options, clock);
    if (!runtime.openWindow(&error)) {
        platform::log::error("main", "no window: " + error + " (try --headless)");
        return 1;
    }
    DesktopPlatform desktop(runtime, settings);
    runtime.addPoller([&desktop] { desktop.audio->poll(); });
    auto client = lobby::buildClient(desktop.client(runtime, settings));
    runtime.run(switches->frames);
    if (!switches->screenshot.empty() && !runtime.saveScreenshot(switches->screenshot, &error)) {
        platform::log::error("main", "screenshot " + switches->screenshot + ": " + error);
        return 1;
    }
    return 0;
}
