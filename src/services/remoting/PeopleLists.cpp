/*
 * Asks the server for the top, friends and message lists and passes the replies to the people
 * window. A request leaves through ask(); its reply comes back through a completeHandler, which
 * normalises it with listEntries(), and then that handler's second half, which stores the list in
 * the scene state and opens the window. NEXT_STEP is written before a top or friends request and
 * compared again when the reply arrives.
 */
#include "services/remoting/PeopleLists.h"

#include "app/NamedCall.h"
#include "app/Scene.h"
#include "app/windows/WindowKit.h"

namespace services {

using platform::Value;

namespace {

// Until the lobby's people window is installed.
struct NoPeopleWindow final : PeopleWindowPort {
    void removePeopleWindows() override {}
    void initTop(const Value&) override { app::reportNotBuilt("initTop"); }
    void initPrieteni(const Value&) override { app::reportNotBuilt("initPrieteni"); }
    void initMesaje(const Value&) override { app::reportNotBuilt("initMesaje"); }
};

// people_ starts out pointing here and install() takes a reference, so the pointer is never null
// and its calls need no check.
NoPeopleWindow noPeopleWindow;

}  // namespace

PeopleLists::PeopleLists(app::WindowKit& kit) : kit_(kit), gateway_(kit), people_(&noPeopleWindow) {}

PeopleLists::~PeopleLists() { *alive_ = false; }

void PeopleLists::ask(const std::string& method, const platform::ValueObject& record,
                      void (PeopleLists::*handler)(const Value&)) {
    kit_.showLoading();
    people_->removePeopleWindows();
    // The callback holds only a weak reference, so a reply that comes after destruction finds
    // alive_ gone and does not touch `this`.
    std::weak_ptr<bool> alive = alive_;
    gateway_.call(method, record, [this, alive, handler](const Value& reply) {
        if (alive.lock()) (this->*handler)(reply);
    });
}

void PeopleLists::gogoTop(const std::string& kind) {
    auto& s = kit_.state();
    s.navigation.NEXT_STEP = "top";
    s.switches.tipTop = kind;
    ask("getTop", gateway_.record({{"joc", "poker"}, {"tip", kind}}), &PeopleLists::completeHandlerTop);
}

void PeopleLists::ffriends() {
    kit_.state().navigation.NEXT_STEP = "prieteni";
    ask("getFriends", gateway_.record({{"joc", "poker"}}), &PeopleLists::completeHandlerFFriends);
}

void PeopleLists::getMessages() {
    const Value useru = kit_.state().identity.useru;
    ask("getMessages", gateway_.record({{"clientId", useru}, {"tip", 2}, {"joc", "poker"}}),
        &PeopleLists::completeHandlerMessages);
}

void PeopleLists::showPeople(const Value& list, const char* awaited, void (PeopleWindowPort::*open)(const Value&)) {
    auto& s = kit_.state();
    // The overlay comes down and the list is stored even when the player has moved on: a top reply
    // that finds NEXT_STEP at "prieteni" opens nothing.
    kit_.hideLoading();
    s.lists.prieteni = list;
    if (s.navigation.NEXT_STEP == awaited) (people_->*open)(s.lists.prieteni);
}

// A top list leaves the friend map as it is.
void PeopleLists::completeHandlerTop2(const Value& list) { showPeople(list, "top", &PeopleWindowPort::initTop); }

void PeopleLists::completeHandlerFFriends2(const Value& list) {
    // Built afresh, so former friends drop out, and stored before showPeople() so that the map is
    // current when the window opens.
    Value friends = Value::object();
    for (const Value& entry : list.arrayRef())
        if (!entry["username"].isNone()) friends.set(entry.text("username"), 1);
    kit_.state().lists.prieteniArray = friends;
    showPeople(list, "prieteni", &PeopleWindowPort::initPrieteni);
}

void PeopleLists::completeHandlerMessages2(const Value& list) {
    auto& s = kit_.state();
    kit_.hideLoading();
    s.lists.useriMesaje = list;
    people_->initMesaje(s.lists.useriMesaje);
    clearNewMessages();
}

// The kept start-up reply forgets its new-messages sign: the inbox has been seen.
void PeopleLists::clearNewMessages() {
    Value kept = kit_.state().lists.lastReplyFromHandler1;
    if (!kept["dt"].isObject()) return;
    Value dt = kept["dt"];
    dt.set("newmessages", "0");
    // The changed `dt` is put back and the whole reply handed to the scene, so the update does not
    // rely on Value sharing storage.
    kept.set("dt", dt);
    kit_.scene().keepStartupReply(kept);
}

}  // namespace services
