// `notice2WINDOW`: the two-button notice of the game side: the confirmation before leaving a
// table (`iesireFunc`, made by the table screen inside itself), the notices before joining a
// table with special rules or a raised stake (`noticeRegula1`-`3`, `noticeMultiplu`), and the
// notice that a tournament is closed (`tournamentNotification`, the scene's `notice2`). A
// click arms a one-shot frame listener, so the action runs on the next frame; a second click
// before it only re-arms the same listener.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "app/notices/NoticeParts.h"
#include "app/windows/Window.h"
#include "app/windows/WindowRules.h"
#include "platform/Value.h"

namespace app {

class Notice2Window : public Window {
public:
    // The tournament notice: removed last when all windows close.
    static constexpr WindowRules kRules{.field = "notice2", .closeOrder = 23};

    enum class Action { None, Leave, Stay, Join };

    static std::shared_ptr<Notice2Window> create(WindowKit& kit);
    // Replaces the scene's tournament notice `notice2` and raises `uexit` above it.
    static std::shared_ptr<Notice2Window> showTournamentNotice(WindowKit& kit, const platform::Value& startHour,
                                                               const platform::Value& endHour);
    ~Notice2Window() override;

    void iesireFunc();
    void noticeRegula1() { ruleNotice(228); }
    void noticeRegula2() { ruleNotice(229); }
    void noticeRegula3() { ruleNotice(230); }
    void noticeMultiplu(double m = 10);
    void tournamentNotification(const platform::Value& startHour, const platform::Value& endHour);
    void reArrangeItems();
    void reArrangeItems(const ScreenOffsets&) override { reArrangeItems(); }
    void hideCheckBoxes();

    platform::TextFieldPtr txt;
    notices::NoticeButtonPtr b1, b2;
    platform::SpritePtr back;
    std::array<platform::SpritePtr, 5> cc;  // cc1 .. cc5
    double nrr = 0;
    // The actions the buttons hold now.
    Action b1Action = Action::None, b2Action = Action::Stay;
    bool b2Restarts = false;

    // The names: the notices' set-ups and reArrangeItems.
    bool invoke(std::string_view name, const platform::Value& args) override;

private:
    explicit Notice2Window(WindowKit& kit) : Window(kit) {}
    void build() override;
    void ruleNotice(int textIndex);
    void setButtons(Action a1, Action a2);
    // Arms the next-frame run of an action.
    void clicked(Action action);
    void run(Action action);
    // The actions: leave the table, stay (the hand view shown again), join the table `nrr`.
    void leaveTable();
    void showHandView(bool visible);
    void joinTable();

    Action pending_ = Action::None;
    platform::ListenerId frameListener_ = 0;
};

using Notice2WindowPtr = std::shared_ptr<Notice2Window>;

}  // namespace app
