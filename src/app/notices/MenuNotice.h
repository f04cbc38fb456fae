// The main menu's own notice `noticeWin` (a rateWindow drawn into the menu) in its four uses:
// the rate prompt, the return-to-table prompt, the bonus offer and the notice that no
// rewarded advert is available. As made, button 1 runs the rate-or-return action and button
// 2 the later-or-stay action; the bonus offer and the advert notice replace them.
#pragma once

#include <string>

#include "app/RootState.h"
#include "app/notices/RateWindow.h"

namespace app {

enum class MenuNoticeUse { RatePrompt, ReturnToTable, BonusOffer, RewardUnavailable };

inline constexpr double kRatePostpone = 50;
inline constexpr double kRatedForGood = 1000000;

// The store page of the application: market://details?id=<PLAY_APP_ID>&reviewId=0 on
// Android, the App Store prefix and the numeric id elsewhere.
std::string storePageAddress(const StoreLinks& links, bool android);

// A rateWindow made as the menu's notice: the default actions on its buttons (button 1
// rate-or-return, button 2 later-or-stay), its close button hidden.
RateWindowPtr makeMenuNotice(WindowKit& kit);
// Texts and buttons of one use; the notice is made visible. The bonus offer is
// `initBonusInfo`, the advert notice `cancelReward` (also by name on the notice).
void showMenuNotice(RateWindow& notice, MenuNoticeUse use);

// The rate prompt shows when the hands played reach the threshold, the notice is not shown
// and today's points exceed 5000.
bool ratePromptDue(double jocuriJucate, double jocuriRateNr, bool noticeShown, double pointsToday);

}  // namespace app
