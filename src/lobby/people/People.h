// The people window `prieteniWin` (friends, inbox and search tabs) and the player card
// `playerInfo`: their rules, the back rows that close the card and leave a table for the
// people window, and the openers of the lists. The windows are built here; what the back
// rows read of them already has its place on their classes. The lists come over the remoting
// gateway (services::PeopleLists), whose replies open the window through this class.
#pragma once

#include "app/windows/WindowKit.h"
#include "app/windows/WindowTable.h"
#include "platform/Value.h"
#include "services/remoting/PeopleLists.h"

namespace table {
class TableScreen;
}

namespace lobby {

// The people window: `tip` is the tab shown, 1 friends, 2 inbox, 3 search.
class PeopleWindow : public app::Window {
public:
    static constexpr app::WindowRules kRules{.field = "prieteniWin", .closeOrder = 22};
    using app::Window::Window;
    int tip = 0;
};

// The player card: `tip` 2 is the big card opened from the people lists.
class PlayerCard : public app::Window {
public:
    static constexpr app::WindowRules kRules{.field = "playerInfo", .closeOrder = 12};
    using app::Window::Window;
    int tip = 0;
};

class People : public services::PeopleWindowPort {
public:
    People(app::WindowKit& kit, table::TableScreen& table);

    // The lists the buttons ask for (installed by the composition).
    void useLists(services::PeopleLists& lists) { lists_ = &lists; }

    // The main menu's buttons: the top lists, the friends list, the inbox.
    virtual void gogoTop();
    virtual void ffriends();
    virtual void getMessages();
    // The people window opened, or rebuilt, on a tab with its list.
    void removePeopleWindows() override;
    void initTop(const platform::Value& list) override;
    void initPrieteni(const platform::Value& list) override;
    void initMesaje(const platform::Value& list) override;
    virtual void initCautare(const platform::Value& list);

    app::WindowSlot<PeopleWindow> prieteniWin;
    app::WindowSlot<PlayerCard> playerInfo;

private:
    app::BackStep closePlayerCard();
    app::BackStep tableBackToPeople();
    // The people window on the tab it shows, from the cached lists.
    void rebuildTab();

    app::WindowKit& kit_;
    table::TableScreen& table_;
    services::PeopleLists* lists_ = nullptr;
    // Back row 6: close the player card; row 7: at a table opened from the people lists, back
    // to them without asking.
    app::BackRowEntry closeCard_;
    app::BackRowEntry backToPeople_;
};

}  // namespace lobby
