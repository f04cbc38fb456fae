/*
 * Opens the prize notice with a host that only records. Opening puts "hidethis" on slot 2 and the
 * counting method on slot 3, but no timer fires, so the tests call the counting step themselves.
 * The count ends by stopping slot 3, and the OK button stops both slots. The holder passed to the
 * opening function keeps the current notice, which a later prize replaces.
 */
#include "app/notices/WinNotice.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/display/Stage.h"

namespace {

// Slot timers as the notice sees them: which method runs on which slot.
struct Slots {
    // A stop erases the entry here, while the start counts below stay. This lets a test tell a
    // slot that was started anew from one that simply went on.
    std::map<int, std::string> running;
    std::map<int, int> starts;
};

struct Prize : ::testing::Test {
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(1088, 640);
    std::shared_ptr<platform::Sprite> scene = std::make_shared<platform::Sprite>();
    platform::DisplayObjectPtr wn;
    Slots slots;
    int coins = 0, gone = 0, dropIns = 0;

    void SetUp() override { stage->addChild(scene); }
    app::WinNoticePtr open(double amount, bool sound) {
        return app::openPrizeNotice(wn, *scene, amount, sound, "Daily bonus", [this] {
            app::WinNotice::Host h;
            h.startInterval = [this](int slot, const platform::DisplayObjectPtr&, const std::string& m, double) {
                slots.running[slot] = m;
                ++slots.starts[slot];
            };
            h.stopInterval = [this](int slot) { slots.running.erase(slot); };
            h.playSound4 = [this] { ++coins; };
            // Removes the window at once in place of an animation, so its parent can be checked
            // right after the press.
            h.animateWindowGone = [this](const platform::DisplayObjectPtr& w) {
                ++gone;
                w->removeFromParent();
            };
            return app::WinNotice::create(h);
        }, [this](const platform::DisplayObjectPtr&) { ++dropIns; });
    }
};

TEST_F(Prize, CountsUpOnSlotThreeAndSettles) {
    auto w = open(12345, true);
    EXPECT_EQ(slots.running[2], "hidethis");
    EXPECT_EQ(slots.running[3], "calc");
    double y0 = w->t4->y();
    int steps = 0;
    // The count shows its end by stopping slot 3. The limit of 50 keeps a count that never stops
    // from hanging the test; 12345 needs 21 steps and settles as "$12.3k", at the old height and
    // size.
    while (slots.running.count(3) && steps < 50) {
        w->calc();
        ++steps;
    }
    EXPECT_EQ(steps, 21);
    EXPECT_EQ(w->t4->text(), "$12.3k");
    EXPECT_EQ(w->t4->y(), y0);
    EXPECT_EQ(w->t4->defaultTextFormat().size, 20);
    EXPECT_EQ(coins, 1);
}

TEST_F(Prize, SoundOffAndOkDuringTheCount) {
    auto w = open(1000, false);
    // Five steps bring 1000 to a quarter, "$250", so the press comes while slot 3 is still running
    // and has to stop it along with slot 2.
    for (int i = 0; i < 5; ++i) w->calc();
    EXPECT_EQ(coins, 0);
    EXPECT_EQ(w->t4->text(), "$250");
    w->b1->press();
    EXPECT_TRUE(slots.running.empty());
    EXPECT_EQ(gone, 1);
    EXPECT_FALSE(w->parent());
}

TEST_F(Prize, SecondPrizeReplacesTheFirstWithFreshSlots) {
    auto first = open(500, true);
    first->calc();
    auto second = open(39, true);
    EXPECT_FALSE(first->parent());
    EXPECT_EQ(wn, second);
    // The new notice counts from zero and does not take over the step the first one had made. Both
    // slots are started a second time for it.
    EXPECT_EQ(second->numberu, 0);
    EXPECT_EQ(slots.starts[2], 2);
    EXPECT_EQ(slots.starts[3], 2);
    EXPECT_EQ(dropIns, 2);
}

}  // namespace
