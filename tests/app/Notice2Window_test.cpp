/*
 * Drives one notice window through its stake, leave and tournament notices and checks texts,
 * labels and host callbacks. The fixture's host counts or records the actions, so a test can see
 * when each one lands. Presses on the stake and leave notices take effect on the next enter-frame
 * event, which nextFrame sends by hand; the tournament notice acts within the press itself.
 */
#include "app/notices/Notice2Window.h"

#include <gtest/gtest.h>

#include "platform/display/Stage.h"

namespace {

using app::Notice2Window;

std::string lang(int i) {
    switch (i) {
    case 19: return "Stay";
    case 34: return "Join";
    case 124: return "Leave";
    case 125: return "Stay here";
    case 192: return "Tournament hours";
    case 193: return "Come back then";
    case 228: return "Special rules.";
    case 240: return "Not enough points";
    case 241: return "stakes";
    default: return "";
    }
}

void nextFrame() {
    platform::Event e(platform::events::kEnterFrame, false);
    platform::DisplayObject::broadcast(e);
}

struct Notices : ::testing::Test {
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(1088, 640);
    std::shared_ptr<platform::Sprite> scene = std::make_shared<platform::Sprite>();
    double credits = 30000;
    int leaves = 0, handShown = 0, handRemoved = 0, restarts = 0, reconnectStops = 0;
    std::vector<double> joins;

    std::shared_ptr<Notice2Window> make() {
        Notice2Window::Host h;
        h.lang = lang;
        h.credits = [this] { return credits; };
        h.leaveTable = [this] { ++leaves; };
        h.showHandView = [this](bool) { ++handShown; };
        h.removeHandView = [this] { ++handRemoved; };
        h.joinTable = [this](double t) { joins.push_back(t); };
        h.mobilInit = [this] { ++restarts; };
        h.stopReconnectInterval = [this] { ++reconnectStops; };
        auto w = Notice2Window::create(h);
        stage->addChild(scene);
        scene->addChild(w);
        return w;
    }
};

TEST_F(Notices, StakeNoticeWithAShortBalance) {
    auto w = make();
    w->noticeRegula1();
    // The line is appended to the rule text already in txt. For 40 the multiplier is 40/10 = 4 and
    // the range runs from 15*40 = 600 to 100*40 = 4000; 30000 credits are too few, so the warning
    // follows.
    w->noticeMultiplu(40);
    EXPECT_EQ(w->txt->text(), "Special rules. x4 stakes [ 600p - 4000p ]. Not enough points!");
    // With too few credits b1 neither joins nor closes the window; b2 still closes it.
    w->b1->press();
    nextFrame();
    EXPECT_TRUE(joins.empty());
    EXPECT_TRUE(w->parent());
    w->b2->press();
    nextFrame();
    EXPECT_FALSE(w->parent());
}

TEST_F(Notices, StakeNoticeOfTwentyJoinsOnTheNextFrame) {
    credits = 10000;
    auto w = make();
    // Emptying the text first shows the line's own leading space, which keeps it apart from a rule
    // text before it.
    w->txt->setText("");
    w->noticeMultiplu(20);
    EXPECT_EQ(w->txt->text(), " x2 stakes [ 300p - 2000p ]");
    EXPECT_EQ(w->b1->label(), "Join");
    w->nrr = 12;
    w->b1->press();
    EXPECT_TRUE(joins.empty());  // not before the next frame
    nextFrame();
    EXPECT_EQ(joins, std::vector<double>{12});
    EXPECT_FALSE(w->parent());
}

TEST_F(Notices, LeaveSendsOnceAndStayRestoresTheHandView) {
    auto w = make();
    w->iesireFunc();
    EXPECT_EQ(w->b1->label(), "Leave");
    w->b1->press();
    w->b1->press();  // re-arms the same listener
    nextFrame();
    // A second frame would expose a listener that stays armed after it has fired.
    nextFrame();
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(handRemoved, 1);
    EXPECT_FALSE(w->visible());
    EXPECT_TRUE(w->parent());  // stays hidden in the table screen

    auto again = make();
    again->iesireFunc();
    again->b2->press();
    nextFrame();
    EXPECT_EQ(handShown, 1);
    EXPECT_FALSE(again->parent());
}

TEST_F(Notices, TournamentNoticeRestartsAtOnce) {
    auto w = make();
    // One hour comes as a number and the other as text; both must print alike.
    w->tournamentNotification(platform::Value(18), platform::Value("22"));
    EXPECT_EQ(w->txt->htmlText(), "<br><br>Tournament hours: 18:00 - 22:00<br>Come back then");
    EXPECT_FALSE(w->b1->visible());
    EXPECT_FALSE(w->cc[0]->visible());
    EXPECT_EQ(reconnectStops, 1);
    EXPECT_EQ(w->b2->label(), "OK");
    // No nextFrame here: the restart must come from the press.
    w->b2->press();
    EXPECT_EQ(restarts, 1);
}

}  // namespace
