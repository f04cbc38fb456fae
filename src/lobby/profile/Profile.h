// The profile: the page `profil` (ProfileWindow.h) and its blocked-players list `infoWin`
// (BlockedListWindow.h), their openers, the back row that closes the list, and the unblock
// request `/php/gatewayremoveblocked.php` with its reply. The start-up opens or refreshes the
// page (services::ProfilePort); the account changes and the social login write their lines on
// it (services::ProfileLines). The page's links open the chip shop and the list, its button
// the account settings page.
#pragma once

#include <string>

#include "app/windows/WindowKit.h"
#include "app/windows/WindowTable.h"
#include "lobby/profile/BlockedListWindow.h"
#include "lobby/profile/ProfileWindow.h"
#include "platform/net/Gateway.h"
#include "services/account/AccountWindows.h"
#include "services/startup/StartupPorts.h"

namespace services {
class Shop;
}

namespace lobby {

class Profile : public services::ProfilePort, public services::ProfileLines {
public:
    static constexpr const char* kUnblockPath = "/php/gatewayremoveblocked.php";

    struct Platform {
        platform::Gateway& gateway;         // the unblock script
        platform::HttpClient& http;         // the picture upload
        platform::Gallery& gallery;
        platform::PictureLoader* pictures;  // null: the page's picture is not fetched
    };
    // Where the page leads: the shop, the account settings, and the store's owned purchases.
    struct Screens {
        services::Shop& shop;
        services::AccountWindows& account;
        services::OnlinePort& online;
    };
    // An unblock on its way: the entry and the name it held.
    struct Unblocking {
        int index;
        std::string name;
    };

    Profile(app::WindowKit& kit, Platform platform, Screens screens);
    ~Profile() override;
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    void loadProfilPage() override;
    bool profileShown() const override { return profil && profil->onStage(); }
    void refreshProfilePage() override;

    // The account windows' lines, while the page exists.
    void showPassword(const std::string& password) override;
    void showStatus(const std::string& text) override;

    // The page's links and button.
    void openShop();
    void openBlockedList();
    void openAccountSettings();
    // Sends the names still blocked; the reply relists them.
    void removeBlocked(const std::string& remaining, int count, Unblocking unblocking);

    app::WindowSlot<ProfileWindow> profil;
    app::WindowSlot<BlockedListWindow> infoWin;

private:
    // A link of the list: the page unblocks that entry.
    void listLinkClicked(int index);
    void completeHandlerRemoveBlocked(const platform::FormData& reply, const Unblocking& unblocking);
    void unblockFailed(const Unblocking& unblocking);
    void showBlockedList();

    app::WindowKit& kit_;
    Platform platform_;
    Screens screens_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Back row 9: close the blocked-players list, the profile shown again.
    app::BackRowEntry closeBlocked_;
};

}  // namespace lobby
