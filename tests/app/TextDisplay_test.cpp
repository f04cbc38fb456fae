/*
 * Drives the text overlay that mirrors the focused input field of a window, as used on Android.
 * Each frame step copies what was typed in the mirror into the field it follows, and picks up a
 * new field when the focus has moved. The mask, the text and the length limit have to change
 * together with the field, or a password could show up in the user name. The queue is only a
 * counter here, so the tests call the frame steps by hand. Closing goes through a countdown or at
 * once by the back key.
 */
#include "app/TextDisplay.h"

#include <gtest/gtest.h>

#include "platform/display/Stage.h"

namespace {

using platform::TextField;

std::shared_ptr<TextField> inputField(bool password, int maxChars = 0) {
    auto f = std::make_shared<TextField>();
    f->setType(platform::TextFieldType::Input);
    f->setDisplayAsPassword(password);
    f->setMaxChars(maxChars);
    return f;
}

// The scene with a window of two fields (user name, password) and the overlay's queue.
struct Mirror : ::testing::Test {
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(1088, 640);
    std::shared_ptr<platform::Sprite> scene = std::make_shared<platform::Sprite>();
    std::shared_ptr<TextField> user = inputField(false, 12);
    std::shared_ptr<TextField> pass = inputField(true, 30);
    // Holds the one overlay. While it is filled no second one is made, and it has to be empty
    // again after the overlay closes, which the reopening at the end of the countdown test relies
    // on.
    platform::DisplayObjectPtr textd;
    int queued = 0, removed = 0;
    std::shared_ptr<app::TextDisplay> overlay;

    void SetUp() override {
        stage->addChild(scene);
        scene->addChild(user);
        scene->addChild(pass);
    }
    // The device name decides whether an overlay is made at all. The first callback counts only
    // requests for "frame", the second counts removals; neither runs or removes anything itself.
    std::shared_ptr<app::TextDisplay> open(const char* maker = "Android") {
        return app::createTextDisplay(maker, textd, *scene, [this] {
            return app::TextDisplay::create({[this](const platform::DisplayObjectPtr&, std::string m) {
                                                 if (m == "frame") ++queued;
                                             },
                                             [this](const platform::DisplayObjectPtr&, std::string_view) { ++removed; }});
        });
    }
};

TEST_F(Mirror, OnlyOnAndroidAndOnlyOne) {
    EXPECT_FALSE(open("desktop"));
    EXPECT_FALSE(textd);
    overlay = open();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(queued, 1);
    EXPECT_FALSE(open());  // a second field tapped: no second overlay
    // The two fields and one overlay; a refused second overlay must not leave a child behind.
    EXPECT_EQ(scene->numChildren(), 3);
}

TEST_F(Mirror, PasswordFollowsTheFocusedFieldAndNeverReachesTheOther) {
    overlay = open();
    stage->setFocus(user);
    overlay->frame();
    // The focus moves into the mirror after the step, while the overlay remembers the user field
    // as the target of the typing.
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
    // The mirror takes over the text of the new field, which is still empty. If "bob" stayed here,
    // the next step would write it into the password.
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
    // Sixteen letters go in against the limit of 12 that the mirror took from the user field, so
    // "l" is the last one kept.
    overlay->txt->insertText("abcdefghijklmnop");
    overlay->frame();
    EXPECT_EQ(user->text(), "abcdefghijkl");
}

// Once the keyboard is closed, steps 1 to 11 leave the overlay in place and step 12 removes it.
// The focus still being in the mirror does not stop the count.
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
    EXPECT_EQ(removed, 1);
    // A new one can be made at the next tap.
    EXPECT_TRUE(open());
}

TEST_F(Mirror, BackKeyClosesAtOnce) {
    overlay = open();
    stage->setFocus(user);
    overlay->frame();
    // With the counter at -2 the forced removal takes effect in this very call, without any
    // further frame step. The focus must not stay in the removed mirror.
    overlay->removeCounter = -2;
    overlay->forceremoveIt();
    EXPECT_FALSE(overlay->parent());
    EXPECT_EQ(removed, 1);
    EXPECT_NE(stage->focus(), overlay->txt);
}

}  // namespace
