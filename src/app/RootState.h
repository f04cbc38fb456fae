// The state of the root `appRoot`, grouped by concern under the names the rest of the client
// knows: screen fitting, the start action of the start-up exchange, billing and the store
// links. The root owns one of each; the start-up flow and the windows take the group they
// need by reference.
#pragma once

#include <array>
#include <string>

#include "platform/Timers.h"
#include "platform/Value.h"

namespace app {

// What the windows need of screen fitting: once it has ended for good, the margins between
// the fitted scene and the screen edges, in scene units.
struct ScreenOffsets {
    bool nuMaiFacResize = false;  // fitting has ended for good
    double offSetX = 0;
    double offSetY = 0;
};

struct ScreenFitting {
    double RealWidth = 0, RealHeight = 0;
    double resolutionX = 0, resolutionY = 0;
    double scenaw = 0, scenah = 0, scenax = 0, scenay = 0;
    double backUIx = 0, backUIy = 0;
    double offSetX = 0, offSetY = 0;
    double currentX = 0, currentY = 0, currentWidth = 960, currentHeight = 640;
    bool nuMaiFacResize = false;

    ScreenOffsets offsets() const { return {nuMaiFacResize, offSetX, offSetY}; }
};

struct StartActionState {
    platform::TimerQueue::Id startAction = 0;
    int startRetrys = 0;
    bool STARTED = false;
    bool gotLogin = false;
    std::string playId = "-1", playName = "-1";
    bool iHaveUniqueId = false;
    std::string UniqueId;  // held in memory only
};

struct BillingState {
    std::array<std::string, 6> pachet;
    std::array<std::string, 6> productPrice;
    std::string storePublicKey;
    bool storeInitialized = false;
    platform::Value myPurchases = platform::Value::array();
};

struct StoreLinks {
    std::string PLAY_APP_ID, PLAY_STORE_BASE_URI, PLAY_REVIEW, APPLE_APP_ID, APP_STORE_BASE_URI;
};

}  // namespace app
