// The people screens: the people window `prieteniWin` (friends, inbox, search results and the
// top lists) and the player card `playerInfo`, with their rules, the back rows that close the
// card and leave a table for the people window, the openers of the window on each list
// (`initPrieteni`, `initMesaje`, `initCautare`, `initTop`), the player search, the card's
// opener `addPlayerInfo` (from a seat at the table or a row of the lists), and the friend,
// block and report requests with their replies. The lists come over the remoting gateway
// (services::PeopleLists), whose replies open the window through this class; the table asks
// for the card and the chat's report through table::PlayerCardPort.
//
// Each friend, block and report request remembers the player it was made for: its reply acts
// on that player, and on the card only while the card shown is his.
#pragma once

#include <functional>
#include <string>

#include "app/windows/WindowKit.h"
#include "app/windows/WindowTable.h"
#include "lobby/people/PeopleWindow.h"
#include "lobby/people/PlayerCard.h"
#include "platform/Value.h"
#include "platform/net/Gateway.h"
#include "platform/pictures/PictureLoader.h"
#include "services/remoting/PeopleLists.h"
#include "table/screen/PlayerCardPort.h"

namespace table {
class TableConnection;
class TableScreen;
}  // namespace table

namespace lobby {

class People : public services::PeopleWindowPort, public table::PlayerCardPort, private PlayerCardHost {
public:
    static constexpr const char* kSearchPath = "/php/gatewayCautareJucator.php";
    static constexpr const char* kAddFriendPath = "/php/gatewaydunevoAddFriend.php";
    static constexpr const char* kDelFriendPath = "/php/gatewaydunevoDelFriend.php";
    static constexpr const char* kBlockPath = "/php/gatewaydunevoBlockUser.php";
    static constexpr const char* kReportPath = "/php/gatewaydunevoReportUser.php";

    // What the screens work with: the gateway scripts, the table connection (mute and thrown
    // items go to the table server while it is up) and the picture loader (null: no pictures).
    struct Ports {
        platform::Gateway& gateway;
        table::TableConnection& table;
        platform::PictureLoader* pictures = nullptr;
    };

    People(app::WindowKit& kit, table::TableScreen& table, Ports ports);

    // The lists the buttons ask for (installed by the composition).
    void useLists(services::PeopleLists& lists) { lists_ = &lists; }
    // The own chips at the table, which the thrown items' confirmation weighs.
    void useOwnChips(std::function<double()> chips) { ownChips_ = std::move(chips); }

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

    // `searchPlayer` and its reply `completeHandlerCautareJucator`.
    void searchPlayer(const std::string& name);
    void completeHandlerCautareJucator(const platform::FormData& reply);

    // The card of a player of `puncteArray`: `tip` 1 the seat card, 2 the list card. A name
    // without a record opens nothing.
    void addPlayerInfo(const std::string& name) override { addPlayerInfo(name, people::kSeatCard); }
    void addPlayerInfo(const std::string& name, int tip);

    // The requests about a player and their replies (the seat card's report and the table
    // chat's use reportUser).
    void addFriend(const platform::Value& uid, const std::string& name) override;
    void delFriend(const platform::Value& uid, const std::string& name) override;
    void blockUser(const platform::Value& uid, const std::string& name) override;
    void reportUser(const platform::Value& uid, const std::string& name) override;
    void completeHandlerAddFriend(const std::string& name);
    void completeHandlerDelFriend(const std::string& name);
    void completeHandlerBlockUser(const std::string& name, const platform::FormData& reply);
    void completeHandlerReportUser(const std::string& name);

    app::WindowSlot<PeopleWindow> prieteniWin;
    app::WindowSlot<PlayerCard> playerInfo;

private:
    // PlayerCardHost.
    void bombUser(const platform::Value& uid, const std::string& kind) override;
    double ownChips() const override { return ownChips_ ? ownChips_() : 0; }

    void openWindow(people::ListKind kind, const platform::Value& list, int tip);
    void removeMainMenu();
    // The row tap `b1clk`: the player's unread count cleared in the cached inbox, his card.
    void rowTapped(const std::string& name);
    void tabTapped(int tab);
    // `prieteni` holds the friends list last shown (it also holds the top lists).
    bool friendsCached() const;
    void showFriends();
    // The card shown, when it is the card of `name`.
    PlayerCard* cardOf(const std::string& name) const;
    // One of the card's scripts about a player; the reply goes to `done`.
    void postAbout(const char* path, platform::FormPairs fields, std::function<void(const platform::FormData&)> done);
    platform::FormPairs aboutFields(const platform::Value& uid, const std::string& name) const;
    void muteUser(const platform::Value& uid);

    app::BackStep closePlayerCard();
    app::BackStep tableBackToPeople();
    // The people window on the tab it shows, from the cached lists.
    void rebuildTab();

    app::WindowKit& kit_;
    table::TableScreen& table_;
    Ports ports_;
    services::PeopleLists* lists_ = nullptr;
    std::function<double()> ownChips_;
    platform::Value friendsShown_;  // the friends list last shown, the very list `prieteni` held
    // Back row 6: close the player card; row 7: at a table opened from the people lists, back
    // to them without asking.
    app::BackRowEntry closeCard_;
    app::BackRowEntry backToPeople_;
};

}  // namespace lobby
