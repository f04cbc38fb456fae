/*
 * Drives the small animated and clickable display objects by hand, with broadcast frame events and
 * pointer events, and checks their state afterwards.
 */
#include "app/Decorations.h"

#include <gtest/gtest.h>

#include "platform/display/Stage.h"

namespace app {
namespace {

// The event is broadcast, so the objects need no stage to receive it.
void frames(int n) {
    for (int i = 0; i < n; ++i) {
        platform::Event e(platform::events::kEnterFrame, false);
        platform::DisplayObject::broadcast(e);
    }
}

TEST(Decorations, SpinnersTurnEveryFrame) {
    auto spinner = Spinner::create();
    auto chip = ChipSpinner::create();
    frames(4);
    // Four frames give 20 degrees, 5 a frame. The chip turns by 0.5 a frame inside its holder,
    // which itself stays still.
    EXPECT_DOUBLE_EQ(spinner->rotation(), 20);
    EXPECT_DOUBLE_EQ(chip->chip()->rotation(), 2);
    EXPECT_DOUBLE_EQ(chip->rotation(), 0);
}

TEST(Decorations, DripStartsAtARandomFrameAndLoops) {
    auto drip = Drip::create([](int lo, int hi) {
        EXPECT_EQ(lo, 2);
        EXPECT_EQ(hi, 31);
        return 30;
    });
    frames(1);
    EXPECT_EQ(drip->currentFrame(), 30);
    // From 30 the two frames lead to 31 and then back to 1.
    frames(2);
    EXPECT_EQ(drip->currentFrame(), 1);
}

TEST(Decorations, CheckBoxTogglesOnEveryTap) {
    auto stage = std::make_shared<platform::Stage>(200, 200);
    auto box = CheckBox::create(28);
    box->setPosition(10, 10);
    stage->addChild(box);
    auto tap = [&] {
        stage->pointerDown(20, 20);
        stage->pointerUp(20, 20);
    };
    EXPECT_FALSE(box->checked());
    tap();
    EXPECT_TRUE(box->checked());
    tap();
    EXPECT_FALSE(box->checked());
}

}  // namespace
}  // namespace app
