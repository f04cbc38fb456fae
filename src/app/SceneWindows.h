// The scene's window table and the fields of the windows the app frame itself opens: the
// loading overlay, the information message, the tournament notice, the prize notice, the
// text-input mirror and the sound settings popup. The windows of the other parts (the main
// menu, the shop, the table, the lobby's screens) have their fields with their owners, and
// register them in the same table.
#pragma once

#include "app/notices/Notice2Window.h"
#include "app/notices/RateWindow.h"
#include "app/notices/WinNotice.h"
#include "app/settings/SetariWindow.h"
#include "app/textinput/TextDisplay.h"
#include "app/windows/LoadingWindow.h"
#include "app/windows/WindowTable.h"

namespace app {

struct SceneWindows {
    explicit SceneWindows(const platform::DisplayObjectContainer& scene) : table(scene) {}

    WindowTable table;
    WindowSlot<LoadingWindow> loading{table, LoadingWindow::kRules};
    WindowSlot<RateWindow> informationWin{table, RateWindow::kRules};
    WindowSlot<Notice2Window> notice2{table, Notice2Window::kRules};
    WindowSlot<WinNotice> wn{table, WinNotice::kRules};
    WindowSlot<TextDisplay> textd{table, TextDisplay::kRules};
    WindowSlot<SetariWindow> settings{table, SetariWindow::kRules};
};

}  // namespace app
