#include "app/textinput/TextDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/support/AppFixture.h"

namespace {

using platform::TextField;

std::shared_ptr<TextField> inputField(bool password, int maxChars = 0) {
    auto f = std::make_shared<TextField>();
    f->setType(platform::TextFieldType::Input);
    f->setDisplayAsPassword(password);
    f->setMaxChars(maxChars);
    return f;
}

// The scene with a window of two fields (user name, password); the overlay's step rides the
// root's deferred queue.
struct Mirror : apptest::AppFixture {
    std::shared_ptr<TextField> user = inputField(false, 12);
    std::shared_ptr<TextField> pass = inputField(true, 30);
    std::shared_ptr<app::TextDisplay> overlay;
    platform::Stage* stage = nullptr;

    void SetUp() override {
        start();
        dropLoadingOverlay();
        stage = &runtime.stage();
        scene().addChild(user);
        scene().addChild(pass);
    }
    std::shared_ptr<app::TextDisplay> open(const char* maker = "Android") {
        device.setDeviceMaker(maker);
        return app::TextDisplay::open(kit());
    }
    // The overlay's step waiting on the queue, as a continuing record.
    int queued() const {
        const auto& t = root->queue().threads();
        return static_cast<int>(std::count_if(t.begin(), t.end(), [](const auto& r) {
            return r->functionA == app::TextDisplay::kStep && r->tip == app::kContinuu && !r->removed;
        }));
    }
};

TEST_F(Mirror, OnlyOnAndroidAndOnlyOne) {
    EXPECT_FALSE(open("desktop"));
    EXPECT_FALSE(scene().windows.textd);
    overlay = open();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(scene().windows.textd.get(), overlay);
    EXPECT_EQ(queued(), 1);
    int children = scene().numChildren();
    EXPECT_FALSE(open());  // a second field tapped: no second overlay
    EXPECT_EQ(scene().numChildren(), children);
}

TEST_F(Mirror, PasswordFollowsTheFocusedFieldAndNeverReachesTheOther) {
    overlay = open();
    stage->setFocus(user);
    overlay->frame();
    EXPECT_EQ(stage->focus(), overlay->txt);
    EXPECT_FALSE(overlay->txt->displayAsPassword());
    overlay->txt->insertText("bob");
    overlay->frame();
    EXPECT_EQ(user->text(), "bob");

    // The password field takes the focus: the mirror follows it, masked.
    stage->setFocus(pass);
    overlay->frame();
    EXPECT_EQ(overlay->firstField(), pass);
    EXPECT_TRUE(overlay->txt->displayAsPassword());
    EXPECT_EQ(overlay->txt->text(), "");
    EXPECT_EQ(overlay->txt->maxChars(), 30);
    overlay->txt->insertText("s3cret");
    overlay->frame();
    EXPECT_EQ(pass->text(), "s3cret");
    EXPECT_EQ(user->text(), "bob");
    EXPECT_EQ(overlay->txt->shownText(), "******");

    // And back to the user name: the mask goes, the password stays out of the mirror.
    stage->setFocus(user);
    overlay->frame();
    EXPECT_FALSE(overlay->txt->displayAsPassword());
    EXPECT_EQ(overlay->txt->text(), "bob");
}

TEST_F(Mirror, LimitOfTheWindowFieldHolds) {
    overlay = open();
    stage->setFocus(user);
    overlay->frame();
    overlay->txt->insertText("abcdefghijklmnop");
    overlay->frame();
    EXPECT_EQ(user->text(), "abcdefghijkl");
}

TEST_F(Mirror, ClosesOnTheTwelfthStepAfterTypingEnds) {
    overlay = open();
    stage->setFocus(user);
    overlay->frame();
    overlay->softKeyCloseFunc();  // keyboard closed, focus still in txt
    for (int i = 1; i <= 11; ++i) {
        overlay->frame();
        EXPECT_TRUE(overlay->parent()) << i;
    }
    overlay->frame();
    EXPECT_FALSE(overlay->parent());
    EXPECT_EQ(queued(), 0);
    // A new one can be made at the next tap.
    EXPECT_TRUE(open());
}

TEST_F(Mirror, BackKeyClosesAtOnce) {
    overlay = open();
    stage->setFocus(user);
    overlay->frame();
    overlay->closeNow();
    EXPECT_FALSE(overlay->parent());
    EXPECT_EQ(queued(), 0);
    EXPECT_NE(stage->focus(), overlay->txt);
}

TEST_F(Mirror, RidesTheQueueEveryFrameAndTheBackKeyClosesIt) {
    overlay = open();
    stage->setFocus(user);
    frames(1);
    EXPECT_EQ(stage->focus(), overlay->txt);
    overlay->txt->insertText("hi");
    frames(1);
    EXPECT_EQ(user->text(), "hi");
    stage->keyDown(platform::keys::kBack);
    EXPECT_FALSE(scene().windows.textd.shown());
    EXPECT_EQ(queued(), 0);
}

TEST_F(Mirror, TheBackgroundCoversTheMarginsOnEverySide) {
    root->fitting.nuMaiFacResize = true;
    root->fitting.offSetX = 30;
    root->fitting.offSetY = 10;
    overlay = open();
    stage->setFocus(user);
    overlay->frame();  // the first step lays it out
    EXPECT_EQ(overlay->back->x(), -30);
    EXPECT_EQ(overlay->back->y(), -10);
    EXPECT_EQ(overlay->back->width(), 1088 + 60);
    EXPECT_EQ(overlay->back->height(), 116 + 20) << "twice the margin, one above and one below";
}

}  // namespace
