/*
 * Drives the widgets through a 400 by 300 stage: pointer presses, releases and typed text go in at
 * the stage, and the tests read back click counters, pressed state, focus and field text. A widget
 * is added to the stage before the input is sent, since the stage finds the target from the
 * coordinates. The stage is built anew for each test, so focus and children do not carry over.
 */
#include <gtest/gtest.h>

#include "app/ui/Blocker.h"
#include "app/ui/Button.h"
#include "app/ui/Label.h"
#include "app/ui/Panel.h"
#include "app/ui/TextInput.h"
#include "platform/display/Stage.h"

namespace app::ui {
namespace {

struct UiFixture : ::testing::Test {
    void down(double x, double y) { stage->pointerDown(x, y); }
    void up(double x, double y) { stage->pointerUp(x, y); }
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(400, 300);
};

TEST_F(UiFixture, ButtonPressesReleasesAndClicksOnItsLabelToo) {
    int clicks = 0;
    auto b = Button::create("Play", 120, 40, [&] { ++clicks; });
    b->setPosition(50, 50);
    stage->addChild(b);
    EXPECT_EQ(b->label(), "Play");
    down(110, 70);  // on the label
    EXPECT_TRUE(b->pressed());
    up(110, 70);
    EXPECT_FALSE(b->pressed());
    EXPECT_EQ(clicks, 1);
    // Pressed, then released elsewhere: no click, and the face comes back.
    down(60, 60);
    // The button spans x 50 to 170 and y 50 to 90, so (300, 250) is outside it and the count stays
    // at 1 from the first click.
    up(300, 250);
    EXPECT_FALSE(b->pressed());
    EXPECT_EQ(clicks, 1);
    b->setEnabled(false);
    down(60, 60);
    up(60, 60);
    EXPECT_FALSE(b->pressed());
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, BlockerTakesEveryTapOverWhatLiesBelow) {
    int below = 0;
    auto under = Button::create("Below", 100, 40, [&] { ++below; });
    stage->addChild(under);
    auto blocker = makeBlocker(400, 300, 0);
    // Counts clicks that arrive at the stage itself, which also catches a blocker that shields the
    // button but lets the click travel on to its parents.
    int stageClicks = 0;
    stage->addEventListener(platform::events::kClick, [&](platform::Event&) { ++stageClicks; });
    stage->addChild(blocker);
    down(20, 20);
    up(20, 20);
    EXPECT_EQ(below, 0);
    EXPECT_EQ(stageClicks, 0);
    blocker->removeFromParent();
    down(20, 20);
    up(20, 20);
    EXPECT_EQ(below, 1);
}

TEST_F(UiFixture, CloseButtonAndTextInputInTheHouseStyle) {
    int closes = 0;
    auto close = CloseButton::create([&] { ++closes; });
    stage->addChild(close);
    down(20, 20);
    up(20, 20);
    EXPECT_EQ(closes, 1);

    auto input = TextInput::create(200, {.password = true, .maxChars = 4, .restrict = "0-9"});
    input->setPosition(100, 100);
    stage->addChild(input);
    down(150, 115);
    EXPECT_EQ(stage->focus(), input->field());
    // The letter has to be dropped before the limit of four is applied: 12a345 becomes 12345 and
    // then 1234. Cutting first would give 12a3 and leave 123.
    stage->textInput("12a345");
    EXPECT_EQ(input->text(), "1234");
    EXPECT_EQ(input->field()->shownText(), "****");
}

TEST_F(UiFixture, PanelsAndLabelsDrawAtTheirSize) {
    auto p = makePanel(300, 200);
    EXPECT_NEAR(p->width(), 300, 3);
    EXPECT_NEAR(p->height(), 200, 3);
    auto l = makeLabel("Points", 150);
    EXPECT_EQ(l->width(), 150);
    EXPECT_GT(l->textHeight(), 0);
    EXPECT_FALSE(l->mouseEnabled());
}

}  // namespace
}  // namespace app::ui
