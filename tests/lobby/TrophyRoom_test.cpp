// The trophy room on the scene: its opener, the counts held, the fade that lights every trophy
// and darkens those not owned again, the dialog of a tap (make the stamp, remove it, or how a
// trophy is won), and the stamp call with its reply, which changes the stamp only while the
// room is shown. A headless picture of the room is written under the build folder.
#include "lobby/trophies/TrophyRoom.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/support/AppFixture.h"
#include "app/windows/LoadingOverlay.h"
#include "services/support/FakeRemoting.h"

namespace lobby {
namespace {

using platform::Value;

struct TrophyRoomTest : apptest::AppFixture {
    void SetUp() override {
        start();
        dropLoadingOverlay();
        for (std::size_t i = 0; i < scene().lists.langs.size(); ++i) scene().lists.langs[i] = "L" + std::to_string(i);
        scene().identity.useru = "77";
        scene().balances.trofeu = {0, 3, 0, 1, 0, 0, 0};
        remoting = std::make_unique<services::testing::FakeRemoting>(scene());
        queue = std::make_unique<services::CallQueue>(kit());
        trophies = std::make_unique<TrophyRoom>(kit());
        queue->install(*trophies);
        trophies->useQueue(*queue);
    }
    TrophyRoomWindow& room() { return *trophies->trophyROOM.get(); }
    void tap(const platform::DisplayObject& o) {
        auto b = o.getBounds(&runtime.stage());
        runtime.stage().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        runtime.stage().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    }
    void tapTrophy(int n) { tap(*room().t[static_cast<std::size_t>(n - 1)]); }
    double darkness(int n) { return room().t[static_cast<std::size_t>(n - 1)]->tint().amount; }
    // Answers the last stamp call as the server does: its callId back.
    void answerStamp() {
        ASSERT_GT(remoting->openCount(), 0u);
        const auto call = remoting->open().back();
        ASSERT_EQ(call.target, "UsersService.addStamp");
        ASSERT_TRUE(remoting->answer(Value::object({{"callId", call.record["callId"]}}), remoting->openCount() - 1));
    }

    std::unique_ptr<services::testing::FakeRemoting> remoting;
    std::unique_ptr<services::CallQueue> queue;
    std::unique_ptr<TrophyRoom> trophies;
};

TEST_F(TrophyRoomTest, OpeningClosesEveryWindowAndShowsTheCountsHeld) {
    app::WindowSlot<app::Window> other(kit().windows(), {.field = "other", .closeOrder = 5});
    show(other, apptest::plainWindow(kit()));
    scene().showLoading();
    trophies->addTrophyRoom();
    EXPECT_FALSE(scene().loading().shown()) << "at once";
    EXPECT_FALSE(other.shown());
    ASSERT_TRUE(trophies->trophyROOM.shown());
    EXPECT_EQ(scene().navigation.NEXT_STEP, "trophyRoom");
    EXPECT_EQ(scene().getChildIndex(scene().uexit), scene().numChildren() - 1) << "the back button on top";
    const char* counts[] = {"x0", "x3", "x0", "x1", "x0", "x0", "x0"};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(room().tt[i]->text(), counts[i]);
    EXPECT_EQ(room().txt2->text(), "L125");
    EXPECT_EQ(room().blockb1->label(), "L124");
    EXPECT_FALSE(room().dialogShown());
    EXPECT_FALSE(room().blockb1->visible());
}

// Waits 21 frames, lights every trophy over 80, darkens those not owned over 79, stops.
TEST_F(TrophyRoomTest, TheFadeWaitsLightsAllThenDarkensThoseNotOwned) {
    trophies->addTrophyRoom();
    frames(21);
    for (int n = 1; n <= 7; ++n) EXPECT_DOUBLE_EQ(darkness(n), 0.8) << "waiting";
    frames(1);
    EXPECT_NEAR(darkness(1), 0.79, 1e-9);
    frames(79);
    for (int n = 1; n <= 7; ++n) EXPECT_NEAR(darkness(n), 0, 1e-9) << "all lit after 80 frames";
    EXPECT_TRUE(room().reverse());
    frames(78);
    EXPECT_NEAR(darkness(1), 0.78, 1e-9);
    frames(1);
    EXPECT_NEAR(darkness(1), 0.79, 1e-9) << "not owned: dark again after 79 frames";
    EXPECT_NEAR(darkness(2), 0, 1e-9) << "owned: stays lit";
    EXPECT_NEAR(darkness(4), 0, 1e-9);
    EXPECT_TRUE(room().fading());
    frames(1);
    EXPECT_FALSE(room().fading()) << "stopped";
    frames(5);
    EXPECT_NEAR(darkness(1), 0.79, 1e-9);
}

TEST_F(TrophyRoomTest, ATapOffersTheStampOrSaysHowTheTrophyIsWon) {
    scene().identity.stamp = 4;
    trophies->addTrophyRoom();
    struct Case {
        int trophy;
        const char* message;
        const char* close;
        bool confirm;
    };
    const Case cases[] = {
        {1, "L311", "OK", false},    // not owned: how it is won
        {7, "L317", "OK", false},
        {2, "L310?", "L125", true},  // owned: make it the stamp
        {4, "L319?", "L125", true},  // the stamp: remove it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trophy);
        tapTrophy(c.trophy);
        EXPECT_EQ(room().selectedTrophy(), c.trophy);
        EXPECT_TRUE(room().dialogShown());
        EXPECT_EQ(room().txt->text(), c.message);
        EXPECT_EQ(room().txt2->text(), c.close);
        EXPECT_EQ(room().blockb1->visible(), c.confirm);
        tap(*room().blockb2);
        EXPECT_FALSE(room().dialogShown());
        EXPECT_FALSE(room().blockb1->visible());
    }
    EXPECT_EQ(remoting->sent().size(), 0u) << "only the confirm calls the server";
}

TEST_F(TrophyRoomTest, ConfirmingSetsTheStampAndReSelectingItRemovesIt) {
    trophies->addTrophyRoom();
    tapTrophy(2);
    tap(*room().blockb1);
    EXPECT_EQ(room().txt->text(), "Loading..");
    EXPECT_EQ(room().txt2->text(), "OK");
    EXPECT_FALSE(room().blockb1->visible());
    ASSERT_EQ(remoting->sent().size(), 1u);
    EXPECT_EQ(remoting->sent()[0].record.number("nr"), 2);
    answerStamp();
    EXPECT_EQ(room().txt->text(), "L318");
    EXPECT_EQ(scene().identity.stamp, 2);

    tap(*room().blockb2);
    tapTrophy(2);
    EXPECT_EQ(room().txt->text(), "L319?") << "the stamp now";
    tap(*room().blockb1);
    answerStamp();
    EXPECT_EQ(room().txt->text(), "L320");
    EXPECT_EQ(scene().identity.stamp, 0);

    // A fault leaves the dialog waiting; closing it and tapping again retries.
    tap(*room().blockb2);
    tapTrophy(4);
    tap(*room().blockb1);
    ASSERT_TRUE(remoting->fault());
    EXPECT_EQ(room().txt->text(), "Loading..");
    tap(*room().blockb2);
    tapTrophy(4);
    tap(*room().blockb1);
    answerStamp();
    EXPECT_EQ(scene().identity.stamp, 4);
}

// The reply names no trophy: it answers the one confirmed, whatever was tapped since, also
// in a room opened again while the call was out.
TEST_F(TrophyRoomTest, AStampReplyAnswersTheTrophyConfirmedNotOneTappedSince) {
    for (bool reopened : {false, true}) {
        SCOPED_TRACE(reopened);
        scene().identity.stamp = 0;
        trophies->addTrophyRoom();
        tapTrophy(2);
        tap(*room().blockb1);
        if (reopened) trophies->addTrophyRoom();
        tap(*room().blockb2);
        tapTrophy(1);  // not owned: only the hint
        answerStamp();
        EXPECT_EQ(scene().identity.stamp, 2);
        EXPECT_EQ(room().txt->text(), "L318");
    }
}

TEST_F(TrophyRoomTest, AStampReplyAfterTheRoomClosedChangesNothing) {
    scene().identity.stamp = 4;
    trophies->addTrophyRoom();
    std::weak_ptr<TrophyRoomWindow> closed = trophies->trophyROOM.get();
    tapTrophy(2);
    tap(*room().blockb1);
    scene().windows.table.cleanWindows();
    EXPECT_FALSE(trophies->trophyROOM.shown());
    answerStamp();
    EXPECT_EQ(scene().identity.stamp, 4) << "the next start-up reply brings it";
    if (auto w = closed.lock()) {
        EXPECT_EQ(w->txt->text(), "Loading..");
    }
}

TEST_F(TrophyRoomTest, Screenshot) {
    scene().identity.stamp = 2;
    trophies->addTrophyRoom();
    frames(200);  // the fade has run
    tapTrophy(2);
    std::filesystem::create_directories(POKER_BINARY_DIR "/screenshots");
    std::string error;
    runtime.renderToImage();
    ASSERT_TRUE(runtime.saveScreenshot(POKER_BINARY_DIR "/screenshots/trophy-room.png", &error)) << error;
    EXPECT_EQ(apptest::unknownGlyphs(room()), 0);
}

}  // namespace
}  // namespace lobby
