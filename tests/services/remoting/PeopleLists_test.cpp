// The people lists: each call shows the overlay, takes the people windows away and sends its
// record; its reply fills the scene's list whatever the form of the collection, and opens the
// people window only while the player still waits for that list (the inbox always opens).
#include "services/remoting/PeopleLists.h"

#include <gtest/gtest.h>

#include "app/support/AppFixture.h"
#include "app/windows/LoadingOverlay.h"
#include "services/support/FakeRemoting.h"

namespace services::testing {
namespace {

using platform::Value;

// Records the order of the window calls and the last list handed over. No real window is opened,
// so the tests see just what PeopleLists asks for.
struct RecordingPeople final : PeopleWindowPort {
    void removePeopleWindows() override { calls.push_back("remove"); }
    void initTop(const Value& l) override { calls.push_back("top"), list = l; }
    void initPrieteni(const Value& l) override { calls.push_back("friends"), list = l; }
    void initMesaje(const Value& l) override { calls.push_back("inbox"), list = l; }
    std::vector<std::string> calls;
    Value list;
};

class PeopleListsTest : public apptest::AppFixture {
protected:
    void SetUp() override {
        start();
        // The overlay from the start is dropped, so that one seen later was raised by a list call.
        dropLoadingOverlay();
        scene().identity.useru = "77";
        remoting = std::make_unique<FakeRemoting>(scene());
        lists = std::make_unique<PeopleLists>(kit());
        lists->install(people);
    }
    Value entry(const char* name, double points) { return Value::object({{"username", name}, {"puncte", points}}); }
    bool loadingShown() { return scene().loading().shown(); }

    RecordingPeople people;
    std::unique_ptr<FakeRemoting> remoting;
    std::unique_ptr<PeopleLists> lists;
};

TEST_F(PeopleListsTest, EachCallSendsItsRecordAfterTakingThePeopleWindowsAway) {
    struct Case {
        const char* target;
        std::function<void()> call;
        Value record;
        const char* nextStep;
    };
    // The order matters for the last case: the inbox does not set the step, so the "prieteni"
    // expected there is what the friends call before it has left behind.
    const Case cases[] = {
        {"UsersService.getTop", [&] { lists->gogoTop("saptamanal"); },
         Value::object({{"uid", "77"}, {"joc", "poker"}, {"tip", "saptamanal"}, {"cod", "code777"}}), "top"},
        {"UsersService.getFriends", [&] { lists->ffriends(); },
         Value::object({{"uid", "77"}, {"joc", "poker"}, {"cod", "code777"}}), "prieteni"},
        {"UsersService.getMessages", [&] { lists->getMessages(); },
         Value::object({{"uid", "77"}, {"clientId", "77"}, {"tip", 2}, {"joc", "poker"}, {"cod", "code777"}}), "prieteni"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // Calls and overlay are reset in each round, or the checks below could pass on what the
        // previous case did.
        people.calls.clear();
        dropLoadingOverlay();
        c.call();
        EXPECT_TRUE(loadingShown());
        // Before the reply there is just the removal; a window opens when the list is there.
        EXPECT_EQ(people.calls, std::vector<std::string>{"remove"});
        EXPECT_EQ(remoting->sent().back().target, c.target);
        EXPECT_EQ(remoting->sent().back().record, c.record);
        EXPECT_EQ(scene().navigation.NEXT_STEP, c.nextStep) << "the inbox leaves the step as it was";
    }
    // The kind of top list asked for is remembered in the scene, and the two later calls leave it
    // alone.
    EXPECT_EQ(scene().switches.tipTop, "saptamanal");
}

TEST_F(PeopleListsTest, AListReplyInAnyFormGivesItsEntriesInOrder) {
    const Value a = entry("ana", 10), b = entry("bob", 20);
    // The same two entries in three shapes. Keys such as "0" or "ana" are dropped and the entries
    // kept in order, so all three have to give the same plain array.
    const std::pair<const char*, Value> replies[] = {
        {"dense array", Value::array({a, b})},
        {"associative array", Value::object({{"0", a}, {"1", b}})},
        {"keyed by name", Value::object({{"ana", a}, {"bob", b}})},
    };
    for (const auto& [what, reply] : replies) {
        SCOPED_TRACE(what);
        lists->ffriends();
        ASSERT_TRUE(remoting->answer(reply));
        EXPECT_EQ(scene().lists.prieteni, Value::array({a, b}));
        // The friend map is built from the username of each entry and not from the keys of the
        // reply, with 1 as the value.
        EXPECT_EQ(scene().lists.prieteniArray, Value::object({{"ana", 1}, {"bob", 1}}));
        EXPECT_EQ(people.list, scene().lists.prieteni);
    }
    lists->ffriends();
    // The lists hold two friends from the last round, so this also shows that an unusable reply
    // empties the list and does not keep the old one.
    ASSERT_TRUE(remoting->answer(Value("not a list")));
    EXPECT_EQ(scene().lists.prieteni, Value::array()) << "anything else is an empty list";
}

TEST_F(PeopleListsTest, ATopListOvertakenByTheFriendsButtonOpensOnlyTheFriends) {
    // An old friend map is planted, to show which of the two replies touches it.
    scene().lists.prieteniArray = Value::object({{"old", 1}});
    lists->gogoTop();
    lists->ffriends();
    people.calls.clear();
    // Answers the older of the two open calls, the top list. Its entries are still stored, but the
    // step has moved on to the friends, so no window opens.
    ASSERT_TRUE(remoting->answer(Value::array({entry("top1", 900)})));
    EXPECT_TRUE(people.calls.empty()) << "the player went on to the friends";
    EXPECT_EQ(scene().lists.prieteni, Value::array({entry("top1", 900)}));
    EXPECT_EQ(scene().lists.prieteniArray, Value::object({{"old", 1}})) << "a top list leaves the friend map";
    // With the top list answered, the friends call is now the oldest open one, and its reply opens
    // the window the player is waiting for.
    ASSERT_TRUE(remoting->answer(Value::array({entry("pal", 5)})));
    EXPECT_EQ(people.calls, std::vector<std::string>{"friends"});
}

TEST_F(PeopleListsTest, TheInboxAlwaysOpensAndClearsTheKeptNewMessagesSign) {
    // A kept reply that says there are new messages. Opening the inbox has to turn this "1" into
    // "0", or the sign would stay on after the messages were read.
    scene().lists.lastReplyFromHandler1 =
        Value::object({{"dt", Value::object({{"errortxt", "ok"}, {"newmessages", "1"}})}, {"fromCache", true}});
    lists->getMessages();
    // The player has moved to another step while waiting. A top list would stay closed in this
    // case; the inbox opens regardless.
    scene().navigation.NEXT_STEP = "CAMERE";
    ASSERT_TRUE(remoting->answer(Value::array({entry("pen", 1)})));
    EXPECT_EQ(people.calls.back(), "inbox");
    EXPECT_EQ(scene().lists.useriMesaje, Value::array({entry("pen", 1)}));
    EXPECT_EQ(scene().lists.lastReplyFromHandler1["dt"].text("newmessages"), "0");
    // The store keeps the changed reply under the name lastReplyFromHandler2, while the scene has
    // it as lastReplyFromHandler1.
    EXPECT_EQ(store.flushed("tolvarinec2")["lastReplyFromHandler2"]["dt"].text("newmessages"), "0");
    // The overlay is checked after one more frame, as its removal may wait for the next step.
    runtime.step();
    EXPECT_FALSE(loadingShown()) << "the reply hides the overlay";
}

TEST_F(PeopleListsTest, AFaultLeavesTheOverlayAndTheLists) {
    lists->gogoTop();
    ASSERT_TRUE(remoting->fault());
    // A frame is run here as well, so the overlay had the same chance to go as after a good reply
    // and still stays.
    runtime.step();
    EXPECT_TRUE(loadingShown());
    EXPECT_EQ(scene().lists.prieteni, Value::array());
}

}  // namespace
}  // namespace services::testing
