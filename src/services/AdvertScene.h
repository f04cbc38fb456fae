// The scene's side of the adverts: the advert moment `adTime` and its 15 s window
// (`adTimeAllowed`), the interstitial trigger `goLead`, and the reward of a rewarded
// advert (`resetBonusTime`: the bonus wheel opens, once).
#pragma once

#include <functional>

#include "platform/Clock.h"
#include "services/Lead.h"

namespace services {

inline constexpr double kAdWindowSec = 15;

// With `mark` true: stores the current whole second in `adTime` and returns false.
// Otherwise: true exactly when the current second minus `adTime` is less than 15.
bool adTimeAllowed(double& adTime, const platform::Clock& clock, bool mark = false);

// Nothing while the chip shop is on the scene or interstitials are off; else `lll.gogo()`.
void goLead(bool shopOnScene, bool arataLead, Lead& lll);

// Hides the loading overlay and opens the bonus wheel unless it is open already.
struct BonusWheel {
    std::function<void()> hideLoading;
    std::function<bool()> wheelOpen;
    std::function<void()> addRoata;
};
void resetBonusTime(const BonusWheel& wheel);

}  // namespace services
