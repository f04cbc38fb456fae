// The main menu `firstWINDOW`: the player's name, the points counter that steps the shown
// balance toward `credits`, the hourly bonus button with its countdown (`bonusf`), the
// in-house banner (`showAds`), the new-messages sign, the social page link (`faceLink`), the
// embedded notice `noticeWin`, and one button for every other screen. Buttons that open the
// screens of other parts of the client call the actions given at creation; an empty action
// does nothing.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/notices/MenuNotice.h"
#include "platform/Clock.h"
#include "platform/NamedMethods.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/store/LocalStore.h"
#include "app/SceneState.h"

namespace platform {
class PictureLoader;
class Settings;
class TextField;
}  // namespace platform

namespace lobby {

struct MainMenuSettings {
    std::array<std::string, 4> bannerCodes;
    std::string socialAppScheme, socialPageId, siteHost;
    std::vector<std::string> debugAccounts;
    bool android = false;

    static MainMenuSettings fromSettings(const platform::Settings& settings, bool android);
};

// What the menu's buttons and notice ask of other screens.
struct MainMenuActions {
    std::function<void()> showLoading, showExitButton;
    std::function<void()> roomsInit, loadProfilPage, tournamentsList, gogoTop, getMessages, ffriends, shopf,
        addLangWin, addDemo, addTrophyRoom, addRoata, startReward;
    // The notice's buttons for the rate prompt and the return-to-table prompt (1 or 2).
    std::function<void(const std::string& use, int button)> noticeButton;
    std::function<bool(const std::string& url)> openLink;
    // Runs the call once on the next frame.
    std::function<void(std::function<void()>)> nextFrame;
    // The scene's notice window for `noticeWin` (a rateWindow with the menu notice's actions);
    // while empty the menu draws a plain notice whose rate and return buttons go to
    // `noticeButton`.
    std::function<std::shared_ptr<app::RateWindow>()> makeNotice;
};

// The embedded notice (`noticeWin`): which use it shows and its texts.
struct MenuNotice {
    bool visible = false;
    std::string use;  // "rate", "return", "bonus"
    std::string text, label1, label2;
};

class FirstWindow : public platform::Sprite, public platform::NamedMethods {
public:
    static std::shared_ptr<FirstWindow> create(app::SceneState& state, const platform::Clock& clock,
                                               MainMenuSettings settings, MainMenuActions actions,
                                               std::shared_ptr<platform::StoredObject> shO,
                                               platform::PictureLoader* pictures = nullptr);
    ~FirstWindow() override;

    // Layout against the root margins (scene units).
    void reArrangeItems(double offSetX, double offSetY);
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
    int logoFace() const { return logoFace_; }
    void setLogoFace(int face) { logoFace_ = face; }
    MenuNotice& notice() { return notice_; }
    const MenuNotice& notice() const { return notice_; }
    bool noticeShown() const;
    const std::shared_ptr<app::RateWindow>& noticeWindow() const { return noticeWin_; }
    void showNotice(std::string use, std::string text, std::string label1, std::string label2);
    void hideNotice();
    // A press of the notice's button 1 or 2: the bonus offer acts here, the other uses go to
    // the action `noticeButton`; the notice hides first.
    void noticeButton(int button);

    bool newMessagesSignShown() const { return newMessagesSignMovie_ != nullptr; }
    const std::string& adsurl() const { return adsurl_; }
    const std::string& faceLinkUrl() const { return faceLink_; }
    const std::string& bannerPictureRequested() const { return bannerUrl_; }
    double bonusTime() const { return bonusTime_; }
    double difJack() const { return difJack_; }
    platform::DisplayObjectPtr element(const std::string& name) const { return getChildByName(name); }

    bool invoke(std::string_view name, const platform::Value& args) override;

private:
    FirstWindow(app::SceneState& state, const platform::Clock& clock, MainMenuSettings settings,
                MainMenuActions actions, std::shared_ptr<platform::StoredObject> shO,
                platform::PictureLoader* pictures);
    void build();
    void buildNotice(platform::Sprite& panel);
    void onTap(const std::string& element);
    void stepCounter();
    void stepBonusLabel();
    void later(std::function<void()> call);
    static void run(const std::function<void()>& f) {
        if (f) f();
    }

    app::SceneState& s_;
    const platform::Clock& clock_;
    MainMenuSettings settings_;
    MainMenuActions actions_;
    std::shared_ptr<platform::StoredObject> shO_;
    platform::PictureLoader* pictures_;
    std::map<std::string, std::string> labels_;
    std::map<std::string, std::shared_ptr<platform::TextField>> labelFields_;
    std::map<std::string, platform::Point> home_;  // laid-out positions, for reArrangeItems
    MenuNotice notice_;
    std::shared_ptr<app::RateWindow> noticeWin_;
    int logoFace_ = 2;
    double bonusTime_ = 0;
    double difJack_ = 0;
    std::string adsurl_, faceLink_, bannerUrl_;
    platform::DisplayObjectPtr newMessagesSignMovie_;
    platform::ListenerId frameListener_ = 0;
    std::uint64_t bannerTicket_ = 0;
};

}  // namespace lobby
