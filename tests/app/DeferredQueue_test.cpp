// The root's deferred-call pass (9 calls a frame, only in the foreground) and the 100 ms
// interval queue that feeds it.
#include <gtest/gtest.h>

#include "app/support/AppFixture.h"

using namespace apptest;
using platform::Value;

namespace {

class DeferredQueueTest : public AppFixture {
protected:
    void SetUp() override {
        start();
        frames(1);  // the scene's second frame script
        // A tween far too long to end, on a sprite of the stage (so it runs with the scene off
        // it too): its steps count the scene's frame actions.
        runtime.stage().addChild(counter);
        scene().tweens().newFrameTarget(counter, 0, 1e9, 0, false);
    }
    int frameActions() const {
        for (const auto& t : root->scena()->tweens().targets())
            if (t.obiect.lock() == counter) return t.frames;
        return -1;
    }
    platform::SpritePtr counter = std::make_shared<platform::Sprite>();
};

TEST_F(DeferredQueueTest, SameTargetAndMethodTwiceRunsOnceWithTheSecondArguments) {
    auto a = probe("a");
    auto b = probe("b");
    root->addthread(a, "m", Value::array({1}));
    root->addthread(b, "m");
    root->addthread(a, "m", Value::array({2}));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"m:b", "m:a"}));  // the repeat moved to the back
    ASSERT_EQ(a->calls.size(), 1u);
    EXPECT_EQ(a->calls[0].args, Value::array({2}));
}

TEST_F(DeferredQueueTest, TwelveRecordsRunNineThenThreeInQueueOrder) {
    std::vector<std::shared_ptr<Probe>> probes;
    for (int i = 0; i < 12; ++i) {
        probes.push_back(probe(std::to_string(i)));
        root->addthread(probes.back(), "m");
    }
    frames(1);
    ASSERT_EQ(log.size(), 9u);
    EXPECT_EQ(log.back(), "m:8");
    frames(1);
    ASSERT_EQ(log.size(), 12u);
    EXPECT_EQ(log[9], "m:9");
    EXPECT_EQ(log[11], "m:11");
    EXPECT_TRUE(root->queue().threads().empty());
}

TEST_F(DeferredQueueTest, ContinuingRecordRunsEveryFrameAndUsesOneUnitOfTheBudget) {
    auto c = probe("c");
    root->addthread(c, "m", {}, app::kContinuu);
    std::vector<std::shared_ptr<Probe>> probes;
    for (int i = 0; i < 9; ++i) {
        probes.push_back(probe(std::to_string(i)));
        root->addthread(probes.back(), "m");
    }
    frames(1);
    EXPECT_EQ(c->calls.size(), 1u);
    EXPECT_EQ(log.size(), 9u);  // c and 8 others
    frames(1);
    EXPECT_EQ(c->calls.size(), 2u);
    EXPECT_EQ(log.size(), 11u);  // c and the ninth
    frames(3);
    EXPECT_EQ(c->calls.size(), 5u);
    root->removethread(c, "m");
    frames(1);
    EXPECT_EQ(c->calls.size(), 5u);
}

TEST_F(DeferredQueueTest, CallQueuedInsideThePassRunsOnTheNextFrame) {
    auto a = probe("a");
    root->addthread(a, "again");
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"again:a"}));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"again:a", "m:a"}));
}

TEST_F(DeferredQueueTest, TargetOffTheStageIsDroppedWithoutCostAndNeverRuns) {
    auto gone = probe("gone");
    root->addthread(gone, "m");
    std::vector<std::shared_ptr<Probe>> probes;
    for (int i = 0; i < 9; ++i) {
        probes.push_back(probe(std::to_string(i)));
        root->addthread(probes.back(), "m");
    }
    scene().removeChild(gone);
    {
        // A target that is gone altogether is dropped too.
        auto dead = probe("dead");
        root->addthread(dead, "m");
        scene().removeChild(dead);
    }
    frames(1);
    EXPECT_EQ(log.size(), 9u);  // all nine live records, the dead ones cost nothing
    scene().addChild(gone);
    frames(2);
    EXPECT_TRUE(gone->calls.empty());
    EXPECT_TRUE(root->queue().threads().empty());
}

TEST_F(DeferredQueueTest, RemovalDuringThePassNeitherRunsTheRecordNorSkipsAnother) {
    std::vector<std::shared_ptr<Probe>> p;
    for (int i = 0; i < 3; ++i) p.push_back(probe(std::to_string(i)));
    // 0 removes 1's record when it runs; 2 must still run.
    class Remover : public platform::Sprite, public platform::NamedMethods {
    public:
        std::function<void()> action;
        bool invoke(std::string_view, const Value&) override {
            action();
            return true;
        }
    };
    auto remover = std::make_shared<Remover>();
    remover->action = [&] { root->removethread(p[1], "m"); };
    scene().addChild(remover);
    root->addthread(remover, "go");
    root->addthread(p[1], "m");
    root->addthread(p[2], "m");
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"m:2"}));
}

TEST_F(DeferredQueueTest, FailingCallsAreContained) {
    auto a = probe("a");
    auto b = probe("b");
    root->addthread(a, "boom");
    root->addthread(b, "boom", {}, app::kContinuu);
    root->addthread(b, "m");
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"m:b"}));
    // The failing repeating record went after its first failure.
    EXPECT_TRUE(root->queue().threads().empty());
    root->addthread(a, "unknown", {}, app::kContinuu);
    frames(1);
    EXPECT_TRUE(root->queue().threads().empty());
}

TEST_F(DeferredQueueTest, BackgroundPausesThePassWhileIntervalsPileUp) {
    auto a = probe("a");
    auto once = probe("once");
    root->addinterval(a, "m", 1000, {}, app::kContinuu);
    root->addthread(once, "m");
    scene().flags.activeWindow = false;
    frames(150);  // 5 s
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(frameActions(), 150);  // the scene's own frame step only, none from the pass
    // One pending call per firing, besides the record queued before.
    EXPECT_EQ(root->queue().threads().size(), 6u);
    scene().flags.activeWindow = true;
    frames(1);
    EXPECT_EQ(a->calls.size(), 5u);
    EXPECT_EQ(once->calls.size(), 1u);
    EXPECT_EQ(frameActions(), 152);  // in the foreground: the scene's step and the pass's
}

TEST_F(DeferredQueueTest, PassDoesNothingWhileTheSceneIsOffTheStage) {
    auto a = probe("a");
    root->addthread(a, "m");
    root->removeChild(root->scena());
    frames(2);
    EXPECT_EQ(frameActions(), 2);  // the scene's own frame step only
    EXPECT_TRUE(a->calls.empty());
    root->addChild(root->scena());
    frames(1);
    EXPECT_EQ(a->calls.size(), 1u);
}

// Ticks are driven by hand here: the interval queue counts 100 ms a tick.
TEST_F(DeferredQueueTest, IntervalFiresOnTheTickItsPeriodRoundsUpTo) {
    struct Case {
        double periodMs;
        int firingTick;
    };
    for (Case c : {Case{3300, 33}, Case{250, 3}, Case{100, 1}, Case{50, 1}}) {
        SCOPED_TRACE(c.periodMs);
        auto a = probe("a");
        root->addinterval(a, "m", c.periodMs);
        for (int tick = 1; tick < c.firingTick; ++tick) root->handleinterval();
        EXPECT_TRUE(root->queue().threads().empty());
        root->handleinterval();
        ASSERT_EQ(root->queue().threads().size(), 1u);
        EXPECT_TRUE(root->queue().intervals().empty());  // a one-time record is done
        root->removethread(a, "m");
    }
}

TEST_F(DeferredQueueTest, IntervalAddedAgainRestartsItsCountAndRepeatsEveryPeriod) {
    auto a = probe("a");
    root->addinterval(a, "m", 3300, {}, app::kContinuu);
    for (int tick = 0; tick < 20; ++tick) root->handleinterval();
    root->addinterval(a, "m", 3300, {}, app::kContinuu);
    for (int tick = 0; tick < 32; ++tick) root->handleinterval();
    EXPECT_TRUE(root->queue().threads().empty());
    root->handleinterval();
    EXPECT_EQ(root->queue().threads().size(), 1u);
    for (int tick = 0; tick < 33; ++tick) root->handleinterval();
    EXPECT_EQ(root->queue().threads().size(), 2u);
    root->removeinterval(a, "m");
    EXPECT_TRUE(root->queue().intervals().empty());
}

TEST_F(DeferredQueueTest, IntervalWhoseTargetIsOffTheStageIsRemovedAndNeverFires) {
    auto a = probe("a");
    root->addinterval(a, "m", 300);
    root->handleinterval();
    scene().removeChild(a);
    root->handleinterval();
    EXPECT_TRUE(root->queue().intervals().empty());
    scene().addChild(a);
    for (int tick = 0; tick < 5; ++tick) root->handleinterval();
    frames(1);
    EXPECT_TRUE(a->calls.empty());
}

TEST_F(DeferredQueueTest, PlainObjectTargetsNeverCountAsOffTheStage) {
    auto obj = std::make_shared<Probe>("obj", &log);  // never attached
    root->addthreadObj(obj, "m", Value::array({7}));
    root->addthreadObj(obj, "m", Value::array({8}));
    frames(1);
    ASSERT_EQ(obj->calls.size(), 1u);
    EXPECT_EQ(obj->calls[0].args, Value::array({8}));
    root->addthreadObj(obj, "n");
    root->removethreadObj(obj, "n");
    frames(1);
    EXPECT_EQ(obj->calls.size(), 1u);
}

}  // namespace
