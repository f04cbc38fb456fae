// What the app frame is given by whoever starts it: the runtime's timers and clock, the
// settings and the device services it needs. Tests hand in fakes and a manual clock.
#pragma once

#include <map>
#include <string>

#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/Timers.h"
#include "platform/device/DeviceServices.h"
#include "platform/standins/Vibrator.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/LocalStore.h"

namespace app {

struct AppEnvironment {
    platform::TimerQueue& timers;
    const platform::Clock& clock;
    const platform::Settings& settings;
    platform::DeviceServices& device;
    platform::Vibrator& vibrator;
    platform::LocalStore& store;
    platform::CredentialStore& credentials;
    // The launch parameters (oradestart, oradeinchidere), as text.
    std::map<std::string, std::string> launchParameters;
};

}  // namespace app
