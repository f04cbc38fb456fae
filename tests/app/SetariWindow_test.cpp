#include "app/SetariWindow.h"

#include <gtest/gtest.h>

#include "platform/display/Stage.h"
#include "platform/store/LocalStore.h"

namespace {

// The switches as the scene keeps them: loaded from the store, written and flushed at once.
struct Switches {
    // The order of the fields matters: the store is bound first, the stored object is opened from
    // it, and both switches are then read from that object. A key that was never written counts as
    // true.
    platform::FakeLocalStore& store;
    std::shared_ptr<platform::StoredObject> shO = store.open("tolvarinec2");
    bool snd = shO->data["snd"].boolOr(true);
    bool vibrate = shO->data["vibrate"].boolOr(true);
    void write(const char* key, bool v) {
        shO->data.set(key, v);
        (void)shO->flush();
    }
};

struct Popup : ::testing::Test {
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(1088, 640);
    std::shared_ptr<platform::Sprite> root = std::make_shared<platform::Sprite>();
    std::shared_ptr<app::MouseEventClass> registry = std::make_shared<app::MouseEventClass>();
    std::shared_ptr<platform::Sprite> backUI = std::make_shared<platform::Sprite>();
    platform::FakeLocalStore store;
    int clicks = 0;

    // The root joins the stage first, so the registry is already on the stage when its set-up
    // runs. The background lies under everything added later.
    void SetUp() override {
        stage->addChild(root);
        // The root's full-screen background: releases over empty places reach the root.
        backUI->graphics().beginFill(0x000000, 1);
        backUI->graphics().drawRect(0, 0, 1088, 640);
        backUI->graphics().endFill();
        root->addChild(backUI);
        root->addChild(registry);
        registry->initIt();
    }
    // The callbacks hold the switches by reference, so the Switches object must outlive the popup.
    // The popup is added to the root before its set-up runs. The fitting's 24 and 10 become its
    // position, x 24 and y -10.
    app::SetariWindowPtr open(Switches& s) {
        app::SetariWindow::Host h;
        h.lang = [](int i) { return i == 355 ? std::string("Sound") : std::string("Vibration"); };
        h.fitting = [] { return app::notices::Fitting{true, 24, 10}; };
        h.mouseEvent = registry;
        h.sndAllow = [&s] { return s.snd; };
        h.vibrateAllow = [&s] { return s.vibrate; };
        // The assignment inside the call updates the copy in memory and hands the same value to
        // the store, so the getter and the saved value cannot drift apart.
        h.setSndAllow = [&s](bool v) { s.write("snd", s.snd = v); };
        h.setVibrateAllow = [&s](bool v) { s.write("vibrate", s.vibrate = v); };
        h.playSound1 = [this] { ++clicks; };
        auto w = app::SetariWindow::create(h);
        root->addChild(w);
        w->initIt();
        return w;
    }
    void releaseOver(const platform::DisplayObjectPtr& button) {
        auto b = button->getBounds(nullptr);
        double cx = b.x + b.width / 2, cy = b.y + b.height / 2;
        stage->pointerDown(cx, cy);
        stage->pointerUp(cx, cy);
    }
};

TEST_F(Popup, SoundOffIsKeptAfterARestart) {
    Switches s{store};
    auto w = open(s);
    EXPECT_EQ(w->b1->label(), "Sound ON");
    EXPECT_EQ(w->x(), 24);
    EXPECT_EQ(w->y(), -10);
    releaseOver(w->b1);
    EXPECT_EQ(w->b1->label(), "Sound OFF");
    EXPECT_EQ(w->b1->alpha(), 0.5);
    EXPECT_EQ(clicks, 2);  // opening and the switch

    store.restart();
    // Made after the restart, so its values can come only from what was flushed. Sound was written
    // as false; vibration was never written and falls back to true, which is why b2 still reads
    // ON.
    Switches after{store};
    EXPECT_FALSE(after.snd);
    auto again = open(after);
    EXPECT_EQ(again->b1->label(), "Sound OFF");
    EXPECT_EQ(again->b2->label(), "Vibration ON");
    EXPECT_EQ(again->ico->currentFrame(), 2);
}

// Both popups open at the same place, so their close buttons cover each other and the same point
// is tapped twice. The first tap must take the upper popup and leave the lower one for the second.
TEST_F(Popup, EachCloseButtonClosesItsOwnPopup) {
    Switches s{store};
    auto first = open(s);
    auto second = open(s);
    releaseOver(second->bx);
    EXPECT_FALSE(second->parent());
    EXPECT_TRUE(first->parent());
    releaseOver(first->bx);
    EXPECT_FALSE(first->parent());
    releaseOver(backUI);  // the next release sweeps the dead entries
    EXPECT_TRUE(registry->registrations().empty());
}

}  // namespace
