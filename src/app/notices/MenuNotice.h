// The main menu's own notice `noticeWin` (a rateWindow drawn into the menu) in its four uses:
// the rate prompt, the return-to-table prompt, the bonus offer and the notice that no
// rewarded advert is available. As made, button 1 runs the rate-or-return action and button
// 2 the later-or-stay action; the bonus offer and the advert notice replace them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/notices/RateWindow.h"

namespace app {

struct MenuNoticeHost {
    std::function<std::string(int index)> lang;  // `langs`
    // The store links of the root configuration and the device kind.
    std::function<StoreLinkParts()> storeLinks;
    bool android = false;
    // Marks the last hand as ended (`lastGameEndedFunc`).
    std::function<void()> lastGameEndedFunc;
    // `cnr` = lastGameCnr, NEXT_STEP "lamasa", gotoTable(lastGameTable, "", true).
    std::function<void()> returnToLastTable;
    // `jocuriRateNr` += step, stored under "jocuriRateNr" and flushed.
    std::function<void(double step)> addToRateThreshold;
    std::function<void(const std::string& url)> openLink;
    // Starts a rewarded advert.
    std::function<void()> startReward;
};

enum class MenuNoticeUse { RatePrompt, ReturnToTable, BonusOffer, RewardUnavailable };

inline constexpr double kRatePostpone = 50;
inline constexpr double kRatedForGood = 1000000;

// The store page of the application: market://details?id=<PLAY_APP_ID>&reviewId=0 on
// Android, the App Store prefix and the numeric id elsewhere.
std::string storePageAddress(const StoreLinkParts& links, bool android);

// Puts the default actions on a fresh menu notice (button 1 rate-or-return, button 2
// later-or-stay), hides its close button and keeps the host in the notice.
void initMenuNotice(RateWindow& notice, std::shared_ptr<MenuNoticeHost> host);
// Texts and buttons of one use; the notice is made visible. The bonus offer is
// `initBonusInfo`, the advert notice `cancelReward` (also by name on the notice).
void showMenuNotice(RateWindow& notice, MenuNoticeUse use);

// The rate prompt shows when the hands played reach the threshold, the notice is not shown
// and today's points exceed 5000.
bool ratePromptDue(double jocuriJucate, double jocuriRateNr, bool noticeShown, double pointsToday);

}  // namespace app
