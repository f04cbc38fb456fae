/*
 * Drives a stage with pointer, key, focus, resize and activation calls and checks which nodes hear
 * the resulting events, in what order and with what target. Pointer and key events start at one
 * target and bubble through its parents, so many tests listen on the window or stage and record
 * the target's name. Frame and activation events instead reach listening nodes whether or not they
 * are on the stage. Most tests build a fresh Scene, whose fixed coordinates explain the pointer
 * positions used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"

using namespace platform;

namespace {

// Unlike a button's body, a mask may need an offset inside its own space, so the corner is a
// parameter here.
ShapePtr rectShape(double x, double y, double w, double h) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0x00FF00);
    s->graphics().drawRect(x, y, w, h);
    return s;
}

// The drawn area is a child shape without a name. Hits on it are expected to report the button, so
// the tests can identify targets by the sprite's name.
SpritePtr button(const std::string& name, double x, double y, double w = 20, double h = 20) {
    auto b = std::make_shared<Sprite>();
    b->setName(name);
    b->setPosition(x, y);
    b->addChild(rectShape(0, 0, w, h));
    return b;
}

// A small scene: a window with two buttons, the second holding a label container.
struct Scene {
    // On the stage, b1 covers x 10 to 30 and b2 x 50 to 70, both y 10 to 30. label sits at (50 +
    // 2, 10 + 2) and is 5 wide, so (53, 13) falls inside it. b2 is added after b1 and therefore
    // lies above it where they overlap.
    StagePtr stage = std::make_shared<Stage>(200, 100);
    SpritePtr window = button("window", 0, 0, 200, 100);
    SpritePtr b1 = button("b1", 10, 10);
    SpritePtr b2 = button("b2", 50, 10);
    SpritePtr label = button("label", 2, 2, 5, 5);
    Scene() {
        stage->addChild(window);
        window->addChild(b1);
        window->addChild(b2);
        b2->addChild(label);
    }
};

}  // namespace

TEST(Events, HitTestingFindsTheTopMostTakingObject) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> setup;
        double x, y;
        const char* expected;
    };
    // In the sibling case b2 moves to x 12 and covers 12 to 32, so (25, 15) lies in both buttons
    // and the later child takes the hit.
    const std::vector<Case> cases = {
        {"plain button", [](Scene&) {}, 15, 15, "b1"},
        {"nested child", [](Scene&) {}, 53, 13, "label"},
        {"window background", [](Scene&) {}, 150, 50, "window"},
        {"outside everything", [](Scene&) {}, 500, 500, "stage"},
        {"invisible button falls through", [](Scene& s) { s.b1->setVisible(false); }, 15, 15, "window"},
        {"alpha 0 is still hit", [](Scene& s) { s.b1->setAlpha(0); }, 15, 15, "b1"},
        {"mouse-disabled falls through", [](Scene& s) { s.b1->setMouseEnabled(false); }, 15, 15, "window"},
        {"mouseChildren off takes the child's hit", [](Scene& s) { s.b2->setMouseChildren(false); }, 53, 13, "b2"},
        {"mouseChildren off on the window", [](Scene& s) { s.window->setMouseChildren(false); }, 53, 13, "window"},
        {"disabled label passes to its parent", [](Scene& s) { s.label->setMouseEnabled(false); }, 53, 13, "b2"},
        {"top sibling wins", [](Scene& s) { s.b2->setX(12); }, 25, 15, "b2"},
        {"masked-out part is not hit",
         [](Scene& s) {
             // The mask has no parent, and its position counts in stage coordinates here: it
             // covers 10 to 15 on both axes. (25, 25) is inside b1 but outside the mask, so the
             // window behind gets the hit.
             auto m = rectShape(0, 0, 5, 5);
             m->setPosition(10, 10);
             s.b1->setMask(m);
         },
         25, 25, "window"},
        {"inside the mask is hit",
         [](Scene& s) {
             // Same mask as above. Were it placed relative to b1 it would cover 20 to 25, and (12,
             // 12) would miss.
             auto m = rectShape(0, 0, 5, 5);
             m->setPosition(10, 10);
             s.b1->setMask(m);
         },
         12, 12, "b1"},
        {"rotated and scaled",
         [](Scene& s) {
             // A local point (x, y) lands at (100 - 2y, 50 + 2x), so the button covers x 60 to 100
             // and y 50 to 90. Stage point (90, 55) maps back to local (2.5, 5).
             s.b1->setRotation(90);
             s.b1->setScale(2);
             s.b1->setPosition(100, 50);
         },
         90, 55, "b1"},
    };
    for (const auto& c : cases) {
        // A new scene for each case keeps one setup's changes out of the next.
        Scene s;
        c.setup(s);
        auto target = s.stage->hitTarget(c.x, c.y);
        // This must stop the test, since the next line dereferences target.
        ASSERT_TRUE(target) << c.what;
        EXPECT_EQ(target->name(), c.expected) << c.what;
    }
}

TEST(Events, PointerEventsBubbleWithTargetAndParent) {
    Scene s;
    std::vector<std::string> heard;
    std::string parentName;
    for (auto node : std::vector<DisplayObjectPtr>{s.label, s.b2, s.window, s.stage}) {
        node->addEventListener(events::kMouseUp, [&heard, &parentName](Event& e) {
            heard.push_back(e.currentTarget->name() + "<" + e.target->name());
            // Each listener overwrites parentName, and the stage's runs last. It still ends as b2,
            // because targetParent follows the target, not the node being visited.
            parentName = e.targetParent() ? e.targetParent()->name() : "";
        });
    }
    s.stage->pointerDown(53, 13);
    s.stage->pointerUp(53, 13);
    EXPECT_EQ(heard, (std::vector<std::string>{"label<label", "b2<label", "window<label", "stage<label"}));
    EXPECT_EQ(parentName, "b2");

    heard.clear();
    // This listener joins b2 after the recording one, which still runs; stopping propagation
    // silences the window and the stage above.
    s.b2->addEventListener(events::kMouseUp, [](Event& e) { e.stopPropagation(); });
    s.stage->pointerUp(53, 13);
    EXPECT_EQ(heard, (std::vector<std::string>{"label<label", "b2<label"}));
}

TEST(Events, ClickNeedsPressAndReleaseOnTheSameObject) {
    Scene s;
    int clicks = 0;
    double localX = -1;
    // window is an ancestor of both buttons, so a click wrongly credited to their common parent
    // would be counted here as well.
    s.window->addEventListener(events::kClick, [&](Event& e) {
        ++clicks;
        localX = e.localX;
    });
    s.stage->pointerDown(15, 15);
    s.stage->pointerUp(55, 15);  // released over another button
    EXPECT_EQ(clicks, 0);
    s.stage->pointerDown(15, 15);
    s.stage->pointerUp(16, 15);
    EXPECT_EQ(clicks, 1);
    // 16 on the stage less b1's x of 10 gives 6, though the listener sits on window.
    EXPECT_DOUBLE_EQ(localX, 6);  // in the target's (b1's) space

    s.stage->pointerDown(15, 15);
    // The release now lands on window while the press belonged to b1, so no click results.
    s.b1->removeFromParent();  // gone before the release
    s.stage->pointerUp(15, 15);
    EXPECT_EQ(clicks, 1);
}

TEST(Events, ListenersAddedOrRemovedDuringDispatch) {
    auto node = std::make_shared<Sprite>();
    std::vector<int> ran;
    // The first listener needs an id that does not exist until the second is registered, so it
    // captures this variable by reference and reads it during dispatch.
    ListenerId second = 0;
    node->addEventListener("ping", [&](Event&) {
        ran.push_back(1);
        node->removeEventListener(second);                          // not run yet: must not run
        node->addEventListener("ping", [&](Event&) { ran.push_back(3); });  // waits for the next event
    });
    second = node->addEventListener("ping", [&](Event&) { ran.push_back(2); });
    Event e("ping", false);
    node->dispatchEvent(e);
    EXPECT_EQ(ran, (std::vector<int>{1}));
}

TEST(Events, FrameBroadcastToleratesChangesDuringDispatch) {
    std::vector<std::string> ran;
    auto a = std::make_shared<Sprite>();
    auto b = std::make_shared<Sprite>();
    auto c = std::make_shared<Sprite>();
    ListenerId bId = 0;
    std::shared_ptr<Sprite> late;
    a->addEventListener(events::kEnterFrame, [&](Event& e) {
        ran.push_back("a");
        EXPECT_EQ(e.target, a);
        // Zero marks the listener as already removed, so the second broadcast does not try again.
        if (bId) {
            b->removeEventListener(bId);
            bId = 0;
        }
        // Created in the middle of the first broadcast, late must wait for the second one, as the
        // two expected lists show.
        if (!late) {
            late = std::make_shared<Sprite>();
            late->addEventListener(events::kEnterFrame, [&](Event&) { ran.push_back("late"); });
        }
    });
    bId = b->addEventListener(events::kEnterFrame, [&](Event&) { ran.push_back("b"); });
    // The captured c is the test's own variable, so resetting it inside the listener can destroy
    // the node whose listener is running. The broadcast has to survive that and drop the node from
    // later rounds.
    c->addEventListener(events::kEnterFrame, [&](Event&) {
        ran.push_back("c");
        c.reset();  // the listener drops the last reference to its own node
    });
    Event frame(events::kEnterFrame, false);
    DisplayObject::broadcast(frame);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "c"}));  // off-stage nodes hear it too
    ran.clear();
    DisplayObject::broadcast(frame);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "late"}));
    // No listener is removed by hand: destroying the nodes has to be enough to take them out of
    // the broadcast.
    a.reset();
    late.reset();
    ran.clear();
    DisplayObject::broadcast(frame);
    EXPECT_TRUE(ran.empty());
}

TEST(Events, KeysGoToTheFocusAndBackIsOneEvent) {
    Scene s;
    std::vector<std::string> heard;
    // Keys sent to b1 bubble up to this listener, and the target's name shows who received them.
    // Without a focus the target is the stage itself.
    s.stage->addEventListener(events::kKeyDown, [&](Event& e) {
        heard.push_back(e.target->name() + ":" + std::to_string(e.keyCode) + (e.back ? ":back" : ""));
    });
    s.stage->keyDown(65, 'a');
    // Escape and Back arrive with the same key code and the back flag set, so a listener has one
    // case to handle.
    s.stage->keyDown(keys::kEscape);
    s.stage->keyDown(keys::kBack);
    s.stage->setFocus(s.b1);
    s.stage->keyDown(13);
    s.b1->removeFromParent();  // a focus that left the stage no longer takes keys
    s.stage->keyDown(13);
    EXPECT_EQ(heard, (std::vector<std::string>{"stage:65", "stage:16777238:back", "stage:16777238:back", "b1:13", "stage:13"}));
}

TEST(Events, FocusMovesWithInOutEventsAndResizeReportsSize) {
    Scene s;
    std::vector<std::string> heard;
    s.window->addEventListener(events::kFocusIn, [&](Event& e) { heard.push_back("in:" + e.target->name()); });
    s.window->addEventListener(events::kFocusOut, [&](Event& e) { heard.push_back("out:" + e.target->name()); });
    s.stage->setFocus(s.b1);
    // The old focus hears its loss before the new one hears its gain.
    s.stage->setFocus(s.b2);
    s.stage->pointerDown(150, 50);  // a press on something that takes no focus clears it
    EXPECT_EQ(heard, (std::vector<std::string>{"in:b1", "out:b1", "in:b2", "out:b2"}));
    EXPECT_EQ(s.stage->focus(), nullptr);

    int w = 0;
    s.stage->addEventListener(events::kResize, [&](Event& e) { w = e.width; });
    s.stage->resize(300, 100);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(s.stage->stageWidth(), 300);
}

TEST(Events, ActivateAndDeactivateReachEveryListener) {
    Scene s;
    auto offStage = std::make_shared<Sprite>();
    std::vector<std::string> heard;
    s.b1->addEventListener(events::kDeactivate, [&](Event&) { heard.push_back("b1 off"); });
    // This node has no parent, so a walk down from the stage would miss it.
    offStage->addEventListener(events::kActivate, [&](Event&) { heard.push_back("other on"); });
    s.stage->deactivate();
    EXPECT_FALSE(s.stage->active());
    s.stage->activate();
    EXPECT_EQ(heard, (std::vector<std::string>{"b1 off", "other on"}));
}

TEST(Events, PointerMovesReportWhereThePointerIs) {
    Scene s;
    // b2 now covers x 50 to 90 and y 40 to 80 on the stage, and its label ends at (64, 54), so
    // (85, 75) hits b2 itself.
    s.window->setY(30);
    s.b2->setScale(2);
    std::vector<std::string> heard;
    s.window->addEventListener(events::kMouseMove, [&](Event& e) { heard.push_back(e.target->name()); });
    s.stage->pointerMove(85, 75);
    s.stage->pointerMove(150, 80);
    EXPECT_EQ(heard, (std::vector<std::string>{"b2", "window"}));
    // A node's mouse position is in its own space (the drag of a scrolling list reads it).
    EXPECT_DOUBLE_EQ(s.b2->mouseX(), (150 - 50) / 2.0);
    // The last move, to (150, 80), counts although it lies outside b2, giving the local point (50,
    // 20).
    EXPECT_DOUBLE_EQ(s.b2->mouseY(), (80 - 30 - 10) / 2.0);
    s.b2->removeFromParent();
    // Off the stage the position reads 0 instead of the last value.
    EXPECT_DOUBLE_EQ(s.b2->mouseX(), 0);
}
