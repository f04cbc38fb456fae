/*
 * Drives Runtime frame by frame on a ManualClock, so time moves only when a step or a test moves
 * it and exact times can be expected. Each step runs pollers, then due timers, then the
 * enter-frame event, and may draw the stage. The tests check that order, the arithmetic of frames
 * and timers, changes made from inside callbacks, contained exceptions, and that drawing happens
 * only when the scene changed. Pictures are compared with those of a separate Renderer that draws
 * the same stage from nothing.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "platform/render/Renderer.h"

using namespace platform;

TEST(Runtime, StepsFramesOnAManualClockAndFiresTimersExactly) {
    ManualClock clock(1000);
    Runtime rt(Runtime::Options{}, clock);
    std::vector<std::int64_t> ticks;
    // Times are stored relative to the clock's start at 1000, so the first tick reads 100.
    rt.timers().repeat(100, [&] { ticks.push_back(clock.nowMs() - 1000); });
    int frames = 0;
    auto root = std::make_shared<Sprite>();
    rt.stage().addChild(root);
    root->addEventListener(events::kEnterFrame, [&](Event&) { ++frames; });

    rt.step(30);
    EXPECT_EQ(clock.nowMs(), 2000);  // 30 frames are exactly one second
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(rt.frameCount(), 30u);
    ASSERT_EQ(ticks.size(), 10u);
    // Each tick runs in the first frame at or after its due time.
    EXPECT_EQ(ticks.front(), 100);
    EXPECT_EQ(ticks.back(), 1000);
    rt.step(3);
    // 33 frames make 1100 ms. Adding a rounded 33 ms per frame would give 1089, so the fraction
    // has to be carried along.
    EXPECT_EQ(clock.nowMs(), 2100);
    EXPECT_EQ(ticks.size(), 11u);
    clock.advance(250);  // a test may move time itself; steps still add one frame each
    rt.step();
    // 2100 + 250 + 33 = 2383. The ticks due at 1200 and 1300 after the start have both passed, and
    // this single step runs both.
    EXPECT_EQ(clock.nowMs(), 2383);
    EXPECT_EQ(ticks.size(), 13u);
}

TEST(Runtime, OneFrameRunsInputPollersTimersThenFrameEvent) {
    ManualClock clock;
    Runtime rt(Runtime::Options{}, clock);
    std::vector<std::string> order;
    auto root = std::make_shared<Sprite>();
    rt.stage().addChild(root);
    root->addEventListener(events::kEnterFrame, [&](Event&) { order.push_back("frame"); });
    // The callbacks are registered in the reverse of the expected order, so registration order
    // cannot produce the right result.
    rt.timers().once(0, [&] { order.push_back("timer"); });
    rt.addPoller([&] { order.push_back("poll"); });
    rt.step();
    EXPECT_EQ(order, (std::vector<std::string>{"poll", "timer", "frame"}));
}

TEST(Runtime, PollersMayBeAddedAndRemovedWhilePolling) {
    ManualClock clock;
    Runtime rt(Runtime::Options{}, clock);
    std::vector<std::string> ran;
    Runtime::PollerId second = 0;
    // The callback reads both ids by reference. It first runs in step(), when both have been
    // assigned.
    Runtime::PollerId first = rt.addPoller([&] {
        ran.push_back("first");
        rt.removePoller(second);
        // The callback goes on using its captures after removing itself, so a running poller has
        // to stay alive until it returns.
        rt.removePoller(first);
        rt.addPoller([&] { ran.push_back("late"); });
    });
    second = rt.addPoller([&] { ran.push_back("second"); });
    rt.step();
    // A removal takes effect within the same round, while a poller added during a round waits for
    // the next.
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    rt.step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "late"}));
}

TEST(Runtime, RunStopsAfterFramesOrQuit) {
    ManualClock clock;
    Runtime rt(Runtime::Options{}, clock);
    // run() returns the frames of this call only, which is why the second call below gives 3 and
    // not 8.
    EXPECT_EQ(rt.run(5), 5u);
    rt.timers().once(100, [&] { rt.quit(); });
    EXPECT_EQ(rt.run(), 3u);  // armed at 166 ms: due at 266, the third frame from there
    EXPECT_TRUE(rt.quitRequested());
}

TEST(Runtime, InjectedPointerEventsReachTheScene) {
    ManualClock clock;
    Runtime rt(Runtime::Options{.headless = true, .width = 400, .height = 300}, clock);
    EXPECT_EQ(rt.stage().stageWidth(), 400);
    auto button = std::make_shared<Sprite>();
    button->graphics().beginFill(0xFFFFFF);
    button->graphics().drawRect(0, 0, 50, 50);
    rt.stage().addChild(button);
    int clicks = 0;
    button->addEventListener(events::kClick, [&](Event&) { ++clicks; });
    rt.stage().pointerDown(10, 10);
    rt.stage().pointerUp(10, 10);
    rt.step();
    EXPECT_EQ(clicks, 1);
}

TEST(Runtime, FailuresInListenersPollersAndTimersAreContained) {
    ManualClock clock;
    Runtime rt(Runtime::Options{}, clock);
    std::vector<std::string> lines;
    log::setSink([&](log::Level, std::string_view line) { lines.emplace_back(line); });
    auto node = std::make_shared<Sprite>();
    int ran = 0;
    node->addEventListener(events::kEnterFrame, [](Event&) { throw std::runtime_error("boom"); });
    node->addEventListener(events::kEnterFrame, [&](Event&) { ++ran; });
    // An int is not a std::exception, so a handler for that type alone would let it through.
    rt.addPoller([] { throw 7; });
    rt.timers().once(0, [] { throw std::runtime_error("late"); });
    rt.step(2);
    // The sink refers to the local list, so it is reset before the checks, and none of them can
    // leave it behind.
    log::resetSink();
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(rt.frameCount(), 2u);
    EXPECT_GE(lines.size(), 5u);  // two listener, two poller and one timer failures
}

TEST(Runtime, StillFramesDrawNothingAndTheFirstChangeAfterIsDrawn) {
    ManualClock clock;
    Runtime rt(Runtime::Options{.headless = true, .width = 120, .height = 40, .renderHeadless = true}, clock);
    auto label = std::make_shared<TextField>();
    TextFormat white;
    white.color = 0xFFFFFF;
    label->setDefaultTextFormat(white);
    label->setWidth(100);
    label->setHeight(20);
    label->setText("10:00");
    rt.stage().addChild(label);
    rt.step(3);  // the first frame, and the one that caches its drawings
    std::uint64_t drawn = rt.framesDrawn();
    EXPECT_GE(drawn, 1u);
    // A label set to the text it has, every frame, is no change.
    label->addEventListener(events::kEnterFrame, [&](Event&) { label->setText(label->text()); });
    rt.step(30);
    // Thirty steps with the same text must leave the counter where it was.
    EXPECT_EQ(rt.framesDrawn(), drawn);

    label->setText("09:59");
    rt.step();
    EXPECT_EQ(rt.framesDrawn(), drawn + 1);
    // A fresh Renderer has nothing cached from earlier frames. Equal pixels show that a redraw
    // after still frames leaves no remains of the old text.
    Renderer whole(120, 40);
    whole.render(rt.stage());
    Image shown = rt.renderToImage();
    EXPECT_EQ(shown.pixels, whole.image().pixels);
    label->setText("10:00");
    // No step runs after this change, so the image must pick it up by itself and differ from the
    // one showing 09:59.
    Image before = rt.renderToImage();
    EXPECT_NE(shown.pixels, before.pixels);
}

TEST(Runtime, AScreenshotShowsTheStageAsItIsNowNotTheLastFrameDrawn) {
    ManualClock clock;
    Runtime rt(Runtime::Options{.headless = true, .width = 40, .height = 20}, clock);
    auto box = std::make_shared<Shape>();
    box->graphics().beginFill(0xFF0000);
    box->graphics().drawRect(0, 0, 40, 20);
    rt.stage().addChild(box);
    std::string dir = ::testing::TempDir();
    // No frame has run yet, so the screenshot has to draw the stage itself.
    ASSERT_TRUE(rt.saveScreenshot(dir + "/first.png"));
    box->graphics().clear();
    box->graphics().beginFill(0x0000FF);
    box->graphics().drawRect(0, 0, 40, 20);
    rt.step();
    ASSERT_TRUE(rt.saveScreenshot(dir + "/second.png"));
    Renderer whole(40, 20);
    whole.render(rt.stage());
    Image shown = rt.renderToImage();
    EXPECT_EQ(shown.pixels, whole.image().pixels);
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // If the second call saved the earlier picture again, the two files would be identical.
    EXPECT_NE(read(dir + "/first.png"), read(dir + "/second.png"));
}
