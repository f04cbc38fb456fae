// The scene's loading overlay: it blocks the taps below it and keeps the back button usable,
// its hide waits for the deferred queue, the first hide ever stores `firstEverRun` false, and
// its blocker covers the screen margins once fitting has ended.
#include "app/windows/LoadingOverlay.h"

#include <gtest/gtest.h>

#include "app/support/AppFixture.h"
#include "platform/Log.h"

namespace app {
namespace {

// Places a button under the overlay that start() has already shown and counts the clicks that
// reach it and the back button. The button's rectangle covers x 100 to 300 and y 100 to 180, so a
// tap at (150, 120) hits it unless the overlay catches the tap.
struct Overlay : apptest::AppFixture {
    void SetUp() override {
        start();  // the root's start-up shows the overlay
        button->graphics().beginFill(0x00FF00);
        button->graphics().drawRect(100, 100, 200, 80);
        button->addEventListener(platform::events::kClick, [this](platform::Event&) { ++buttonClicks; });
        // Index 1 keeps the button below the overlay; added at the end of the child list it would
        // lie above the overlay and could not be blocked.
        scene().addChildAt(button, 1);
        scene().uexit->addEventListener(platform::events::kClick, [this](platform::Event&) { ++backClicks; });
    }
    void tap(double x, double y) {
        runtime.stage().pointerDown(x, y);
        runtime.stage().pointerUp(x, y);
    }
    LoadingOverlay& overlay() { return scene().loading(); }
    // Counts the hide steps still waiting. A record marked as removed can still be in the list, so
    // it is left out.
    int hideSteps() const {
        int n = 0;
        for (const auto& r : root->queue().threads()) n += r->functionA == LoadingOverlay::kHideStep && !r->removed;
        return n;
    }

    platform::SpritePtr button = std::make_shared<platform::Sprite>();
    int buttonClicks = 0, backClicks = 0;
};

TEST_F(Overlay, ShownOverlayBlocksTapsBelowAndKeepsTheBackButtonUsable) {
    ASSERT_TRUE(overlay().shown());
    // The back button is topmost and the overlay comes directly below it. That order lets the tap
    // at (30, 30) reach the back button while the one at (150, 120) ends at the overlay.
    EXPECT_EQ(scene().getChildIndex(scene().uexit), scene().numChildren() - 1);
    EXPECT_EQ(scene().getChildIndex(overlay().loading()), scene().numChildren() - 2);
    tap(150, 120);
    EXPECT_EQ(buttonClicks, 0);
    EXPECT_EQ(overlay().loading()->tapsCaught(), 1);
    tap(30, 30);
    EXPECT_EQ(backClicks, 1);
    // Showing it again only raises it.
    auto first = overlay().loading();
    scene().addChild(button);
    overlay().showLoading();
    EXPECT_EQ(overlay().loading(), first);
    EXPECT_EQ(scene().getChildIndex(first), scene().numChildren() - 2);
}

TEST_F(Overlay, HideWaitsForTheQueueAndTwoHidesAreOne) {
    overlay().hideLoading();
    overlay().hideLoading();
    // hideLoading leaves the overlay up and puts a step in the queue; the next frame runs that
    // step. A second call before then adds no second step.
    EXPECT_TRUE(overlay().shown());
    EXPECT_EQ(hideSteps(), 1);
    frames(1);
    EXPECT_FALSE(overlay().shown());
    EXPECT_EQ(overlay().loading(), nullptr);
    tap(150, 120);
    EXPECT_EQ(buttonClicks, 1);
}

TEST_F(Overlay, ShowAfterAQueuedHideIsRemovedByTheHide) {
    overlay().hideLoading();
    // A show does not cancel a hide that is already queued, so code that shows the overlay in the
    // same frame loses it again when the queue runs.
    overlay().showLoading();
    frames(1);
    EXPECT_FALSE(overlay().shown());
}

TEST_F(Overlay, FirstHideEverStoresFirstEverRunFalseEvenWithoutAnOverlay) {
    // removeNow works without the queue. The hide that follows finds no overlay to take away, yet
    // its step must still store the flag.
    overlay().removeNow();
    overlay().hideLoading();
    frames(1);
    EXPECT_FALSE(scene().flags.firstEverRun);
    EXPECT_EQ(store.flushed("tolvarinec2")["firstEverRun"], platform::Value(false));
    int flushes = store.flushCount();
    overlay().hideLoading();
    frames(1);
    EXPECT_EQ(store.flushCount(), flushes) << "only the first time";
}

TEST_F(Overlay, AFailedFlushIsOnlyLogged) {
    std::vector<std::string> lines;
    platform::log::setSink([&](platform::log::Level, std::string_view l) {
        // Other log output is filtered out so that the count below covers the flush messages
        // alone.
        if (l.find("flush") != std::string_view::npos) lines.emplace_back(l);
    });
    store.failFlushes(1);
    overlay().hideLoading();
    frames(1);
    EXPECT_FALSE(scene().flags.firstEverRun);
    EXPECT_EQ(lines.size(), 1u);
    // A failure the store has logged itself is not logged again.
    lines.clear();
    store.failFlushes(1, "read-only", true);
    // A hide stores the flag when it finds it true. Without setting it back, no second flush would
    // be tried and the empty log would prove nothing.
    scene().flags.firstEverRun = true;
    overlay().showLoading();
    overlay().hideLoading();
    frames(1);
    // The sink holds a reference to the local list of lines, so it has to be replaced before the
    // test returns.
    platform::log::resetSink();
    EXPECT_FALSE(scene().flags.firstEverRun);
    EXPECT_TRUE(lines.empty());
}

TEST_F(Overlay, BlockerCoversTheMarginsOnceFittingHasEnded) {
    auto nob = overlay().loading()->nobutton();
    EXPECT_EQ(nob->x(), 0);
    EXPECT_EQ(nob->width(), 1088);
    root->fitting.offSetX = 24;
    root->fitting.offSetY = 0;
    root->fitting.nuMaiFacResize = true;
    // A margin of 24 on both sides moves x to -24 and widens 1088 to 1136. The size must be worked
    // out from the base width, not the current one, or the second call below would give 1184.
    overlay().reArrangeItems();
    EXPECT_EQ(nob->x(), -24);
    EXPECT_EQ(nob->y(), 0);
    EXPECT_DOUBLE_EQ(nob->width(), 1088 + 48);
    EXPECT_DOUBLE_EQ(nob->height(), 640);
    overlay().reArrangeItems();  // once more changes nothing
    EXPECT_EQ(nob->x(), -24);
    EXPECT_DOUBLE_EQ(nob->width(), 1088 + 48);
}

}  // namespace
}  // namespace app
