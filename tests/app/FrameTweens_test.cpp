/*
 * Steps FrameTweens by hand, one onFrameActions call per frame, and reads back positions, slots
 * and counts of end actions. A test puts an object on the stage, starts its motion with
 * newFrameTarget and steps until running() falls to zero. Tweens sit in numbered slots that are
 * used in turn, so a start can finish an older tween early. An end action reaches the object by
 * name through invoke and may call newFrameTarget again while the first tween is still being
 * finished.
 */
#include "app/FrameTweens.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/NamedMethods.h"
#include "platform/display/Stage.h"

namespace app {
namespace {

using platform::Sprite;

// A moved object with an end action that counts its runs and may start a tween of its own.
class Mover : public Sprite, public platform::NamedMethods {
public:
    bool invoke(std::string_view name, const platform::Value&) override {
        if (name != "endFrameTarget") return false;
        ++ends;
        // Runs inside invoke, so a tween started here enters FrameTweens before the call that
        // finished the previous one has returned.
        if (onEnd) onEnd();
        return true;
    }
    int ends = 0;
    std::function<void()> onEnd;
};

struct TweenFixture : ::testing::Test {
    std::shared_ptr<Mover> add(double x = 0, double y = 0) {
        auto m = std::make_shared<Mover>();
        m->setPosition(x, y);
        stage->addChild(m);
        return m;
    }
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(1088, 640);
    int clicks = 0;
    bool android = false;
    bool sndAllow = true;
    // The callbacks read sndAllow and clicks through this when they are called, so a test may
    // change sndAllow after construction.
    FrameTweens tweens{{.android = false, .soundAllowed = [this] { return sndAllow; }, .playClick = [this] { ++clicks; }}};
};

// The longer distance picks the step from bands, and the shorter axis gets its share cut to one
// decimal: for 151 and 10 the step is 23, and 23 * 10 / 151 = 1.52 gives 1.5. The band edges are
// tested from both sides (231 and 230, 41 and 40). Steps carry no sign, and a zero distance gives
// zero steps.
TEST(TweenStepRule, StepSizesAndMinorAxisShare) {
    struct Case {
        double dx, dy, sx, sy;
    } cases[] = {
        {300, 0, 30, 0},   {231, 0, 30, 0},   {230, 0, 23, 0}, {151, 10, 23, 1.5}, {100, 50, 15, 7.5},
        {80, 40, 12, 6},   {41, 0, 12, 0},    {40, 0, 4, 0},   {50, 50, 12, 12},   {10, 30, 1.3, 4},
        {-100, -50, 15, 7.5}, {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TweenAxisSteps s = tweenAxisSteps(c.dx, c.dy);
        EXPECT_DOUBLE_EQ(s.x, c.sx) << c.dx << "," << c.dy;
        EXPECT_DOUBLE_EQ(s.y, c.sy) << c.dx << "," << c.dy;
    }
}

TEST_F(TweenFixture, ThreeHundredPixelsStopsExactlyOnTarget) {
    auto m = add(0, 0);
    tweens.newFrameTarget(m, 0, 300, 0, false);
    std::vector<double> steps;
    double last = m->x();
    // The cap of 40 ends the loop even if the tween never finishes, so a failure shows up as a
    // wrong step list and not as a hang.
    for (int i = 0; i < 40 && tweens.running() > 0; ++i) {
        tweens.onFrameActions();
        steps.push_back(m->x() - last);
        last = m->x();
    }
    // The step is chosen again from what is left: 300, 270 and 240 take 30, then 210 takes 23, 141
    // takes 15, 66 takes 12 and 30 takes 4. Seven steps of 4 leave 2, and the last step is
    // shortened to that, so the object does not overshoot.
    std::vector<double> expected = {30, 30, 30, 23, 23, 23, 15, 15, 15, 15, 15, 12, 12, 12, 4, 4, 4, 4, 4, 4, 4, 2};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(m->x(), 300);
    EXPECT_EQ(m->y(), 0);
    EXPECT_TRUE(tweens.targets()[0].done);
}

TEST_F(TweenFixture, MinorAxisArrivesWithTheMajor) {
    auto m = add(0, 0);
    // Both axes shrink in the same ratio, so y stays half of x: 15 and 7.5 at 100 left, 12 and 6
    // at 70 left.
    tweens.newFrameTarget(m, 0, 100, 50, false);
    tweens.onFrameActions();
    EXPECT_DOUBLE_EQ(m->x(), 15);
    EXPECT_DOUBLE_EQ(m->y(), 7.5);
    tweens.onFrameActions();  // 85 left on x
    tweens.onFrameActions();  // 70 left: now 12 and 6
    EXPECT_DOUBLE_EQ(tweens.targets()[0].speedX, 12);
    EXPECT_DOUBLE_EQ(tweens.targets()[0].speedY, 6);
}

TEST_F(TweenFixture, TargetNeverReachedEndsAfter201StepsOnTarget) {
    auto m = add(0, 0);
    tweens.newFrameTarget(m, 0, 500, 0, false, -500, -500, false, "endFrameTarget");
    int steps = 0;
    while (tweens.running() > 0 && steps < 300) {
        // Resetting x before each step keeps the distance at 500, so arrival can't end the tween
        // and the step limit has to.
        m->setX(0);  // something else keeps pulling it back
        tweens.onFrameActions();
        ++steps;
    }
    EXPECT_EQ(steps, 201);
    EXPECT_EQ(m->x(), 500);
    EXPECT_EQ(m->ends, 1);
}

TEST_F(TweenFixture, TwentySecondTweenFinishesSlotZeroWithItsEndAction) {
    std::vector<std::shared_ptr<Mover>> movers;
    for (int i = 0; i < 21; ++i) {
        movers.push_back(add(0, 0));
        tweens.newFrameTarget(movers.back(), 0, 900, 10.0 * i, false, -500, -500, false, "endFrameTarget");
    }
    EXPECT_EQ(tweens.running(), 21);
    auto extra = add(0, 0);
    // The 21 slots are full, so this start wraps round to slot 0. The old tween there is completed
    // first: its object jumps to the target and its end action runs. That leaves 20 old tweens and
    // the new one, and targetNr points at slot 1.
    tweens.newFrameTarget(extra, 0, 50, 50, false);
    EXPECT_EQ(movers[0]->ends, 1);
    EXPECT_EQ(movers[0]->x(), 900);
    EXPECT_EQ(movers[0]->y(), 0);
    EXPECT_EQ(movers[1]->ends, 0);
    EXPECT_EQ(tweens.targetNr(), 1);
    EXPECT_EQ(tweens.targets()[0].obiect.lock(), extra);
    EXPECT_EQ(tweens.running(), 21);
}

TEST_F(TweenFixture, NewTweenOfAMovingObjectStartsFromTheEarlierEnd) {
    auto m = add(0, 0);
    tweens.newFrameTarget(m, 0, 400, 0, false, -500, -500, false, "endFrameTarget");
    tweens.onFrameActions();
    // An object has one tween at a time. The running one is completed first, which puts the object
    // at 400, 0, and the second then covers the 300 pixels on y from there.
    tweens.newFrameTarget(m, 0, 400, 300, false, 10, 10);
    EXPECT_EQ(m->ends, 1);
    EXPECT_EQ(m->x(), 400);  // not the given start 10, 10
    EXPECT_EQ(m->y(), 0);
    EXPECT_EQ(tweens.running(), 1);
}

TEST_F(TweenFixture, ObjectLeavingTheStageEndsSilently) {
    auto m = add(0, 0);
    // Removal at the end, the click and the end action are all requested here, so the checks below
    // show that leaving the stage skips the click and the end action and leaves the object where
    // it was.
    tweens.newFrameTarget(m, 0, 300, 0, true, -500, -500, true, "endFrameTarget");
    tweens.onFrameActions();
    double x = m->x();
    m->removeFromParent();
    tweens.onFrameActions();
    EXPECT_EQ(tweens.running(), 0);
    EXPECT_EQ(m->ends, 0);
    EXPECT_EQ(m->x(), x);
    EXPECT_EQ(clicks, 0);
}

TEST_F(TweenFixture, EndActionThatStartsATweenIsReentrant) {
    auto arrow = add(0, 0);
    auto hit = add(0, 0);
    arrow->onEnd = [&] { tweens.newFrameTarget(hit, 0, 0, 40, true); };
    tweens.newFrameTarget(arrow, 1, 20, 0, false, -500, -500, false, "endFrameTarget");
    // The arrow needs 5 steps of 4 for its 20 pixels and the second object 10 for its 40, so 30
    // frames cover both.
    for (int i = 0; i < 30 && tweens.running() > 0; ++i) tweens.onFrameActions();
    EXPECT_EQ(arrow->ends, 1);
    EXPECT_EQ(arrow->x(), 20);
    EXPECT_GT(arrow->rotation(), 0);
    EXPECT_EQ(hit->parent(), nullptr);  // its own tween ran and removed it
    EXPECT_EQ(tweens.targetNr(), 2);
}

TEST_F(TweenFixture, EndActionStartingATweenWhileItsSlotIsTaken) {
    // The 22nd start finishes slot 0, whose end action starts a tween: both survive.
    std::vector<std::shared_ptr<Mover>> movers;
    for (int i = 0; i < 21; ++i) {
        movers.push_back(add(0, 0));
        tweens.newFrameTarget(movers.back(), 0, 900, 0, false, -500, -500, false, "endFrameTarget");
    }
    auto chained = add(0, 0);
    movers[0]->onEnd = [&] { tweens.newFrameTarget(chained, 0, 30, 0, false); };
    auto extra = add(0, 0);
    // This start completes slot 0, whose end action starts the chained tween before this call
    // returns. The nested start must take slot 1, not slot 0, or one of the two new tweens would
    // overwrite the other.
    tweens.newFrameTarget(extra, 0, 50, 0, false);
    EXPECT_EQ(tweens.targets()[0].obiect.lock(), extra);
    EXPECT_EQ(tweens.targets()[1].obiect.lock(), chained);
    EXPECT_EQ(movers[1]->ends, 1);  // slot 1 was taken by the chained tween
}

TEST(TweenClick, AtStartOnAndroidAtEndElsewhere) {
    struct Case {
        bool android, sndAllow, playSound;
        // Both are totals: atStart is read right after newFrameTarget, atEnd after the motion. The
        // 1, 1 of the Android case therefore means that no second click follows at the end.
        int atStart, atEnd;
    } cases[] = {
        {true, true, true, 1, 1}, {false, true, true, 0, 1}, {false, false, true, 0, 0},
        {true, false, true, 0, 0}, {false, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        auto stage = std::make_shared<platform::Stage>(1088, 640);
        auto m = std::make_shared<Sprite>();
        stage->addChild(m);
        int clicks = 0;
        FrameTweens t({.android = c.android, .soundAllowed = [&] { return c.sndAllow; }, .playClick = [&] { ++clicks; }});
        t.newFrameTarget(m, 0, 10, 0, false, -500, -500, c.playSound);
        EXPECT_EQ(clicks, c.atStart) << c.android << c.sndAllow << c.playSound;
        // Ten pixels take three frames (4, 4, 2), so ten are enough.
        for (int i = 0; i < 10; ++i) t.onFrameActions();
        EXPECT_EQ(clicks, c.atEnd) << c.android << c.sndAllow << c.playSound;
    }
}

TEST_F(TweenFixture, StartCoordinatesAndTargetsAreCutToOneDecimal) {
    auto m = add(3, 4);
    // Values are cut, not rounded: rounding would give 100.2, 50.6 and 20.3.
    tweens.newFrameTarget(m, 0, 100.19, 50.57, false, -500, 20.26);
    EXPECT_EQ(m->x(), 3);  // -500 leaves x alone
    EXPECT_DOUBLE_EQ(m->y(), 20.2);
    EXPECT_DOUBLE_EQ(tweens.targets()[0].futureX, 100.1);
    EXPECT_DOUBLE_EQ(tweens.targets()[0].futureY, 50.5);
}

}  // namespace
}  // namespace app
