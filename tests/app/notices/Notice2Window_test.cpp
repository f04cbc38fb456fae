// The game side's two-button notice: the stake and rule notices before joining, the leave
// confirmation and its stay, and the tournament notice that restarts at once.
#include "app/notices/Notice2Window.h"

#include <gtest/gtest.h>

#include "app/support/AppFixture.h"

namespace {

using app::Notice2Window;

// The texts go straight into the scene's language list, and the notices build their wording and
// button labels from these entries. Each test's expected strings are therefore made of the values
// set here.
struct Notices : apptest::AppFixture {
    void SetUp() override {
        start();
        dropLoadingOverlay();
        auto& l = scene().lists.langs;
        l[19] = "Stay";
        l[34] = "Join";
        l[124] = "Leave";
        l[125] = "Stay here";
        l[192] = "Tournament hours";
        l[193] = "Come back then";
        l[228] = "Special rules.";
        l[240] = "Not enough points";
        l[241] = "stakes";
        // 30000 credits count as too few for the multiplier 40, while the test for 20 joins with
        // only 10000. A test that needs another balance must set it before it calls
        // noticeMultiplu.
        scene().balances.credits = 30000;
    }
    std::shared_ptr<Notice2Window> make() {
        auto w = Notice2Window::create(kit());
        scene().addChild(w);
        return w;
    }
    // The next frame runs the action a click armed.
    void nextFrame() {
        // The frame event is broadcast directly instead of stepping the runtime, so a test can
        // look at the state between a press and the frame that acts on it.
        platform::Event e(platform::events::kEnterFrame, false);
        platform::DisplayObject::broadcast(e);
    }
};

TEST_F(Notices, StakeNoticeWithAShortBalance) {
    auto w = make();
    // noticeRegula1 has to come first, because noticeMultiplu appends to the text already there.
    // For 40 the result reads x4 (40 / 10) with a range of 600 (40 * 15) to 4000 (40 * 100).
    w->noticeRegula1();
    w->noticeMultiplu(40);
    EXPECT_EQ(w->txt->text(), "Special rules. x4 stakes [ 600p - 4000p ]. Not enough points!");
    // With too few points the join button does nothing: no join is recorded and the notice stays.
    // The second button still closes it.
    w->b1->press();
    nextFrame();
    EXPECT_TRUE(table.joins.empty());
    EXPECT_TRUE(w->parent());
    w->b2->press();
    nextFrame();
    EXPECT_FALSE(w->parent());
}

TEST_F(Notices, StakeNoticeOfTwentyJoinsOnTheNextFrame) {
    scene().balances.credits = 10000;
    auto w = make();
    // Emptying the field leaves only the part that noticeMultiplu appends, which is why the
    // expected text begins with a space.
    w->txt->setText("");
    w->noticeMultiplu(20);
    EXPECT_EQ(w->txt->text(), " x2 stakes [ 300p - 2000p ]");
    EXPECT_EQ(w->b1->label(), "Join");
    // nrr carries the table number that the join passes on, here 12.
    w->nrr = 12;
    w->b1->press();
    EXPECT_TRUE(table.joins.empty());  // not before the next frame
    nextFrame();
    ASSERT_EQ(table.joins.size(), 1u);
    EXPECT_EQ(table.joins[0].table, 12);
    EXPECT_EQ(scene().navigation.NEXT_STEP, "lamasa");
    EXPECT_FALSE(w->parent());
}

TEST_F(Notices, LeaveSendsOnceAndStayRestoresTheHandView) {
    // A plain window in the slot with the HandView role plays the hand view, so the test can see
    // it removed by the leave and shown again by the stay.
    app::WindowSlot<app::Window> joc{scene().windows.table, {.field = "joc", .role = app::WindowRole::HandView}};
    auto hand = show(joc, apptest::plainWindow(kit()));
    auto mnc = std::make_shared<apptest::FakeConnection>("mnc", clock, runtime.timers());
    mnc->up();
    scene().connections.mnc = mnc;
    // The uid is the single argument the "plec" call must carry.
    scene().table.betting.uid = 77;
    auto w = make();
    w->iesireFunc();
    EXPECT_EQ(w->b1->label(), "Leave");
    w->b1->press();
    w->b1->press();  // re-arms the same listener
    // Two frames run on purpose: a listener that stayed armed after the first one would send a
    // second "plec".
    nextFrame();
    nextFrame();
    ASSERT_EQ(mnc->sent.size(), 1u);
    EXPECT_EQ(mnc->sent[0].method, "plec");
    EXPECT_EQ(mnc->sent[0].args, platform::ValueArray{platform::Value(77)});
    EXPECT_FALSE(hand->parent()) << "the hand view goes";
    EXPECT_TRUE(scene().flags.lastGameEnded);
    EXPECT_EQ(store.flushed("tolvarinec2")["lastGameEnded"], platform::Value(true));
    EXPECT_EQ(root->startState.startRetrys, 0);
    // The start action fires 500 ms after the leave, and every 500 ms until it stops itself.
    const int fired = startup.startActions;
    // Stopping at 499 ms and then adding 1 ms pins the delay to exactly 500. The recording
    // start-up never ends the interval, so a second action follows at 1000 ms.
    advanceTimers(499);
    EXPECT_EQ(startup.startActions, fired);
    advanceTimers(1);
    EXPECT_EQ(startup.startActions, fired + 1);
    advanceTimers(500);
    EXPECT_EQ(startup.startActions, fired + 2);
    EXPECT_TRUE(scene().windows.loading) << "the overlay shows until the start-up is back";
    EXPECT_FALSE(w->visible());
    EXPECT_TRUE(w->parent());  // stays hidden in the table screen

    // The leave took the hand view off the scene, so it is attached again and hidden. Only then
    // does its visibility prove that the stay brought it back.
    show(joc, hand)->setVisible(false);
    auto again = make();
    again->iesireFunc();
    again->b2->press();
    nextFrame();
    EXPECT_TRUE(hand->visible());
    EXPECT_FALSE(again->parent());
}

TEST_F(Notices, TournamentNoticeRestartsAtOnce) {
    // One hour is a number and the other a string; both must come out in the same form, 18:00 and
    // 22:00.
    auto w = Notice2Window::showTournamentNotice(kit(), platform::Value(18), platform::Value("22"));
    EXPECT_EQ(scene().windows.notice2.get(), w);
    EXPECT_EQ(w->txt->htmlText(), "<br><br>Tournament hours: 18:00 - 22:00<br>Come back then");
    EXPECT_FALSE(w->b1->visible());
    EXPECT_FALSE(w->cc[0]->visible());
    EXPECT_EQ(table.reconnectStops, 1);
    EXPECT_EQ(w->b2->label(), "OK");
    // No frame follows this press: the restart runs within the press itself, unlike the join and
    // the leave, which wait for the next frame.
    w->b2->press();
    EXPECT_EQ(startup.mobilInits, 1);
}

}  // namespace
