// `rateWindow`: the two-button notice outside the table. It serves the server's information
// messages (configured by initOptionalInfo from an informationMessage) and the main menu's
// own notice `noticeWin` in its four uses (rate prompt, return to the table, bonus offer,
// no rewarded advert). The scene opens information messages through addInformationWin.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/InformationMessage.h"
#include "app/notices/NoticeParts.h"
#include "platform/NamedMethods.h"
#include "platform/display/DisplayObjectContainer.h"

namespace app {

struct MenuNoticeHost;

// The store link parts of the root configuration, copied before use.
struct StoreLinkParts {
    std::string PLAY_APP_ID, PLAY_STORE_BASE_URI, PLAY_REVIEW, APPLE_APP_ID, APP_STORE_BASE_URI;
};

class RateWindow : public platform::Sprite, public platform::NamedMethods {
public:
    // What the information actions need of the scene.
    struct Host {
        // Opens an address in the browser (through the platform's link policy).
        std::function<void(const std::string& url)> openLink;
        // Appends the id to `informationID`, stores the whole list and flushes.
        std::function<void(const platform::Value& id)> rememberId;
        // NEXT_STEP "lamasa", the loading overlay, `cnr` = room, gotoTable(table, "", true).
        std::function<void(int room, int table)> joinTable;
        // Restarts the start-up exchange.
        std::function<void()> mobilInit;
    };

    static std::shared_ptr<RateWindow> create(Host host);

    void initOptionalInfo(const informationMessage& message);
    void killIt() { removeFromParent(); }
    void reArrangeItems(const notices::Fitting& fit) { notices::stretchBack(*back, fit); }
    // True when the device maker text contains "Android".
    static bool isAndroid(std::string_view deviceMaker) { return deviceMaker.find("Android") != std::string_view::npos; }

    platform::TextFieldPtr txt;
    notices::NoticeButtonPtr b1, b2;
    notices::CloseButtonPtr xbut;
    platform::SpritePtr back;
    double etapa = 0, speed = 0;
    // The configured information message: its id and code, and each button's link target.
    platform::Value messageId, code;
    std::string link1, link2;
    StoreLinkParts storeLinks;
    // Set when the window serves as the main menu's notice (MenuNotice.h).
    std::shared_ptr<MenuNoticeHost> menuHost;

    bool invoke(std::string_view name, const platform::Value& args) override;

private:
    explicit RateWindow(Host host) : host_(std::move(host)) {}
    void build();
    void configureButton(const notices::NoticeButtonPtr& button, const platform::Value& label,
                         const platform::Value& action, std::string& link);

    Host host_;
};

using RateWindowPtr = std::shared_ptr<RateWindow>;

// `addInformationWin`: closes a shown information window (clearing `informationWin`); a
// message whose id is remembered stays hidden for good; otherwise a new window is made by
// `make`, attached on top of the scene, configured and laid out (it does not drop in).
RateWindowPtr addInformationWin(platform::DisplayObjectPtr& informationWin, platform::DisplayObjectContainer& scene,
                                const platform::Value& informationID, const informationMessage& message,
                                const std::function<RateWindowPtr()>& make, const notices::Fitting& fit);

}  // namespace app
