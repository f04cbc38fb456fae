// The people window `prieteniWINDOW`: one list of players at a time (the friends, the inbox, a
// search's results or one of the three top lists) in the scrolling list `cambuts`, the title
// `txt`, the tabs `b1`, `b2` and, on top lists, `b4`, the search button `b3` with its panel
// `cautare`, the page buttons `up` and `down` and the info lines `infoTxt` and `txt2`. Filling
// the list (`add`, `add2`, `addTop`) orders it, rebuilds the rows and replaces the scene's
// player-info cache `puncteArray` with the listed players' records. The set-up that names the
// title and the tabs runs 300 ms after the window was made, unless it has gone by then. Drawn
// with the app's ui parts and theme on the 1088 x 640 design.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/Button.h"
#include "app/ui/TextInput.h"
#include "app/windows/ScreenBackground.h"
#include "app/windows/Window.h"
#include "app/windows/WindowRules.h"
#include "lobby/people/PeopleRow.h"
#include "lobby/people/PersonEntries.h"
#include "lobby/rows/LobbyList.h"
#include "platform/display/TextField.h"
#include "platform/pictures/PictureLoader.h"
#include "table/connection/TimerSlot.h"

namespace lobby {

// A tab of the people window: state 1 idle (tappable), 2 selected.
class PeopleTab : public app::ui::Button {
public:
    static std::shared_ptr<PeopleTab> create(double width, double height, Handler onClick);
    void setState(int state);
    int state() const { return state_; }

protected:
    using app::ui::Button::Button;
    void drawFace(platform::Graphics& g, bool pressed) const override;

private:
    int state_ = 1;
};
using PeopleTabPtr = std::shared_ptr<PeopleTab>;

// `cautare_176`: the search panel over the whole window.
class SearchPanel : public platform::Sprite {
public:
    static std::shared_ptr<SearchPanel> create();
    platform::SpritePtr back;
    platform::TextFieldPtr txt, txt2, txt3;
    std::shared_ptr<app::ui::TextInput> nume;
    std::shared_ptr<app::ui::Button> but;
    std::shared_ptr<app::ui::CloseButton> xbut;

private:
    void build();
};

class PeopleWindow : public app::Window {
public:
    // Removed last but one when all windows close.
    static constexpr app::WindowRules kRules{.field = "prieteniWin", .closeOrder = 22};
    static constexpr double kListTop = 97;  // where the list rests at its start
    static constexpr double kRowStep = 90;  // rows stand this far apart, in the list's units
    static constexpr int kPageRows = 5;
    static constexpr int kSetUpMs = 300;
    static constexpr int kNameLimit = 30;  // the search field's characters
    // The most entries of a list the window shows; the rest of an oversized list is dropped.
    static constexpr int kMostRows = 1000;

    // What the window asks of the people owner.
    struct Actions {
        std::function<void(int tab)> tab;  // an idle tab was tapped: 1, 2 or 4
        std::function<void(const std::string& name)> search;
        std::function<void(const std::string& name)> row;
    };

    static std::shared_ptr<PeopleWindow> create(app::WindowKit& kit, platform::PictureLoader* pictures, Actions actions);

    // `add` (friends and search results), `add2` (inbox), `addTop`: the list ordered, the rows
    // made, `puncteArray` replaced; returns the list as ordered.
    platform::Value fill(people::ListKind kind, const platform::Value& list);
    // The set-up of the title and tabs (run by the window's own timer).
    void setUp();
    bool setUpDone() const { return setUpDone_; }

    // The search panel: opened by `b3`, closed by its cross; its button searches.
    void openSearch();
    void closeSearch();
    void searchClicked();
    // The no-results line of a search.
    void showNoResults();
    // The page buttons, each moving the list on the next frame.
    void pageUp();
    void pageDown();
    void reArrangeItems(const app::ScreenOffsets& fit) override;

    int tip = 0;  // friends 1, inbox 2, search 3; top lists: daily 1, weekly 2, all time 3
    platform::TextFieldPtr txt, infoTxt, txt2;
    PeopleTabPtr b1, b2, b4;
    std::shared_ptr<app::ui::Button> b3, up, down;
    rows::LobbyListPtr cambuts;
    std::shared_ptr<SearchPanel> cautare;
    // The row views, top first (a row drawn into its picture is no longer on the list).
    const std::vector<PeopleRowPtr>& rows() const { return rows_; }
    const std::vector<std::string>& rowNames() const { return names_; }

private:
    PeopleWindow(app::WindowKit& kit, platform::PictureLoader* pictures, Actions actions);
    void build() override;
    void addBackground();
    void addTabs();
    void addList();
    void addSearch();
    void tabTapped(const PeopleTab& tab, int which);
    void labelTabs(int selected, int first, int second, int fourth);
    void moveList(double by);

    platform::PictureLoader* pictures_;
    Actions actions_;
    table::TimerSlot setUpTimer_;
    bool setUpDone_ = false;
    std::vector<PeopleRowPtr> rows_;
    std::vector<std::string> names_;
    app::ScreenBackground background_;
};

}  // namespace lobby
