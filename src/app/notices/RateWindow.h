// `rateWindow`: the two-button notice outside the table. It serves the server's information
// messages (configured by initOptionalInfo from an informationMessage; opened through
// addInformationWin into the scene's `informationWin`) and the main menu's own notice
// `noticeWin` in its four uses (rate prompt, return to the table, bonus offer, no rewarded
// advert; MenuNotice.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/InformationMessage.h"
#include "app/notices/NoticeParts.h"
#include "app/windows/Window.h"
#include "app/windows/WindowRules.h"

namespace app {

class RateWindow : public Window {
public:
    // The information message: closed by its own close, fifth when all windows close.
    static constexpr WindowRules kRules{.field = "informationWin", .closeOrder = 5, .closeBy = CloseBy::OwnClose};

    static std::shared_ptr<RateWindow> create(WindowKit& kit);
    // `addInformationWin`: closes a shown information window (clearing `informationWin`); a
    // message whose id is remembered stays hidden for good; otherwise a new window goes into
    // `informationWin`, on top of the scene, configured and laid out (it does not drop in),
    // with the back button above it.
    static std::shared_ptr<RateWindow> addInformationWin(WindowKit& kit, const informationMessage& message);

    void initOptionalInfo(const informationMessage& message);
    void killIt() { removeFromParent(); }
    void kill() override { killIt(); }
    void reArrangeItems(const ScreenOffsets& fit) override { notices::stretchBack(*back, fit); }

    platform::TextFieldPtr txt;
    notices::NoticeButtonPtr b1, b2;
    notices::CloseButtonPtr xbut;
    platform::SpritePtr back;
    // The configured information message: its id and code, and each button's link target.
    platform::Value messageId, code;
    std::string link1, link2;
    // Set when the window serves as the main menu's notice (MenuNotice.h).
    bool menuNotice = false;

    // The names: killIt and kill, initOptionalInfo, and for the menu's notice initBonusInfo
    // and cancelReward.
    bool invoke(std::string_view name, const platform::Value& args) override;

private:
    explicit RateWindow(WindowKit& kit) : Window(kit) {}
    void build() override;
    void configureButton(const notices::NoticeButtonPtr& button, const platform::Value& label,
                         const platform::Value& action, std::string& link);
    // The button actions of an information message.
    void rememberMessage();
    void joinTheTable();
    void restart();
};

using RateWindowPtr = std::shared_ptr<RateWindow>;

}  // namespace app
