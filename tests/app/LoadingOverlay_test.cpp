/*
 * Checks the overlay that covers the scene while loading: its place in the child order, its
 * removal through a queue and what the first removal stores. showLoading acts at once, while
 * hideLoading only queues a step, and the overlay goes when pass runs the queue and Steps hands
 * that step back to hideLoadingFrame. The overlay writes to the fixture's loadingField and
 * firstEverRun, so tests can see its state from outside.
 */
#include "app/LoadingOverlay.h"

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/display/Stage.h"
#include "support/FakeDeferredQueue.h"

namespace app {
namespace {

// Connects the queue to the overlay: the queue knows steps by name, and this turns the hide step
// into the call. False tells the caller that the name is unknown.
struct Steps : platform::NamedMethods {
    explicit Steps(LoadingOverlay& o) : overlay(o) {}
    bool invoke(std::string_view name, const platform::Value&) override {
        if (name != LoadingOverlay::kHideStep) return false;
        overlay.hideLoadingFrame();
        return true;
    }
    LoadingOverlay& overlay;
};

struct OverlayFixture : ::testing::Test {
    OverlayFixture() {
        stage->addChild(scene);
        button->graphics().beginFill(0x00FF00);
        button->graphics().drawRect(100, 100, 200, 80);
        button->addEventListener(platform::events::kClick, [this](platform::Event&) { ++buttonClicks; });
        scene->addChild(button);
        uexit->graphics().beginFill(0xFF0000);
        uexit->graphics().drawRect(1020, 10, 50, 50);
        uexit->addEventListener(platform::events::kClick, [this](platform::Event&) { ++backClicks; });
        scene->addChild(uexit);
        store->data.set("firstEverRun", true);
    }
    void tap(double x, double y) {
        stage->pointerDown(x, y);
        stage->pointerUp(x, y);
    }
    void pass() { queue.runPass(steps); }

    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(1088, 640);
    platform::SpritePtr scene = std::make_shared<platform::Sprite>();
    platform::SpritePtr button = std::make_shared<platform::Sprite>();
    platform::SpritePtr uexit = std::make_shared<platform::Sprite>();
    int buttonClicks = 0, backClicks = 0;
    ScreenOffsets fit;
    platform::DisplayObjectPtr loadingField;
    bool firstEverRun = true;
    platform::FakeLocalStore localStore;
    std::shared_ptr<platform::StoredObject> store = localStore.open("tolvarinec2");
    testing::FakeDeferredQueue queue;
    // Built from references to loadingField and firstEverRun, so both are declared above it, and
    // steps, which refers to the overlay, comes after it.
    LoadingOverlay overlay{{.scene = [this] { return scene.get(); },
                            .backButton = [this] { return uexit; },
                            .screen = [this] { return fit; },
                            .queueStep = [this](std::string_view m) { queue.queue(m); },
                            .store = [this] { return store; }},
                           loadingField, firstEverRun};
    Steps steps{overlay};
};

TEST_F(OverlayFixture, ShownOverlayBlocksTapsBelowAndKeepsTheBackButtonUsable) {
    overlay.showLoading();
    ASSERT_TRUE(overlay.shown());
    // The back button must be on top and the overlay right below it, so that the overlay catches
    // taps for everything else while the user can still leave.
    EXPECT_EQ(scene->getChildIndex(uexit), scene->numChildren() - 1);
    EXPECT_EQ(scene->getChildIndex(overlay.loading()), scene->numChildren() - 2);
    tap(150, 120);
    EXPECT_EQ(buttonClicks, 0);
    EXPECT_EQ(overlay.loading()->tapsCaught(), 1);
    tap(1040, 30);
    EXPECT_EQ(backClicks, 1);
    // Showing it again only raises it.
    auto first = overlay.loading();
    // Adding the button again moves it to the top, above the overlay. The second showLoading has
    // to put the overlay back below the back button without creating a new one.
    scene->addChild(button);
    overlay.showLoading();
    EXPECT_EQ(overlay.loading(), first);
    EXPECT_EQ(scene->getChildIndex(first), scene->numChildren() - 2);
}

TEST_F(OverlayFixture, HideWaitsForTheQueueAndTwoHidesAreOne) {
    overlay.showLoading();
    overlay.hideLoading();
    overlay.hideLoading();
    EXPECT_TRUE(overlay.shown());
    // The second hide finds the step already queued and adds none.
    EXPECT_EQ(queue.pending.size(), 1u);
    pass();
    EXPECT_FALSE(overlay.shown());
    EXPECT_EQ(overlay.loading(), nullptr);
    tap(150, 120);
    EXPECT_EQ(buttonClicks, 1);
}

TEST_F(OverlayFixture, ShowAfterAQueuedHideIsRemovedByTheHide) {
    overlay.showLoading();
    overlay.hideLoading();
    // A show does not cancel a hide that is already waiting, so code that needs the overlay to
    // stay must show it after the queue has run.
    overlay.showLoading();
    pass();
    EXPECT_FALSE(overlay.shown());
}

TEST_F(OverlayFixture, FirstHideEverStoresFirstEverRunFalseWithoutAnOverlay) {
    // The flag is stored by the hide step itself, so it works even when no overlay was ever shown.
    overlay.hideLoading();
    pass();
    EXPECT_FALSE(firstEverRun);
    EXPECT_EQ(localStore.flushed("tolvarinec2")["firstEverRun"], platform::Value(false));
    int flushes = localStore.flushCount();
    overlay.hideLoading();
    pass();
    EXPECT_EQ(localStore.flushCount(), flushes);  // only the first time
}

TEST_F(OverlayFixture, FailedFlushIsOnlyLogged) {
    std::vector<std::string> lines;
    platform::log::setSink([&](platform::log::Level, std::string_view l) { lines.emplace_back(l); });
    localStore.failFlushes(1);
    overlay.hideLoading();
    pass();
    // The sink refers to the local list, so it must be reset before the test ends.
    platform::log::resetSink();
    // The flag in memory changes even though the write failed, so this run goes on as if it had
    // been stored.
    EXPECT_FALSE(firstEverRun);
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(OverlayFixture, BlockerCoversTheMarginsOnceFittingHasEnded) {
    fit = {.nuMaiFacResize = false, .offSetX = 24, .offSetY = 0};
    // While fitting is still going on the offset of 24 is ignored and the blocker keeps the plain
    // stage size.
    overlay.showLoading();
    auto nob = overlay.loading()->nobutton();
    EXPECT_EQ(nob->x(), 0);
    EXPECT_EQ(nob->width(), 1088);
    fit.nuMaiFacResize = true;
    overlay.reArrangeItems();
    EXPECT_EQ(nob->x(), -24);
    EXPECT_EQ(nob->y(), 0);
    // The margin is added on both sides, so the width grows by twice the offset and x starts at
    // minus the offset.
    EXPECT_DOUBLE_EQ(nob->width(), 1088 + 48);
    EXPECT_DOUBLE_EQ(nob->height(), 640);
    // Position and size are worked out from the stage size, not from the current values; adding up
    // would give -48 and 1184.
    overlay.reArrangeItems();  // once more changes nothing
    EXPECT_EQ(nob->x(), -24);
    EXPECT_DOUBLE_EQ(nob->width(), 1088 + 48);
}

}  // namespace
}  // namespace app
