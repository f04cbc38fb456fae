// The people lists over the remoting gateway: the top lists `gogoTop` (today, this week, all
// time), the friends list `ffriends` and the message inbox `getMessages`. Each shows the
// loading overlay, takes away the player card and the people window, and asks the server;
// its reply fills the scene's list (`prieteni`, with the friend map `prieteniArray` for the
// friends, or `useriMesaje`) and opens the people window, which the lobby owns and reaches
// through PeopleWindowPort. A list reply that finds the player gone elsewhere (`NEXT_STEP`
// no longer names it) only updates the lists; the inbox opens whatever `NEXT_STEP` holds.
#pragma once

#include <memory>
#include <string>

#include "platform/Value.h"
#include "services/remoting/RemotingGateway.h"

namespace app {
class WindowKit;
}

namespace services {

// The people window and the player card (lobby) as the list replies see them.
class PeopleWindowPort {
public:
    virtual ~PeopleWindowPort() = default;
    // Removes the player card and the people window where they are shown.
    virtual void removePeopleWindows() = 0;
    // The people window opened on a tab with its list.
    virtual void initTop(const platform::Value& list) = 0;
    virtual void initPrieteni(const platform::Value& list) = 0;
    virtual void initMesaje(const platform::Value& list) = 0;
};

class PeopleLists {
public:
    static constexpr const char* kToday = "zilnic";

    explicit PeopleLists(app::WindowKit& kit);
    ~PeopleLists();

    void install(PeopleWindowPort& people) { people_ = &people; }

    // `kind`: "zilnic" (today), "saptamanal" (this week) or "general" (all time).
    void gogoTop(const std::string& kind = kToday);
    void ffriends();
    void getMessages();

    // The result handlers, and the halves they hand the list to.
    void completeHandlerTop(const platform::Value& reply) { completeHandlerTop2(listEntries(reply)); }
    void completeHandlerFFriends(const platform::Value& reply) { completeHandlerFFriends2(listEntries(reply)); }
    void completeHandlerMessages(const platform::Value& reply) { completeHandlerMessages2(listEntries(reply)); }
    void completeHandlerTop2(const platform::Value& list);
    void completeHandlerFFriends2(const platform::Value& list);
    void completeHandlerMessages2(const platform::Value& list);

private:
    // The overlay up, the card and the people window away, the call on its way.
    void ask(const std::string& method, const platform::ValueObject& record,
             void (PeopleLists::*handler)(const platform::Value&));
    // The list in `prieteni`; the window opens while `NEXT_STEP` still names `awaited`.
    void showPeople(const platform::Value& list, const char* awaited, void (PeopleWindowPort::*open)(const platform::Value&));
    void clearNewMessages();

    app::WindowKit& kit_;
    RemotingGateway gateway_;
    PeopleWindowPort* people_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace services
