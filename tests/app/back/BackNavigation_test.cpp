// The back action over the scene: what always comes first, the first row that holds in rank
// order (one press closes one layer, unless its row goes on), the way back to the main menu
// when none holds, the button that acts on the next queue run and the key that acts at once
// away from the main menu.
#include "app/back/BackNavigation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/AdvertObject.h"
#include "app/support/AppFixture.h"

namespace app {
namespace {

// Counts the calls instead of closing anything, which shows that this step runs even when another
// row takes the press.
struct RecordingAdvert : AdvertObject {
    void closeSocialLoginView() override { ++socialLoginCloses; }
    int socialLoginCloses = 0;
};

struct Back : apptest::AppFixture {
    // The advert object is set on the root, so the start has to come first. The extra frame brings
    // the scene to the state in which a back press is expected.
    void SetUp() override {
        start();
        dropLoadingOverlay();
        root->setAdvertObject(advert);
        frames(1);  // the scene's second frame script
    }
    // A row that holds while `open` is true; its press closes it, or goes on.
    BackRow row(int rank, const char* what, bool& open, BackStep step = BackStep::Done) {
        // The row keeps a reference to the flag. The flag must therefore live longer than the
        // row's entry, which the tests ensure by declaring their flags before the entries.
        return {rank, what, [&open] { return open; }, [this, &open, what, step] {
                    open = false;
                    acted.emplace_back(what);
                    return step;
                }};
    }
    WindowTable& table() { return scene().windows.table; }

    std::shared_ptr<RecordingAdvert> advert = std::make_shared<RecordingAdvert>();
    std::vector<std::string> acted;
};

// The rows are entered as 8, 3, 2 to show that rank decides and not the order of entry. Row 2 is
// closed and is passed over, so the first press takes 3 and the second takes 8. With a row found
// both times, the scene does not restart.
TEST_F(Back, OnePressClosesTheFirstOpenRowByRankAfterTheAlwaysFirstSteps) {
    bool wheel = true, table2 = true, notice = false;
    BackRowEntry eight{table(), row(8, "table", table2)};
    BackRowEntry three{table(), row(3, "wheel", wheel)};
    BackRowEntry two{table(), row(2, "notice", notice)};
    auto tournament = Notice2Window::showTournamentNotice(kit(), 18, 22);
    clock.advance(5000);
    EXPECT_EQ(uExitFrame(scene()), 3);
    EXPECT_EQ(acted, std::vector<std::string>{"wheel"});
    EXPECT_FALSE(tournament->parent()) << "the tournament notice goes and the press goes on";
    EXPECT_FALSE(scene().windows.notice2);
    EXPECT_EQ(advert->socialLoginCloses, 1);
    EXPECT_EQ(scene().adTime, std::floor(clock.epochMs() / 1000)) << "the advert moment";
    EXPECT_EQ(uExitFrame(scene()), 8);
    EXPECT_EQ(startup.mobilInits, 0);
}

// Row 4 acts and goes on, row 9 acts and ends the press, so the result is 9. Only the tutorial is
// opened again for the second press; it goes on and finds nothing, which gives the exit rank and
// one restart.
TEST_F(Back, ARowThatGoesOnLetsTheNextOneActInTheSamePress) {
    bool tutorial = true, blocked = true;
    BackRowEntry four{table(), row(4, "tutorial", tutorial, BackStep::GoOn)};
    BackRowEntry nine{table(), row(9, "blocked", blocked)};
    EXPECT_EQ(uExitFrame(scene()), 9);
    EXPECT_EQ(acted, (std::vector<std::string>{"tutorial", "blocked"}));
    tutorial = true;
    EXPECT_EQ(uExitFrame(scene()), kGoExitRank) << "with nothing after it, the press leaves for the menu";
    EXPECT_EQ(startup.mobilInits, 1);
}

TEST_F(Back, WithNothingOpenTheWayBackLeavesTheTableAndRestarts) {
    // The role decides what the exit does with a slot: the table screen is taken off the stage and
    // its slot emptied, while the hand view is only taken off the stage.
    WindowSlot<Window> tableWin{table(), {.field = "tableWin", .role = WindowRole::TableScreen}};
    WindowSlot<Window> joc{table(), {.field = "joc", .role = WindowRole::HandView}};
    auto screen = show(tableWin, apptest::plainWindow(kit()));
    auto hand = show(joc, apptest::plainWindow(kit()));
    auto mnc = std::make_shared<apptest::FakeConnection>("mnc", clock, runtime.timers());
    auto tournc = std::make_shared<apptest::FakeConnection>("tournc", clock, runtime.timers());
    // Both connections are brought up first, so Closed afterwards is the work of the exit and not
    // their starting state.
    mnc->up();
    tournc->up();
    scene().connections.mnc = mnc;
    scene().connections.tournc = tournc;
    scene().statInfo->setText("Error 031");

    EXPECT_EQ(uExitFrame(scene()), kGoExitRank);
    EXPECT_FALSE(screen->parent());
    EXPECT_FALSE(tableWin);
    EXPECT_FALSE(hand->parent());
    EXPECT_EQ(joc.get(), hand) << "the hand view's field keeps it";
    EXPECT_EQ(mnc->state(), RtmpConnection::State::Closed);
    EXPECT_EQ(tournc->state(), RtmpConnection::State::Closed);
    EXPECT_TRUE(mnc->sent.empty()) << "no leave call on this route";
    EXPECT_EQ(scene().statInfo->text(), "");
    EXPECT_EQ(startup.mobilInits, 1);
}

// The release only queues the action, so nothing has restarted until the next frame has run.
// Escape acts inside the key event, without a frame. Once a window with the main menu role is
// open, Escape no longer restarts and the count stays at 2.
TEST_F(Back, TheButtonActsOnTheNextQueueRunTheKeyAtOnceAwayFromTheMainMenu) {
    auto b = scene().uexit->getBounds(nullptr);
    runtime.stage().pointerDown(b.x + 5, b.y + 5);
    runtime.stage().pointerUp(b.x + 5, b.y + 5);
    EXPECT_EQ(startup.mobilInits, 0);
    frames(1);
    EXPECT_EQ(startup.mobilInits, 1);

    runtime.stage().keyDown(platform::keys::kEscape);
    EXPECT_EQ(startup.mobilInits, 2);
    WindowSlot<Window> menu{table(), {.field = "firstwin", .role = WindowRole::MainMenu}};
    show(menu, apptest::plainWindow(kit()));
    runtime.stage().keyDown(platform::keys::kEscape);
    EXPECT_EQ(startup.mobilInits, 2) << "on the main menu the key keeps the platform's meaning";
}

}  // namespace
}  // namespace app
