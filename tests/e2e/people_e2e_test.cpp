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
    void click(const platform::DisplayObject& object) {
        auto b = object.getBounds(&runtime->stage());
        runtime->stage().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        runtime->stage().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
        runtime->runFrame();
    }
    void type(const platform::TextFieldPtr& field, const std::string& text) {
        runtime->stage().setFocus(field);
        runtime->stage().textInput(text);
    }
    void toTheMenu() {
        launch();
        ASSERT_TRUE(runUntil([&] { return menuShown() && scene().navigation.NEXT_STEP.empty(); }, 20s)) << peerOutput();
        runUntil([] { return false; }, 300ms);
    }
    // Frames for a while, so that timers and drop-ins are over.
    void settle(std::chrono::milliseconds time = 600ms) {
        runUntil([] { return false; }, time);
    }
};

TEST_F(PeopleE2ETest, SearchAPlayerAddHimAsAFriendAndWriteToHim) {
    toTheMenu();
    click(*client->mainMenu().firstwin->element("bfriends"));
    ASSERT_TRUE(runUntil([&] { return people().prieteniWin.shown(); }, 10s)) << peerOutput();
    settle();
    screenshot("people-friends.png");

    auto window = people().prieteniWin.get();
    click(*window->b3);
    ASSERT_TRUE(window->cautare->visible());
    type(window->cautare->nume->field(), "MariaP");
    click(*window->cautare->but);
    ASSERT_TRUE(runUntil([&] { return people().prieteniWin.shown() && people().prieteniWin->tip == 3; }, 10s))
        << peerOutput();
    settle(1500ms);  // the set-up and the row pictures
    window = people().prieteniWin.get();
    ASSERT_FALSE(window->rowNames().empty());
    EXPECT_EQ(window->rowNames()[0], "MariaP");
    screenshot("people-search.png");

    click(*window->cambuts->getChildAt(0));
    ASSERT_TRUE(runUntil([&] { return people().playerInfo.shown() && people().playerInfo->visible(); }, 10s));
    auto card = people().playerInfo.get();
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

}  // namespace
}  // namespace e2e
