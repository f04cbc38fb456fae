// The profile page `profilWINDOW` (scene field `profil`): the player's name, password line
// (masked), trophy stamp, picture (`upanel`, fading in 500 ms after the page opens), points
// with the shop link, points won today, games played, biggest win, tournament results and the
// link to the blocked players; the buttons that upload a new picture from the gallery and open
// the account settings (each acting on the next frame through its frame slot, 7 and 8), the
// upload's status line `txt5`, and the blocked names `blockedArray`, whose unblocking starts
// here. Player-written values are escaped before they go into its HTML lines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ui/Button.h"
#include "app/windows/Window.h"
#include "app/windows/WindowRules.h"
#include "lobby/profile/PhotoUpload.h"
#include "lobby/profile/PicturePanel.h"
#include "platform/display/TextField.h"

namespace platform {
class Gallery;
class HttpClient;
class PictureLoader;
}  // namespace platform

namespace lobby {

class Profile;

class ProfileWindow : public app::Window {
public:
    // Removed 18th when all windows close.
    static constexpr app::WindowRules kRules{.field = "profil", .closeOrder = 18};
    static constexpr int kUploadSlot = 7;
    static constexpr int kSettingsSlot = 8;
    static constexpr int kPictureDelayMs = 500;

    struct Services {
        platform::Gallery& gallery;
        platform::HttpClient& http;
        platform::PictureLoader* pictures;
    };

    static std::shared_ptr<ProfileWindow> create(app::WindowKit& kit, Profile& owner, Services services);

    // The texts, the stamp, the blocked names and the picture, as the page opens.
    void initIt();
    // What a refresh of the start-up data writes on the shown page.
    void refresh();
    // The panel loads the picture 500 ms later.
    void loadPic(const std::string& url);
    // The password line for the password given, masked.
    void showPassword(const std::string& password);
    // The links of `pcte`, `ej` and `blocked`: "premium" opens the shop, any other the list.
    void linkClicked(const std::string& link);
    // Unblocks the entry at `index` of `blockedArray`; one that is not there or already emptied
    // does nothing.
    void inlaturaBlocat(int index);
    // An unblock the server did not carry out: the entry holds its name again, so the next
    // unblock sends it as still blocked.
    void restoreBlocked(int index, const std::string& name);

    // The buttons' frame-slot actions: the picture upload, and the account settings.
    void cpframe();
    void b1frame();

    // The click of the page's buttons and links, when sound is on.
    static void clickSound(const app::WindowKit& kit);

    bool invoke(std::string_view name, const platform::Value& args) override;
    void reArrangeItems(const app::ScreenOffsets& fit) override;

    platform::SpritePtr back, stamp;
    platform::TextFieldPtr txt, txtf, parola, txt5, pcte, pcte2, premium, ej, turnee, turnee2, blocked;
    std::shared_ptr<app::ui::Button> b1, b32;
    std::shared_ptr<PicturePanel> upanel;
    std::vector<std::string> blockedArray;
    std::string playerToRemoveBlockFrom;

    PhotoUpload& upload() { return upload_; }
    // The labels of the buttons.
    const platform::TextFieldPtr& txtb1() const { return b1->labelField(); }
    const platform::TextFieldPtr& txt32() const { return b32->labelField(); }

private:
    ProfileWindow(app::WindowKit& kit, Profile& owner, Services services);
    void build() override;
    void addPictureColumn();
    void addAccountLines();
    platform::TextFieldPtr addLine(const std::string& name, double y, bool html, double size = 20);
    void addStamp(double number);
    void showBlockedLink();
    std::string pointsLine(bool withShopLink) const;
    void startFrameSlot(int slot, const char* method);

    Profile& owner_;
    platform::PictureLoader* pictures_;
    PhotoUpload upload_;
};

}  // namespace lobby
