/*
 * Holds the closing order of the scene's windows as data and runs the closing itself over a list
 * of bound entries. For each entry the window is fetched, checked for being shown, asked to close
 * itself or taken off its parent, and then its field is cleared if its kind allows. cleanWindows
 * follows the order of the list it is given and does not consult windowCloseOrder.
 */
#include "app/CleanWindows.h"

#include "platform/NamedMethods.h"

namespace app {

const std::array<WindowCloseRule, 23>& windowCloseOrder() {
    static const std::array<WindowCloseRule, 23> order{{
        {"joc", CloseBy::Remove},
        {"trophyROOM", CloseBy::OwnClose},
        {"emailWIN", CloseBy::OwnClose},
        {"setariCont", CloseBy::OwnClose},
        {"informationWin", CloseBy::OwnClose},
        {"chat", CloseBy::OwnCloseKeepsField},
        {"chipsWin", CloseBy::Remove},
        {"startingWin", CloseBy::OwnCloseKeepsField},
        {"roataWin", CloseBy::Remove},
        {"langWin", CloseBy::Remove},
        {"tipWin", CloseBy::Remove},
        {"playerInfo", CloseBy::Remove},
        {"demowin", CloseBy::Remove},
        {"tableWin", CloseBy::Remove},
        {"camereWin", CloseBy::Remove},
        {"tDetails", CloseBy::OwnClose},
        {"turnee", CloseBy::Remove},
        {"profil", CloseBy::Remove},
        {"shopWin", CloseBy::Remove},
        {"infoWin", CloseBy::Remove},
        {"firstwin", CloseBy::Remove},
        {"prieteniWin", CloseBy::Remove},
        {"notice2", CloseBy::Remove},
    }};
    return order;
}

bool windowShown(const platform::DisplayObjectContainer& scene, const platform::DisplayObjectPtr& window) {
    // The scene itself is ruled out, so an entry that refers to it cannot take the whole scene
    // down.
    return window && window.get() != &scene && scene.contains(window) && window->onStage();
}

void cleanWindows(const platform::DisplayObjectContainer& scene, std::span<const WindowEntry> entries) {
    for (const WindowEntry& e : entries) {
        // This shared pointer keeps the window alive through its own close and the clearing of its
        // field.
        platform::DisplayObjectPtr w = e.get ? e.get() : nullptr;
        if (!windowShown(scene, w)) continue;
        bool closed = false;
        if (e.how != CloseBy::Remove) {
            if (auto* named = dynamic_cast<platform::NamedMethods*>(w.get()))
                closed = named->invoke(e.closeMethod, platform::Value());
        }
        if (!closed) w->removeFromParent();
        // Reached for shown windows only, so the field of a hidden one keeps its value. The kind
        // decides, not how the window was closed: an OwnCloseKeepsField window that had to be
        // removed still keeps its field.
        if (e.how != CloseBy::OwnCloseKeepsField && e.clear) e.clear();
    }
}

}  // namespace app
