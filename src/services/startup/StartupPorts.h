// What the start-up exchange asks of the rest of the client, as narrow interfaces:
// StartupScene (root and scene services: the start-action timer, deferred calls, the loading
// overlay, the status line, windows), MainMenuPort (the main menu), LaterWindows (windows of
// other screens: log-in, e-mail, profile) and OnlineHooks (push, billing, adverts). Every
// method of the last two has an empty default, so a screen that does not exist yet is a no-op.
#pragma once

#include <string>

#include "app/InformationMessage.h"
#include "platform/Value.h"

namespace services {

class StartupScene {
public:
    virtual ~StartupScene() = default;
    // The start-action timer of the root: re-armed as repeating with the period, or stopped.
    virtual void startActionSoon(int periodMs) = 0;
    virtual void stopStartAction() = 0;
    // Ends screen fitting (only the first call acts).
    virtual void stopResize() = 0;
    // A deferred call of the flow's named method on the next frame; one pending per name.
    virtual void addthread(const std::string& method, const platform::Value& args) = 0;
    virtual void showLoading() = 0;
    virtual void hideLoading() = 0;
    virtual bool loadingShown() const = 0;
    // The status line; its text may hold HTML.
    virtual std::string statusText() const = 0;
    virtual void setStatus(const std::string& html) = 0;
    virtual void showExitButton() = 0;
    virtual void addInformationWin(const app::informationMessage& message) = 0;
    virtual void closeInformationWin() = 0;
    virtual void cleanVars() = 0;
    virtual void cleanWindows() = 0;
    // Closes the room-lobby and the table connections when connected.
    virtual void closeLobbyAndTable() = 0;
    virtual bool gameViewShown() const = 0;
    // The table screen, the hand view or the rooms window is shown.
    virtual bool tableOrRoomsShown() const = 0;
    // Replaces any prize notice by a new one (it hides itself after 30 s, counts up every 100 ms).
    virtual void showPrizeNotice(double amount, const std::string& text) = 0;
    // Raises the debug text field and the prize notice to the top, where they exist.
    virtual void raiseTopLayers() = 0;
    // Raises the loading overlay (when shown) and then the exit button to the top.
    virtual void raiseOverlayAndExit() = 0;
};

class MainMenuPort {
public:
    virtual ~MainMenuPort() = default;
    // Present and on the stage.
    virtual bool shown() const = 0;
    virtual bool visibleNow() const = 0;
    virtual void remove() = 0;
    virtual void hide() = 0;
    // Creates the menu, adds it, lays it out and fills it from the scene's state and the reply.
    virtual void build(const platform::Value& reply) = 0;
    // The refresh of a shown menu after a reply.
    virtual void refresh(const platform::Value& reply) = 0;
    virtual bool noticeHidden() const = 0;
    // Presses the menu's bonus button for the player.
    virtual void pressBonus() = 0;
};

class LaterWindows {
public:
    virtual ~LaterWindows() = default;
    virtual void loadProfilPage() {}
    virtual bool profileShown() const { return false; }
    virtual void refreshProfilePage() {}
    // The log-in window; its first line shows `firstLine` when that is not empty.
    virtual void addLoginWin(const std::string& /*firstLine*/) {}
    virtual void addEmailWin() {}
};

class OnlineHooks {
public:
    virtual ~OnlineHooks() = default;
    // Push set-up: acts once per run.
    virtual void pushInit() {}
    // Restarts the push and advert diagnostics log.
    virtual void initInfoReclama() {}
    virtual void reloadInventory() {}
    // Push tags.
    virtual void setAlias(const std::string& /*username*/, double /*credits*/, const std::string& /*limba*/) {}
    // Starts billing: acts once per run.
    virtual void StoreKitExample() {}
    // Requests an interstitial advert.
    virtual void showBanner() {}
};

}  // namespace services
