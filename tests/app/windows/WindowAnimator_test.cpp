/*
 * Steps the window animator frame by frame against a fake deferred queue and checks where the
 * windows stand. onFrame asks for a step by name through the callback given to the animator; the
 * queue's pass hands the name to the scene's part, which calls the matching frame method, and that
 * moves the window. Drop-in and slide-out have steps of their own, so both can advance in one
 * pass.
 */
#include "app/windows/WindowAnimator.h"

#include <gtest/gtest.h>

#include "app/support/AppFixture.h"
#include "app/support/FakeDeferredQueue.h"

namespace app {
namespace {

// The scene's part: the queue calls the steps back by name.
struct SceneSteps : platform::NamedMethods {
    explicit SceneSteps(WindowAnimator& a) : animator(a) {}
    bool invoke(std::string_view name, const platform::Value&) override {
        if (name == WindowAnimator::kDropInStep) animator.animateWindowFrame();
        else if (name == WindowAnimator::kSlideOutStep) animator.animateWindowGoneFrame();
        else return false;
        return true;
    }
    WindowAnimator& animator;
};

// Windows on the scene of a started app frame; the animator under test is one of its own.
struct AnimatorFixture : apptest::AppFixture {
    void SetUp() override { start(); }
    std::shared_ptr<Window> window(double x, double y) {
        auto w = apptest::plainWindow(kit());
        w->setPosition(x, y);
        scene().addChild(w);
        return w;
    }
    // One frame: the scene's frame event queues, the root's pass runs.
    void frame() {
        animator.onFrame();
        queue.runPass(steps);
    }
    // Members are destroyed in reverse order of declaration, so the queue outlives the animator
    // whose callback writes to it, and the animator outlives the steps that refer to it.
    testing::FakeDeferredQueue queue;
    WindowAnimator animator{[this](std::string_view m) { queue.queue(m); }};
    SceneSteps steps{animator};
};

TEST_F(AnimatorFixture, DropInPositionsOverTwentyOneSteps) {
    auto w = window(120, 0);
    animator.animateWindow(w);
    EXPECT_EQ(w->y(), -400);
    std::vector<double> ys;
    // The bound of 30 makes an animation that does not end fail the comparison below instead of
    // hanging the test.
    for (int i = 0; i < 30 && animator.droppingIn(); ++i) {
        frame();
        ys.push_back(w->y());
        EXPECT_EQ(w->x(), 120);
    }
    // From -400 the window takes 11 moves of 40, passing its home to reach 40, then 3 of 20 back
    // to -20, 4 of 10 up to 20 and 2 of 10 down to 0. One last step leaves it at 0 and ends the
    // drop-in: 21 in all.
    std::vector<double> expected = {-360, -320, -280, -240, -200, -160, -120, -80, -40, 0, 40,
                                    20,   0,    -20,  -10,  0,    10,   20,   10,  0,  0};
    EXPECT_EQ(ys, expected);
    EXPECT_EQ(w->etapa, 4);
    EXPECT_EQ(w->speed, 10);
}

TEST_F(AnimatorFixture, DropInToAnotherHome) {
    auto w = window(0, 100);
    animator.animateWindow(w);
    // This local hides the fixture's member of the same name; frame() still hands the member to
    // the queue.
    int steps = 0;
    while (animator.droppingIn() && steps < 30) {
        frame();
        ++steps;
    }
    EXPECT_EQ(steps, 22);  // it starts 500 above its home, not 400
    // With moves of 40 from -400 the window cannot land on 100 while falling, as it goes from 80
    // to 120, but it must still come to rest exactly on its home.
    EXPECT_EQ(w->y(), 100);
}

TEST_F(AnimatorFixture, OneStepAFrameHoweverOftenQueued) {
    auto w = window(0, 0);
    animator.animateWindow(w);
    animator.onFrame();
    animator.onFrame();
    // However many frame events arrive between two passes, one step is pending, so the window
    // moves by 40 per pass and not per event.
    EXPECT_EQ(queue.pending.size(), 1u);
    queue.runPass(steps);
    EXPECT_EQ(w->y(), -360);
}

TEST_F(AnimatorFixture, SecondDropInPutsTheFirstHome) {
    auto a = window(10, 20);
    auto b = window(30, 40);
    animator.animateWindow(a);
    // The second drop-in takes over from the first, whose window is put at its home at once;
    // otherwise it would be stranded at -400.
    animator.animateWindow(b);
    EXPECT_EQ(a->x(), 10);
    EXPECT_EQ(a->y(), 20);
    EXPECT_EQ(b->y(), -400);
    frame();
    EXPECT_EQ(a->y(), 20);
    EXPECT_EQ(b->y(), -360);
}

TEST_F(AnimatorFixture, WindowRemovedHalfwayStopsWhereItWas) {
    auto w = window(0, 0);
    animator.animateWindow(w);
    frame();
    w->removeFromParent();
    // The window was removed without telling the animator. The next step finds that out, ends the
    // drop-in and leaves y alone.
    frame();
    EXPECT_FALSE(animator.droppingIn());
    EXPECT_EQ(w->y(), -360);
}

TEST_F(AnimatorFixture, SlideOutRemovesOnThe27thStep) {
    auto w = window(50, 0);
    animator.animateWindowGone(w);
    int steps = 0;
    while (w->parent() && steps < 40) {
        frame();
        ++steps;
    }
    EXPECT_EQ(steps, 27);
    // The step that removes the window still moves it first, so all 27 moves count: 50 + 1080 =
    // 1130.
    EXPECT_EQ(w->x(), 50 + 27 * 40);
    EXPECT_FALSE(animator.slidingOut());
}

TEST_F(AnimatorFixture, SlideOutOverASlideOutRemovesTheFirstAtOnce) {
    auto a = window(0, 0);
    auto b = window(0, 0);
    animator.animateWindowGone(a);
    frame();
    animator.animateWindowGone(b);
    // The first window is gone before another pass runs, since the animator has room for one
    // slide-out target.
    EXPECT_EQ(a->parent(), nullptr);
    frame();
    EXPECT_EQ(b->x(), 40);
    EXPECT_EQ(animator.slideOutTarget(), b);
}

TEST_F(AnimatorFixture, DropInAndSlideOutRunSideBySide) {
    auto in = window(0, 0);
    auto out = window(0, 0);
    animator.animateWindow(in);
    animator.animateWindowGone(out);
    frame();
    EXPECT_EQ(in->y(), -360);
    EXPECT_EQ(out->x(), 40);
}

}  // namespace
}  // namespace app
