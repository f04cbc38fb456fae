// The bonus wheel and the trophy room against the test peer, the whole client headless in this
// process and every step a tap on the stage: the menu's bonus button opens the wheel the
// server offers, a spin rests in the server's sector, credits its prize at once and queues the
// claim, which the server credits once and settles; the trophy room makes a held trophy the
// stamp, which the next start-up reply brings back.
#include <gtest/gtest.h>

#include <chrono>

#include "app/Scene.h"
#include "e2e/support/ClientFixture.h"
#include "lobby/main_menu/MainMenu.h"
#include "lobby/trophies/TrophyRoom.h"
#include "lobby/wheel/WheelScreen.h"
#include "platform/display/Stage.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using platform::Value;

class WheelAndTrophiesE2ETest : public ClientFixture {
protected:
    void settle(std::chrono::milliseconds time = 500ms) { runUntil([] { return false; }, time); }
    // Launches and waits for the main menu of the start-up reply, the overlay gone.
    void toTheMenu() {
        launch();
        ASSERT_TRUE(runUntil([&] { return menuShown() && scene().navigation.NEXT_STEP.empty(); }, 20s)) << peerOutput();
        settle();
    }
    // Changes this player on the peer; the peer's view of the player after it.
    Value changePlayer(Value change) {
        change.set("username", scene().identity.username);
        auto reply = control().post("/world/account", change);
        EXPECT_TRUE(reply) << control().lastError();
        return reply.value_or(Value());
    }
    std::size_t remotingCalls(const std::string& method) {
        std::size_t n = 0;
        for (const auto& e : control().log("remoting")) n += e.text("method") == method;
        return n;
    }
};

TEST_F(WheelAndTrophiesE2ETest, ASpinCreditsThePrizeAtOnceAndTheQueuedClaimIsCreditedOnce) {
    toTheMenu();
    const double serverBefore = changePlayer(Value::object({{"wheel", 7}})).number("credits");
    toTheMenu();  // the start-up reply offers the spin
    ASSERT_EQ(scene().switches.allowStopOn, 7);
    const double before = scene().balances.credits;

    clickMenu("bonus");
    auto& wheel = client->wheel();
    ASSERT_TRUE(wheel.shown()) << "a new player's last spin is long past";
    settle();  // dropped in
    auto window = wheel.roataWin.get();
    click(*window->but);
    ASSERT_TRUE(window->spinning());
    runUntil([] { return false; }, 700ms);
    ASSERT_TRUE(window->spinning());
    screenshot("bonus-wheel-e2e-spinning.png");

    ASSERT_TRUE(runUntil([&] { return wheel.spinsRunning() == 0; }, 20s));
    EXPECT_GE(window->spin()->angle(), 150);
    EXPECT_LE(window->spin()->angle(), 179);
    EXPECT_EQ(scene().balances.credits, before + 100000) << "credited at once";
    EXPECT_TRUE(scene().windows.wn.shown()) << "the prize notice";
    EXPECT_FALSE(wheel.roataWin);

    // The claim goes out, the server credits it and names the next state; the queue empties.
    ASSERT_TRUE(runUntil([&] { return scene().lists.callsToPHP.size() == 0; }, 15s)) << peerOutput();
    EXPECT_EQ(scene().switches.allowStopOn, 0) << "no spin before the next full hour";
    auto claim = waitForEntry("remoting", [](const Value& e) { return e.text("method") == "consumaBonus"; }, 1s);
    ASSERT_TRUE(claim);
    EXPECT_EQ((*claim)["args"][0].number("tip"), 7);
    EXPECT_EQ(changePlayer(Value::object()).number("credits"), serverBefore + 100000);

    // Nothing sends it again.
    const std::size_t claims = remotingCalls("consumaBonus");
    settle(6s);
    EXPECT_EQ(remotingCalls("consumaBonus"), claims);
    EXPECT_EQ(changePlayer(Value::object()).number("credits"), serverBefore + 100000);
}

TEST_F(WheelAndTrophiesE2ETest, TheTrophyRoomMakesAHeldTrophyTheStamp) {
    toTheMenu();
    changePlayer(Value::object({{"trophies", Value::array({0, 2, 0, 0, 0, 0, 0})}}));
    toTheMenu();
    clickMenu("trophyBut");
    auto& trophies = client->trophies();
    ASSERT_TRUE(trophies.trophyROOM.shown());
    EXPECT_FALSE(menuShown());
    auto room = trophies.trophyROOM.get();
    EXPECT_EQ(room->tt[1]->text(), "x2");
    settle(3s);  // the fade has run
    screenshot("trophy-room-e2e.png");

    click(*room->t[1]);
    ASSERT_TRUE(room->blockb1->visible());
    click(*room->blockb1);
    EXPECT_EQ(room->txt->text(), "Loading..");
    ASSERT_TRUE(runUntil([&] { return scene().identity.stamp == 2; }, 10s)) << peerOutput();
    EXPECT_EQ(room->txt->text(), scene().lists.lang(318));

    toTheMenu();
    EXPECT_EQ(scene().identity.stamp, 2) << "the server kept it";
}

}  // namespace
}  // namespace e2e
