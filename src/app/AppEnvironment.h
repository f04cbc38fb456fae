// What the app frame is given by whoever starts it: the runtime's timers and clock, the
// settings, the device services and the sound players it needs. Tests hand in fakes and a
// manual clock.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/Timers.h"
#include "platform/device/DeviceServices.h"
#include "platform/media/SoundPlayer.h"
#include "platform/media/SpritePlayer.h"
#include "platform/standins/Vibrator.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/LocalStore.h"

namespace app {

// The players of the sound effects; either may be absent (no sound on that path).
struct SoundPlayers {
    platform::SpritePlayer* sprite = nullptr;  // the sprite path only
    platform::SoundPlayer* files = nullptr;    // the file path
    std::string assetDir;                      // where the shipped "asset/..." files lie
};

struct AppEnvironment {
    platform::TimerQueue& timers;
    const platform::Clock& clock;
    const platform::Settings& settings;
    platform::DeviceServices& device;
    platform::Vibrator& vibrator;
    platform::LocalStore& store;
    platform::CredentialStore& credentials;
    SoundPlayers sounds;
    // The launch parameters (oradestart, oradeinchidere), as text.
    std::map<std::string, std::string> launchParameters;
};

// The device maker text names an Android device (store links, the text-input mirror).
inline bool isAndroid(std::string_view deviceMaker) { return deviceMaker.find("Android") != std::string_view::npos; }

}  // namespace app
