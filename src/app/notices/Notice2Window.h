// `notice2WINDOW`: the two-button notice of the game side: the confirmation before leaving a
// table (`iesireFunc`), the notices before joining a table with special rules or a raised
// stake (`noticeRegula1`-`3`, `noticeMultiplu`), and the notice that a tournament is closed
// (`tournamentNotification`). A click arms a one-shot frame listener, so the action runs on
// the next frame; a second click before it only re-arms the same listener.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/notices/NoticeParts.h"
#include "platform/NamedMethods.h"
#include "platform/Value.h"
#include "platform/display/DisplayObjectContainer.h"

namespace app {

class Notice2Window : public platform::Sprite, public platform::NamedMethods {
public:
    struct Host {
        std::function<std::string(int index)> lang;
        std::function<double()> credits;
        std::function<notices::Fitting()> fitting;
        // startRetrys 0, start action in 500 ms, loading overlay, the table call "plec" with
        // the own uid, lastGameEnded stored true.
        std::function<void()> leaveTable;
        // The hand view `joc` and the start countdown `startingWin`: hidden by the back
        // action, shown again by stay, and the hand view removed by leave.
        std::function<void(bool visible)> showHandView;
        std::function<void()> removeHandView;
        // NEXT_STEP "lamasa", gotoTable(nrr, "", true).
        std::function<void(double table)> joinTable;
        std::function<void()> mobilInit;
        // The scene's reconnect interval `reconnectINTERVAL`.
        std::function<void()> stopReconnectInterval;
        // Opens an address from a server text (https and http only reach it).
        std::function<void(const std::string& url)> openLink;
    };

    enum class Action { None, Leave, Stay, Join };

    static std::shared_ptr<Notice2Window> create(Host host);
    ~Notice2Window() override;

    void iesireFunc();
    void noticeRegula1() { ruleNotice(228); }
    void noticeRegula2() { ruleNotice(229); }
    void noticeRegula3() { ruleNotice(230); }
    void noticeMultiplu(double m = 10);
    void tournamentNotification(const platform::Value& startHour, const platform::Value& endHour);
    void reArrangeItems();
    void hideCheckBoxes();

    platform::TextFieldPtr txt;
    notices::NoticeButtonPtr b1, b2;
    platform::SpritePtr back;
    std::array<platform::SpritePtr, 5> cc;  // cc1 .. cc5
    double nrr = 0;
    // The actions the buttons hold now.
    Action b1Action = Action::None, b2Action = Action::Stay;
    bool b2Restarts = false;

    bool invoke(std::string_view name, const platform::Value& args) override;

private:
    explicit Notice2Window(Host host) : host_(std::move(host)) {}
    void build();
    void ruleNotice(int textIndex);
    void setButtons(Action a1, Action a2);
    std::string lang(int i) const { return host_.lang ? host_.lang(i) : std::string(); }
    // Arms the next-frame run of an action.
    void clicked(Action action);
    void run(Action action);

    Host host_;
    Action pending_ = Action::None;
    platform::ListenerId frameListener_ = 0;
};

using Notice2WindowPtr = std::shared_ptr<Notice2Window>;

}  // namespace app
