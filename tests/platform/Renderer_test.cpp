#include <gtest/gtest.h>

#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"

using namespace platform;

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kClear = 0;

ShapePtr filled(std::uint32_t rgb, double x, double y, double w, double h) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(rgb);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

}  // namespace

TEST(Renderer, SnapshotDrawsASubtreeInItsOwnSpace) {
    auto row = std::make_shared<Sprite>();
    row->setPosition(500, 300);  // the row's own placement is not part of its picture
    row->setScale(3);
    row->addChild(filled(0xFF0000, 0, 0, 4, 4));
    auto blue = filled(0x0000FF, 0, 0, 4, 4);
    blue->setX(4);
    row->addChild(blue);

    Image img = snapshot(*row, 10, 6);
    ASSERT_EQ(img.width, 10);
    EXPECT_EQ(img.at(1, 1), kRed);
    EXPECT_EQ(img.at(5, 1), kBlue);
    EXPECT_EQ(img.at(9, 1), kClear);  // transparent where nothing is drawn
    EXPECT_EQ(img.at(1, 5), kClear);

    Image shifted = snapshot(*row, 10, 6, Matrix::translation(1, 0));
    EXPECT_EQ(shifted.at(0, 1), kClear);
    EXPECT_EQ(shifted.at(4, 1), kRed);
}

TEST(Renderer, MaskShowsOnlyItsArea) {
    auto stage = std::make_shared<Stage>(8, 8);
    auto card = std::make_shared<Sprite>();
    card->addChild(filled(0xFF0000, 0, 0, 8, 8));
    stage->addChild(card);
    // The mask as a child of the stage, at its own place.
    auto mask = filled(0, 0, 0, 4, 4);
    mask->setPosition(2, 2);
    stage->addChild(mask);
    card->setMask(mask);

    Renderer r(8, 8);
    r.render(*stage, 0x000000);
    Image img = r.image();
    EXPECT_EQ(img.at(3, 3), kRed);
    EXPECT_EQ(img.at(0, 0), 0xFF000000u);  // masked out: the background
    EXPECT_EQ(img.at(6, 6), 0xFF000000u);

    // A mask that sits nowhere in the tree works in the masked node's parent space; moving
    // the masked node leaves the mask in place.
    auto loose = filled(0, 0, 0, 2, 8);
    card->setMask(loose);
    card->setX(1);
    r.render(*stage, 0x000000);
    img = r.image();
    EXPECT_EQ(img.at(1, 4), kRed);
    EXPECT_EQ(img.at(3, 4), 0xFF000000u);
    EXPECT_EQ(img.at(0, 4), 0xFF000000u);  // the card starts at x 1
}

TEST(Renderer, AlphaTintAndBrightnessApplyToSubtrees) {
    auto group = std::make_shared<Sprite>();
    group->addChild(filled(0xFF0000, 0, 0, 2, 2));
    group->addChild(filled(0x0000FF, 2, 0, 2, 2));

    auto outer = std::make_shared<Sprite>();
    outer->addChild(group);
    group->setAlpha(0.5);
    Image half = snapshot(*outer, 4, 2);
    EXPECT_NEAR(static_cast<int>(half.at(0, 0) >> 24), 128, 1);
    EXPECT_EQ(snapshot(*group, 4, 2).at(0, 0), kRed);  // the node's own alpha is placement, like x and y

    group->setAlpha(1);
    group->setTint(0x00FF00, 1);  // full tint: everything drawn turns green, the rest stays clear
    Image green = snapshot(*group, 5, 2);
    EXPECT_EQ(green.at(0, 0), 0xFF00FF00u);
    EXPECT_EQ(green.at(3, 0), 0xFF00FF00u);
    EXPECT_EQ(green.at(4, 0), kClear);

    group->clearTint();
    group->setBrightness(-1);
    EXPECT_EQ(snapshot(*group, 4, 2).at(0, 0), 0xFF000000u);
    group->setBrightness(0.5);
    std::uint32_t lighter = snapshot(*group, 4, 2).at(0, 0);
    EXPECT_EQ((lighter >> 16) & 0xFF, 255u);
    EXPECT_NEAR(static_cast<int>((lighter >> 8) & 0xFF), 128, 1);
}

TEST(Renderer, BitmapsAndInvisibleNodes) {
    auto img = std::make_shared<Image>();
    img->width = 2;
    img->height = 2;
    img->pixels = {kRed, kBlue, kBlue, kRed};
    auto bmp = std::make_shared<Bitmap>(img, false);
    bmp->setScale(2);
    auto holder = std::make_shared<Sprite>();
    holder->addChild(bmp);
    auto hidden = filled(0x00FF00, 0, 0, 4, 4);
    hidden->setVisible(false);
    holder->addChild(hidden);
    Image out = snapshot(*holder, 4, 4);
    EXPECT_EQ(out.at(0, 0), kRed);
    EXPECT_EQ(out.at(3, 0), kBlue);
    EXPECT_EQ(out.at(3, 3), kRed);
    EXPECT_DOUBLE_EQ(bmp->width(), 4);
}

TEST(Renderer, ShapesStrokesAndGradients) {
    auto s = std::make_shared<Shape>();
    s->graphics().lineStyle(2, 0x0000FF);
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRoundRect(2, 2, 16, 16, 6);
    s->graphics().endFill();
    s->graphics().clearLineStyle();
    s->graphics().beginVerticalGradientFill(0x000000, 0xFFFFFF, 20, 10);
    s->graphics().drawRect(0, 20, 20, 10);
    Image img = snapshot(*s, 20, 30);
    EXPECT_EQ(img.at(10, 10), kRed);
    EXPECT_EQ(img.at(10, 2), kBlue);       // on the stroke
    EXPECT_EQ(img.at(0, 0), kClear);       // outside the rounded corner
    EXPECT_LT((img.at(10, 20) & 0xFF), 40u);   // dark at the gradient's top
    EXPECT_GT((img.at(10, 29) & 0xFF), 215u);  // light at its bottom
    // The stroke counts for bounds and hits.
    Rect b = s->graphics().bounds();
    EXPECT_DOUBLE_EQ(b.x, 0);
    EXPECT_TRUE(s->graphics().hitTest(2, 10));
    EXPECT_FALSE(s->graphics().hitTest(0.5, 0.5));
}

TEST(Renderer, CachedDrawingsFollowMovesAndChanges) {
    auto stage = std::make_shared<Stage>(20, 10);
    auto s = filled(0xFF0000, 0, 0, 4, 4);
    stage->addChild(s);
    Renderer r(20, 10);
    for (int i = 0; i < 3; ++i) r.render(*stage);  // by now the drawing is cached
    EXPECT_EQ(r.image().at(1, 1), kRed);
    s->setX(10.5);
    r.render(*stage);
    r.render(*stage);
    Image moved = r.image();
    EXPECT_EQ(moved.at(1, 1), 0xFF000000u);
    EXPECT_EQ(moved.at(12, 1), kRed);
    EXPECT_EQ(moved.at(10, 1) >> 16 & 0xFF, 0x80u);  // the half-covered column, as drawn directly
    s->graphics().clear();
    s->graphics().beginFill(0x0000FF);
    s->graphics().drawRect(0, 0, 4, 4);
    r.render(*stage);
    EXPECT_EQ(r.image().at(12, 1), kBlue);
    s->setAlpha(0.5);
    r.render(*stage);
    EXPECT_NEAR(static_cast<int>(r.image().at(12, 1) & 0xFF), 128, 1);
}
