// What the start-up exchange asks of the rest of the client, as narrow interfaces:
// StartupScene (root and scene services: the start-action timer, deferred calls, the loading
// overlay, the status line, windows; SceneStartupPort.h), MainMenuPort (the main menu),
// ProfilePort (the lobby's profile page), AccountPort (the log-in and e-mail windows) and
// OnlinePort (push, billing, adverts).
#pragma once

#include <string>

#include "app/InformationMessage.h"
#include "platform/Value.h"
#include "services/MainMenuPort.h"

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

class ProfilePort {
public:
    virtual ~ProfilePort() = default;
    virtual void loadProfilPage() = 0;
    virtual bool profileShown() const = 0;
    virtual void refreshProfilePage() = 0;
};

class AccountPort {
public:
    virtual ~AccountPort() = default;
    // The log-in window; its first line shows `firstLine` when that is not empty.
    virtual void addLoginWin(const std::string& firstLine) = 0;
    virtual void addEmailWin() = 0;
};

class OnlinePort {
public:
    virtual ~OnlinePort() = default;
    // Push set-up: acts once per run.
    virtual void pushInit() = 0;
    // Restarts the push and advert diagnostics log.
    virtual void initInfoReclama() = 0;
    virtual void reloadInventory() = 0;
    // Push tags.
    virtual void setAlias(const std::string& username, double credits, const std::string& limba) = 0;
    // Starts billing: acts once per run.
    virtual void StoreKitExample() = 0;
    // Requests an interstitial advert.
    virtual void showBanner() = 0;
};

}  // namespace services
