/*
 * Exercises the display tree: child order and lookup, links to parents, coordinate conversion and
 * sizing, and the child lists of clip frames. Nodes are built alone and joined with addChild; from
 * then on their stage, root and place on the stage follow from the chain of parents. The tests
 * share nothing but the box helper, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"

using namespace platform;

namespace {

// The rectangle starts at the local origin, so at scale 1 the shape measures w by h and the
// expected sizes in the tests follow from these two numbers.
ShapePtr box(double w, double h, const std::string& name = "") {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(0, 0, w, h);
    s->setName(name);
    return s;
}

}  // namespace

TEST(DisplayList, ChildOperationsKeepOrderAndRefuseCycles) {
    auto parent = std::make_shared<Sprite>();
    auto a = box(1, 1, "a"), b = box(1, 1, "b"), c = box(1, 1, "c");
    parent->addChild(a);
    parent->addChild(b);
    parent->addChildAt(c, 0);
    EXPECT_EQ(parent->numChildren(), 3);
    EXPECT_EQ(parent->getChildAt(0), c);
    EXPECT_EQ(parent->getChildIndex(b), 2);
    EXPECT_EQ((*parent)["a"], a);
    EXPECT_EQ(parent->child<Shape>("b"), b);
    EXPECT_EQ(parent->getChildByName("zz"), nullptr);
    EXPECT_TRUE(parent->setChildIndex(b, 0));
    EXPECT_EQ(parent->getChildAt(0), b);
    // The order goes from b, c, a to c, a, b; the old entry does not remain, so the count stays at
    // 3.
    parent->addChild(b);  // re-adding moves it on top
    EXPECT_EQ(parent->getChildAt(2), b);
    EXPECT_EQ(parent->numChildren(), 3);

    auto other = std::make_shared<Sprite>();
    other->addChild(a);  // moves from its old parent
    EXPECT_EQ(a->parent(), other);
    EXPECT_EQ(parent->numChildren(), 2);

    parent->addChild(other);
    // other is already inside parent, so accepting this would close a loop. A refusal shows as a
    // null return and leaves the tree as it was.
    EXPECT_EQ(other->addChild(parent), nullptr);  // an ancestor
    EXPECT_EQ(parent->addChild(parent), nullptr);
    EXPECT_TRUE(parent->contains(a));
    EXPECT_TRUE(parent->contains(parent));
    EXPECT_FALSE(other->contains(parent));

    EXPECT_EQ(parent->removeChildAt(5), nullptr);
    a->removeFromParent();
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(parent->removeChild(a), nullptr);
}

TEST(DisplayList, OnStageFollowsTheChainOfParents) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto window = std::make_shared<Sprite>();
    auto button = std::make_shared<Sprite>();
    window->addChild(button);
    EXPECT_FALSE(button->onStage());
    stage->addChild(window);
    EXPECT_TRUE(button->onStage());
    EXPECT_EQ(button->stage(), stage.get());
    EXPECT_EQ(button->root(), stage);
    window->removeFromParent();
    EXPECT_FALSE(button->onStage());  // held by the program but off the stage
    EXPECT_EQ(button->root(), window);
}

TEST(DisplayList, ParentsAreHeldWeakly) {
    auto child = box(1, 1);
    {
        auto parent = std::make_shared<Sprite>();
        parent->addChild(child);
    }
    EXPECT_EQ(child->parent(), nullptr);
    // The raw pointer has to be cleared too, or it would hold the address of a destroyed parent.
    EXPECT_EQ(child->parentRaw(), nullptr);
}

TEST(DisplayList, CoordinatesBoundsAndSizing) {
    auto stage = std::make_shared<Stage>(200, 200);
    auto outer = std::make_shared<Sprite>();
    outer->setPosition(10, 20);
    outer->setScale(2);
    auto inner = box(10, 5);
    inner->setPosition(3, 4);
    outer->addChild(inner);
    stage->addChild(outer);

    // Local (1, 1) moves by inner's position to (4, 5), doubles to (8, 10) and moves by outer's
    // position to (18, 30).
    Point g = inner->localToGlobal({1, 1});
    EXPECT_DOUBLE_EQ(g.x, 10 + 2 * (3 + 1));
    EXPECT_DOUBLE_EQ(g.y, 20 + 2 * (4 + 1));
    Point back = inner->globalToLocal(g);
    EXPECT_NEAR(back.x, 1, 1e-9);
    EXPECT_NEAR(back.y, 1, 1e-9);

    // The left edge is 10 + 2 * 3 = 16, and the 10 by 5 box doubles to 20 by 10.
    Rect r = inner->getBounds(stage.get());
    EXPECT_DOUBLE_EQ(r.x, 16);
    EXPECT_DOUBLE_EQ(r.width, 20);
    EXPECT_DOUBLE_EQ(r.height, 10);
    EXPECT_DOUBLE_EQ(outer->width(), 20);
    EXPECT_TRUE(inner->hitTestPoint(r.x + 1, r.y + 1));
    EXPECT_FALSE(inner->hitTestPoint(r.x - 1, r.y + 1));

    // outer's scale of 2 plays no part: 30 over the unscaled 10 gives 3.
    inner->setWidth(30);  // width in the parent's space sets the scale
    EXPECT_DOUBLE_EQ(inner->scaleX(), 3);
    EXPECT_DOUBLE_EQ(inner->width(), 30);
    inner->setRotation(90);
    // A quarter turn swaps the 30 by 5 extents; the tolerance absorbs rounding in the
    // trigonometry.
    EXPECT_NEAR(inner->width(), 5, 1e-9);
    EXPECT_NEAR(inner->height(), 30, 1e-9);
}

TEST(DisplayList, ClipFramesSwapTheirChildren) {
    auto clip = std::make_shared<MovieClip>();
    EXPECT_EQ(clip->totalFrames(), 1);
    auto off = box(1, 1, "off"), on = box(1, 1, "on"), icon = box(1, 1, "ico");
    // A clip without frames already reports one, and the first addFrame fills it instead of
    // raising the count, hence the total of 2 below.
    clip->addFrame({off}, "off");
    clip->addFrame({on, icon}, "on");
    auto label = box(1, 1, "txt");
    clip->addChild(label);  // added by code: survives frame changes

    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(clip->totalFrames(), 2);
    EXPECT_EQ((*clip)["off"], off);
    EXPECT_EQ((*clip)["ico"], nullptr);

    EXPECT_TRUE(clip->gotoAndStop("on"));
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_EQ(clip->currentLabel(), "on");
    EXPECT_EQ((*clip)["off"], nullptr);
    // Frame children go in below label, although label was on the clip before on and icon
    // appeared.
    EXPECT_EQ(clip->getChildIndex(on), 0);
    EXPECT_EQ(clip->getChildIndex(icon), 1);
    EXPECT_EQ(clip->getChildIndex(label), 2);

    EXPECT_FALSE(clip->gotoAndStop("missing"));
    EXPECT_EQ(clip->currentFrame(), 2);
    clip->gotoAndStop(99);  // clamped
    EXPECT_EQ(clip->currentFrame(), 2);
    clip->gotoAndStop(1);
    EXPECT_EQ((*clip)["off"], off);
    EXPECT_EQ((*clip)["txt"], label);
    EXPECT_EQ(clip->numChildren(), 2);
}
