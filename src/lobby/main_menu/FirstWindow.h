// The main menu `firstWINDOW`: the player's name, the points counter that steps the shown
// balance toward `credits`, the hourly bonus button with its countdown (`bonusf`), the
// in-house banner (`showAds`), the new-messages sign, the social page link (`faceLink`), the
// embedded notice `noticeWin` (the app's rateWindow as the menu's notice), and one button for
// every other screen. Drawn with the app's ui parts and theme; its elements keep their names.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/SceneState.h"
#include "app/notices/MenuNotice.h"
#include "app/ui/Button.h"
#include "app/windows/Window.h"
#include "app/windows/WindowRules.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"

namespace platform {
class PictureLoader;
}

namespace services {
class AccountWindows;
class Shop;
}  // namespace services

namespace lobby {

class WheelScreen;
class People;
class Profile;
class RoomsLobby;
class Tournaments;
class TrophyRoom;
class Tutorial;

// The screens the menu's buttons open.
struct MainMenuScreens {
    RoomsLobby& rooms;
    Profile& profile;
    Tournaments& tournaments;
    People& people;
    services::Shop& shop;
    services::AccountWindows& account;
    Tutorial& tutorial;
    TrophyRoom& trophies;
    WheelScreen& wheel;
};

class FirstWindow : public app::Window {
public:
    // The main menu: removed 21st when all windows close; on it the Back key keeps its
    // platform meaning.
    static constexpr app::WindowRules kRules{.field = "firstwin", .closeOrder = 21, .role = app::WindowRole::MainMenu};

    static std::shared_ptr<FirstWindow> create(app::WindowKit& kit, MainMenuScreens screens,
                                               platform::PictureLoader* pictures = nullptr);
    ~FirstWindow() override;

    // Layout against the root margins (scene units); the menu is laid out once fitting ended.
    void reArrangeItems(const app::ScreenOffsets& fit) override;
    void bonusf();
    void addNewMessagesSign();
    void showAds(const std::string& image, const std::string& link);
    void hideAds();
    // The per-frame step: the counter, then the bonus label. Detaches once off the stage.
    void onFrameActions();
    // Taps on the elements by name ("b44", "bshop", ...), as the pointer would.
    void tap(const std::string& element);

    // Labels by element name ("bar1", "bar2", "bonusGraph", "txt", "jucatori", ...).
    const std::string& label(const std::string& element) const;
    void setLabel(const std::string& element, std::string text);
    // The logo's face: 1 Romanian, 2 English.
    int logoFace() const { return logo_->currentFrame(); }
    void setLogoFace(int face) { logo_->gotoAndStop(face); }

    // The embedded notice.
    const app::RateWindowPtr& noticeWindow() const { return noticeWin_; }
    bool noticeShown() const { return noticeWin_->visible(); }
    void showNotice(app::MenuNoticeUse use);
    void hideNotice() { noticeWin_->setVisible(false); }

    bool newMessagesSignShown() const { return newMessagesSignMovie_ != nullptr; }
    const std::string& adsurl() const { return adsurl_; }
    const std::string& faceLinkUrl() const { return faceLink_; }
    const std::string& bannerPictureRequested() const { return bannerUrl_; }
    double bonusTime() const { return bonusTime_; }
    double difJack() const { return difJack_; }
    platform::DisplayObjectPtr element(const std::string& name) const { return getChildByName(name); }

    // The names: bonusf, addNewMessagesSign, showAds.
    bool invoke(std::string_view name, const platform::Value& args) override;

private:
    FirstWindow(app::WindowKit& kit, MainMenuScreens screens, platform::PictureLoader* pictures);
    void build() override;
    void addDecorations();
    void addButtons();
    void addLabels();
    void addCaption(const std::string& name, const std::shared_ptr<app::ui::Button>& button, double size);
    void onTap(const std::string& element);
    void stepCounter();
    void stepBonusLabel();

    app::SceneState& s_;
    MainMenuScreens screens_;
    platform::PictureLoader* pictures_;
    std::map<std::string, std::string> labels_;
    std::map<std::string, std::shared_ptr<platform::TextField>> labelFields_;
    std::map<std::string, std::shared_ptr<app::ui::Button>> captions_;
    std::map<std::string, platform::Point> home_;  // laid-out positions, for reArrangeItems
    app::RateWindowPtr noticeWin_;
    platform::MovieClipPtr logo_;
    double bonusTime_ = 0;
    double difJack_ = 0;
    std::string adsurl_, faceLink_, bannerUrl_;
    platform::DisplayObjectPtr newMessagesSignMovie_;
    platform::ListenerId frameListener_ = 0;
    // What the bonus label was last formatted for by the frame step.
    struct BonusLabelKey {
        long long second;
        bool available;
    };
    std::optional<BonusLabelKey> bonusLabelShows_;
    std::uint64_t bannerTicket_ = 0;
};

}  // namespace lobby
