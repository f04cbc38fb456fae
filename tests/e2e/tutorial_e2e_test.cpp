// The tutorial from the main menu against the test peer: the menu's tutorial button opens it
// in place of the menu; the back button leaves it for the main menu again, and so does the
// button of its last step.
#include <gtest/gtest.h>

#include <chrono>

#include "app/Scene.h"
#include "e2e/support/ClientFixture.h"
#include "lobby/main_menu/MainMenu.h"
#include "lobby/tutorial/Tutorial.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

struct TutorialE2ETest : ClientFixture {
    void tap(const platform::DisplayObject& o) {
        auto b = o.getBounds(&runtime->stage());
        runtime->stage().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        runtime->stage().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    }
    lobby::Tutorial& tutorial() { return client->tutorial(); }
    void openFromTheMenu() {
        ASSERT_TRUE(runUntil([&] { return menuShown(); }, 20s)) << status() << peerOutput();
        client->mainMenu().firstwin->tap("bdemo");
        ASSERT_TRUE(tutorial().demowin.shown());
        EXPECT_FALSE(menuShown());
        EXPECT_TRUE(scene().flags.vazutDemo);
    }
};

TEST_F(TutorialE2ETest, TheMenusButtonOpensItAndBothWaysOutReturnToTheMenu) {
    launch();
    openFromTheMenu();
    runUntil([] { return false; }, 300ms);
    screenshot("tutorial-from-menu.png");
    // The back button: the press runs on the next queue run and ends in the reload.
    tap(*scene().uexit);
    ASSERT_TRUE(runUntil([&] { return menuShown(); }, 15s)) << status();
    EXPECT_FALSE(tutorial().demowin.shown());

    openFromTheMenu();
    for (int step = 1; step <= 6; ++step) tap(*tutorial().demowin->next);
    ASSERT_EQ(tutorial().demowin->currentFrame(), 7);
    tap(*tutorial().demowin->next);
    EXPECT_FALSE(tutorial().demowin.shown());
    ASSERT_TRUE(runUntil([&] { return menuShown(); }, 15s)) << status();
}

}  // namespace
}  // namespace e2e
