// The tournaments: the list `turnee` and the details `tDetails`, their rules, the back row
// that closes the details, and the openers. The windows are built here; what the back row
// reads of them already has its place on their classes.
#pragma once

#include "app/windows/WindowKit.h"
#include "app/windows/WindowTable.h"

namespace lobby {

// The tournaments list: `refreshNeeded` is true once a registration changed.
class TournamentsWindow : public app::Window {
public:
    static constexpr app::WindowRules kRules{.field = "turnee", .closeOrder = 17};
    using app::Window::Window;
    bool refreshNeeded = false;
};

// The tournament details with their countdown `checkInt`, which their own close stops.
class TournamentDetailsWindow : public app::Window {
public:
    static constexpr app::WindowRules kRules{.field = "tDetails", .closeOrder = 16, .closeBy = app::CloseBy::OwnClose};
    using app::Window::Window;
    virtual void stopCheckInt() {}
    void kill() override {
        stopCheckInt();
        removeFromParent();
    }
};

class Tournaments {
public:
    explicit Tournaments(app::WindowKit& kit);
    virtual ~Tournaments() = default;

    // The main menu's tournaments button: the tournaments-list request.
    virtual void getTournaments();
    // The same request, `/php/gatewaypokerturnee.php` with `useru` and `limba`.
    virtual void requestTournaments();

    app::WindowSlot<TournamentsWindow> turnee;
    app::WindowSlot<TournamentDetailsWindow> tDetails;

private:
    app::BackStep closeDetails();

    app::WindowKit& kit_;
    // Back row 5: close the tournament details, the list asked for again when it changed.
    app::BackRowEntry closeDetails_;
};

}  // namespace lobby
