// The tournament details window `tournamentDetails`: the name `txt`, the description `desc`,
// the countdown line `ora`, players and prizes `locuri` (HTML), the info line `info` and the
// one action button `b1`, whose meaning follows the tournament's state (register, withdraw,
// registration closed, take your seat, over). Its countdown `checkInt` runs the step
// `checkHour`, which enters tournament play by itself at the start while the player is
// registered. Drawn with the app's ui parts and theme on the 1088 x 640 design.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/ui/Button.h"
#include "app/windows/Window.h"
#include "app/windows/WindowRules.h"
#include "lobby/tournaments/DetailsCountdown.h"
#include "lobby/tournaments/ScreenFrame.h"
#include "platform/Timers.h"
#include "platform/Value.h"
#include "platform/display/TextField.h"

namespace lobby {

class TournamentDetailsWindow : public app::Window {
public:
    static constexpr app::WindowRules kRules{.field = "tDetails", .closeOrder = 16, .closeBy = app::CloseBy::OwnClose};

    // What the window asks of the tournaments.
    struct Actions {
        std::function<void(double turnId)> turneuRegister, turneuRetragere;
        // The player is registered: the list is to be fetched again when the details close.
        std::function<void()> refreshList;
        // The tournament entry, at the start.
        std::function<void(TournamentDetailsWindow&)> enterPlay;
    };

    static std::shared_ptr<TournamentDetailsWindow> create(app::WindowKit& kit, Actions actions);
    ~TournamentDetailsWindow() override;

    // Takes the fields of the pressed tournament row.
    void fill(const platform::Value& row);
    // One countdown step.
    void checkHour();
    void stopCheckInt();
    bool checkIntArmed() const;
    // `killIt`: the countdown stops and the window goes.
    void kill() override;

    // The button's states with their actions, and the detaching of the two actions.
    void addEventb1f_register();
    void addEventb1f_retragere();
    void removeEventb1f_register();
    void removeEventb1f_retragere();
    void b1f_register();
    void b1f_retragere();
    void b1f_lamasa() {}
    tournaments::ButtonAction attached() const { return attached_; }

    void setInfo(const std::string& text) { info->setText(text); }
    tournaments::Language language() const;
    void reArrangeItems(const app::ScreenOffsets& fit) override;

    double roomId = 0, turnId = 0, buyin = 0;
    double ora1 = 0, ora2 = 0;  // the hours play starts and closes
    // diff, timpInSec, reg, oktoreg, j, premii, ok, winners and firstTime.
    tournaments::DetailsState state;

    platform::TextFieldPtr txt, desc, ora, locuri, info;
    std::shared_ptr<app::ui::Button> b1;

private:
    TournamentDetailsWindow(app::WindowKit& kit, Actions actions) : app::Window(kit), actions_(std::move(actions)) {}
    void build() override;
    void addTexts();
    void showButton(const tournaments::DetailsButton& button);
    void attach(tournaments::ButtonAction action);
    void detach(tournaments::ButtonAction action);
    void showLocuri(const std::string& html);
    platform::TimerQueue& timers() const;

    Actions actions_;
    tournaments::ScreenFrame frame_;
    tournaments::ButtonAction attached_ = tournaments::ButtonAction::None;
    platform::TimerQueue::Id checkInt_ = 0;
};

}  // namespace lobby
