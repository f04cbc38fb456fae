// Loading the local store `tolvarinec2` into the scene at start: each key with its default
// and its check, the password moved from a plain entry into the protected credential
// storage, and the stored start-up reply and call queue cleaned of what they must not hold.
#pragma once

#include <string>

#include "platform/Value.h"

namespace app {

class Scene;

namespace scene_store {

// The first frame script's load step: reads every key into the scene, writes the defaults
// of missing keys and flushes once.
void load(Scene& scene);

// The start-up reply record without the password (`parola`) and the device key (`authKey`).
platform::Value withoutSecrets(const platform::Value& record);
// A launch parameter as a whole hour 0 to 23; anything else is 0.
int wholeHour(const std::string& text);
// The only call the client puts into the persistent queue, the wheel prize claim, and the
// handler of its reply: the one record a stored queue may hold.
inline constexpr const char* kQueuedFunct = "UsersService.consumaBonus";
inline constexpr const char* kQueuedHandler = "completeHandlerConsumaBonus";
// Whether a stored service-call record names a handler the client itself queues.
bool isKnownServiceCall(const platform::Value& record);
// "month/day h:m:s" in local time, without leading zeros.
std::string diagnosticsTimeStamp(double epochMs);

}  // namespace scene_store
}  // namespace app
