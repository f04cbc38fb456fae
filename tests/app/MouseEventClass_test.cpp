#include "app/MouseEventClass.h"

#include <gtest/gtest.h>

#include "platform/display/Stage.h"

namespace {

using platform::Sprite;

// A window that counts the calls of its named methods.
class Popup : public Sprite, public platform::NamedMethods {
public:
    std::vector<std::string> calls;
    bool invoke(std::string_view name, const platform::Value&) override {
        calls.emplace_back(name);
        return true;
    }
};

std::shared_ptr<Sprite> button(double x, double y) {
    auto b = std::make_shared<Sprite>();
    b->graphics().beginFill(0xFFFFFF, 1);
    b->graphics().drawRect(0, 0, 50, 50);
    b->graphics().endFill();
    b->setPosition(x, y);
    return b;
}

struct Registry : ::testing::Test {
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(1088, 640);
    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
    std::shared_ptr<app::MouseEventClass> registry = std::make_shared<app::MouseEventClass>();
    std::shared_ptr<Popup> popup = std::make_shared<Popup>();
    std::shared_ptr<Sprite> b1 = button(100, 100);
    std::shared_ptr<Sprite> bx = button(300, 100);
    void SetUp() override {
        stage->addChild(root);
        // The root's full-screen background: releases over empty places reach the root.
        auto backUI = button(0, 0);
        backUI->setScale(30);
        root->addChild(backUI);
        root->addChild(registry);
        registry->initIt();
        root->addChild(popup);
        popup->addChild(b1);
        popup->addChild(bx);
        registry->registerMouseUp(bx, popup, "killIt");
        registry->registerMouseUp(b1, popup, "soundFunc");
    }
    void tap(double downX, double upX) {
        stage->pointerDown(downX, 120);
        stage->pointerUp(upX, 120);
    }
};

TEST_F(Registry, ReleaseOverTheButtonOrItsChildCallsOnce) {
    tap(110, 110);
    EXPECT_EQ(popup->calls, std::vector<std::string>{"soundFunc"});
    // A label inside the button receives the release: its parent is the button.
    auto label = button(0, 0);
    b1->addChild(label);
    tap(110, 110);
    EXPECT_EQ(popup->calls, (std::vector<std::string>{"soundFunc", "soundFunc"}));
}

TEST_F(Registry, ReleaseOutsideARegisteredButtonDoesNothing) {
    tap(110, 700);  // pressed on b1, released off it
    tap(110, 210);  // released between the buttons
    EXPECT_TRUE(popup->calls.empty());
    // Pressed elsewhere and released over the button: the release is what counts.
    tap(700, 310);
    EXPECT_EQ(popup->calls, std::vector<std::string>{"killIt"});
}

TEST_F(Registry, SameButtonAndMethodTwiceKeepsOneEntry) {
    registry->registerMouseUp(b1, popup, "soundFunc");
    EXPECT_EQ(registry->registrations().size(), 2u);
    registry->removeMouseUp(b1, nullptr, "soundFunc");  // the owner is not compared
    EXPECT_EQ(registry->registrations().size(), 1u);
}

TEST_F(Registry, EntriesOfAClosedPopupAreDroppedAndTheOtherPopupStillAnswers) {
    auto second = std::make_shared<Popup>();
    auto bx2 = button(500, 100);
    root->addChild(second);
    second->addChild(bx2);
    registry->registerMouseUp(bx2, second, "killIt");
    popup->removeFromParent();
    tap(510, 510);
    EXPECT_EQ(second->calls, std::vector<std::string>{"killIt"});
    second->removeFromParent();
    tap(510, 510);
    EXPECT_TRUE(registry->registrations().empty());
}

}  // namespace
