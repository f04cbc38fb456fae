// The people screens against the test peer, with the whole client headless in this process
// and every step a tap or typing on the stage: the friends window from the menu, a search for
// one of the peer's players, his card from the results, a friend added, and a message sent
// that then shows in the conversation with his answer.
#include <gtest/gtest.h>

#include <chrono>

#include "app/Scene.h"
#include "e2e/support/ClientFixture.h"
#include "lobby/main_menu/MainMenu.h"
#include "lobby/people/People.h"
#include "platform/display/Stage.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

class PeopleE2ETest : public ClientFixture {
protected:
    lobby::People& people() { return client->people(); }
    void toTheMenu() {
        launch();
        ASSERT_TRUE(runUntil([&] { return menuShown() && scene().navigation.NEXT_STEP.empty(); }, 20s)) << peerOutput();
        runUntil([] { return false; }, 300ms);
    }
    // Frames for a while, so that timers and drop-ins are over.
    void settle(std::chrono::milliseconds time = 600ms) {
        runUntil([] { return false; }, time);
    }
    // The friends window from the menu.
    void openFriends() {
        clickMenu("bfriends");
        ASSERT_TRUE(runUntil([&] { return people().prieteniWin.shown(); }, 10s)) << peerOutput();
        settle();
    }
    // The search panel of the window shown, the name typed and the search sent.
    void search(const std::string& name) {
        auto window = people().prieteniWin.get();
        click(*window->b3);
        ASSERT_TRUE(window->cautare->visible());
        type(window->cautare->nume->field(), name);
        click(*window->cautare->but);
    }
    bool resultsShown() { return people().prieteniWin.shown() && people().prieteniWin->tip == 3; }
    // The card of the first row of the window shown, once it shows.
    std::shared_ptr<lobby::PlayerCard> openFirstRow() {
        click(*people().prieteniWin->cambuts->getChildAt(0));
        if (!runUntil([&] { return people().playerInfo.shown() && people().playerInfo->visible(); }, 10s)) return nullptr;
        return people().playerInfo.get();
    }
};

TEST_F(PeopleE2ETest, SearchAPlayerAddHimAsAFriendAndWriteToHim) {
    toTheMenu();
    openFriends();
    screenshot("people-friends.png");

    search("MariaP");
    ASSERT_TRUE(runUntil([&] { return resultsShown(); }, 10s)) << peerOutput();
    settle(1500ms);  // the set-up and the row pictures
    auto window = people().prieteniWin.get();
    ASSERT_FALSE(window->rowNames().empty());
    EXPECT_EQ(window->rowNames()[0], "MariaP");
    screenshot("people-search.png");

    auto card = openFirstRow();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->uname, "MariaP");
    EXPECT_EQ(card->tip, 2);
    settle(1000ms);  // the picture
    screenshot("people-card.png");

    click(*card->b1.button);
    ASSERT_TRUE(runUntil([&] { return !card->b1.button->visible(); }, 10s)) << peerOutput();
    EXPECT_EQ(card->stat->text(), "MariaP " + scene().lists.lang(183));
    EXPECT_EQ(scene().lists.prieteniArray["MariaP"].toNumber(), 1);

    type(card->messages->txt->field(), "Salut Maria!");
    click(*card->b3.button);
    ASSERT_TRUE(runUntil([&] { return card->messages->chat->htmlText().find("Salut Maria!") != std::string::npos; }, 15s))
        << peerOutput();
    EXPECT_EQ(card->messages->txt->text(), "") << "the input is emptied once sent";
    // The peer's player answers his first message; a poll brings it.
    ASSERT_TRUE(runUntil([&] { return card->messages->DATA.size() >= 2; }, 15s)) << peerOutput();
    settle();
    screenshot("people-conversation.png");
}

// Slow and failing replies: a late search with no result says so and leaves the panel open,
// the pictures that fail leave the rows as they are, and a full block list keeps the button.
TEST_F(PeopleE2ETest, ALateEmptySearchFailingPicturesAndAFullBlockList) {
    toTheMenu();
    ASSERT_TRUE(control().loadScenarioFile(std::string(POKER_SOURCE_DIR) + "/tools/testpeer/scenarios/people-failures.json"))
        << control().lastError();
    openFriends();
    auto window = people().prieteniWin.get();
    search("MariaP");
    ASSERT_TRUE(runUntil([&] { return window->cautare->txt3->text() == "No players found."; }, 10s)) << peerOutput();
    EXPECT_TRUE(window->cautare->visible());
    EXPECT_EQ(people().prieteniWin.get(), window);

    click(*window->cautare->but);  // the name is still there; the world answers now
    ASSERT_TRUE(runUntil([&] { return resultsShown(); }, 10s)) << peerOutput();
    settle(1500ms);
    ASSERT_EQ(people().prieteniWin->rowNames().size(), 1u);
    EXPECT_TRUE(people().prieteniWin->rows()[0]->parent()) << "a row whose picture failed keeps its live lines";
    auto card = openFirstRow();
    ASSERT_TRUE(card);
    click(*card->b2.button);
    ASSERT_TRUE(card->blockb1->visible());
    click(*card->blockb1);
    ASSERT_TRUE(runUntil([&] { return card->stat->text() == scene().lists.lang(186); }, 10s)) << peerOutput();
    EXPECT_TRUE(card->b2.button->visible());
    EXPECT_EQ(scene().identity.blocked_users.find("MariaP"), std::string::npos);
}

}  // namespace
}  // namespace e2e
