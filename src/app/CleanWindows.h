// Closing every window of the scene at once (`cleanWindows`): the 23 window fields in their
// fixed order, each closed as its kind wants, each only when it is shown (its field is set
// and the window is on the scene's displayed tree). The loading overlay, the sound settings
// popup, the prize notice, the text-input mirror and the lobby's rules notice are left alone.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string_view>

#include "platform/display/DisplayObjectContainer.h"

namespace app {

enum class CloseBy {
    Remove,              // removed from its parent, field cleared
    OwnClose,            // the window's own close, field cleared
    OwnCloseKeepsField,  // the window's own close; the field keeps referring to it
};

struct WindowCloseRule {
    std::string_view field;
    CloseBy how;
};

// The order and the rule of each field.
const std::array<WindowCloseRule, 23>& windowCloseOrder();

// One window field of the scene, bound for closing.
struct WindowEntry {
    std::string_view field;
    CloseBy how = CloseBy::Remove;
    std::function<platform::DisplayObjectPtr()> get;
    std::function<void()> clear;
    // The window's own close, by method name ("kill" unless the window says otherwise).
    std::string_view closeMethod = "kill";
};

// Shown: set, attached to the scene's tree and on the stage.
bool windowShown(const platform::DisplayObjectContainer& scene, const platform::DisplayObjectPtr& window);

// Closes the shown windows of the list in its order; skips the others. A window whose own
// close is missing is removed instead, so nothing stays up.
void cleanWindows(const platform::DisplayObjectContainer& scene, std::span<const WindowEntry> entries);

}  // namespace app
