/*
 * Stateless helpers for advert timing, the interstitial trigger and the wheel reward; the caller
 * owns the advert time, and an unset wheel callback is skipped.
 */
#include "services/AdvertScene.h"

#include <cmath>

namespace services {

bool adTimeAllowed(double& adTime, const platform::Clock& clock, bool mark) {
    // With adTime 86, 100900 ms gives 100 and true; 101000 ms gives 101 - 86 = 15 and false.
    const double now = std::floor(clock.epochMs() / 1000);
    if (mark) {
        adTime = now;
        return false;
    }
    return now - adTime < kAdWindowSec;
}

void goLead(bool shopOnScene, bool arataLead, Lead& lll) {
    if (shopOnScene || !arataLead) return;
    lll.gogo();
}

void resetBonusTime(const BonusWheel& wheel) {
    if (wheel.hideLoading) wheel.hideLoading();
    if (wheel.wheelOpen && wheel.wheelOpen()) return;
    if (wheel.addRoata) wheel.addRoata();
}

}  // namespace services
