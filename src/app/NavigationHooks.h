// The scene's back navigation, notices, prize notice, text-input mirror and sound settings
// popup, installed into the root's and the scene's hooks: the click of `uexit` (queued
// `uExitFrame`), `goExit`, the corner layout `reArrangeItems`, the click of `but_sound`
// (`settingsFunc`, with the debug switches of the debug accounts), the mouse-up registry,
// and the scene methods `addInformationWin`, `createTextDisplay` and `fpsCounter`.
// Openers in other parts use the functions below.
#pragma once

#include <memory>
#include <string>

#include "app/AppHooks.h"
#include "app/notices/Notice2Window.h"
#include "app/notices/RateWindow.h"
#include "app/notices/WinNotice.h"
#include "platform/Value.h"

namespace app {

class Scene;

void installNavigationHooks(AppHooks& hooks);
// The drop-in and slide-out of the scene's services for the windows opened here. The
// services must live as long as the hooks (their install() makes the hooks hold them).
class SceneServices;
void useSceneServices(AppHooks& hooks, SceneServices& services);

// The back action and the way back to the main menu.
void uExitFrame(Scene& scene);
void goExit(Scene& scene);

// Information messages (the eight parts of informationMessage).
RateWindowPtr addInformationWin(Scene& scene, const informationMessage& message);
// A notice window for the main menu or the rules of a lobby table, made with the scene's services.
RateWindowPtr makeRateWindow(Scene& scene);
Notice2WindowPtr makeNotice2(Scene& scene);
// Replaces the scene's tournament notice `notice2` and raises `uexit` above it.
Notice2WindowPtr showTournamentNotice(Scene& scene, const platform::Value& startHour, const platform::Value& endHour);
// The text-input mirror `textd`, for the key handler: opened on a key press (Android only),
// closed at once by the Back key.
void createTextDisplay(Scene& scene);
bool textDisplayShown(Scene& scene);
void closeTextDisplayNow(Scene& scene);
// The prize notice `wn`.
WinNoticePtr showPrizeNotice(Scene& scene, double amount, const std::string& text);

}  // namespace app
