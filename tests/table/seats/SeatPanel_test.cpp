// A seat panel's picture (the 3 s guard, the retry while it fails, the fitting and the fade)
// and its overlays (time bar, action label, winner glow, bubble, emoticon, stamp) over time.
#include "table/seats/SeatPanel.h"

#include <gtest/gtest.h>

#include "app/Scene.h"
#include "app/support/AppFixture.h"

namespace {

using table::seats::SeatPanel;

// Makes a picture of the given size with one pixel value for each of its w * h pixels. The tests
// look at how the size is fitted, so the colour does not matter.
platform::Image picture(int w, int h) {
    platform::Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<std::size_t>(w * h), 0xFF336699u);
    return img;
}

struct SeatPanelTest : apptest::AppFixture {
    SeatPanelTest() {
        start();
        dropLoadingOverlay();
        panel = SeatPanel::create(kit(), &pictures);
        // The panel has to be in the scene, since loadPic asks for nothing while the panel is off
        // the screen.
        scene().addChild(panel);
    }
    // The panel was given a pointer to `pictures`, and the scene shares ownership of the panel.
    // Unless it is taken out of the scene here, the panel would outlive the loader, because the
    // members of this struct are destroyed before those of the base fixture.
    ~SeatPanelTest() override {
        panel->removeFromParent();
        panel.reset();
    }
    platform::FakePictureLoader pictures;
    std::shared_ptr<SeatPanel> panel;
};

TEST_F(SeatPanelTest, ASecondPictureWithinThreeSecondsWaitsForTheGuard) {
    panel->loadPic("https://img.test/a.jpg");
    advanceTimers(1000);
    panel->loadPic("https://img.test/b.jpg");
    EXPECT_EQ(pictures.requested(), std::vector<std::string>{"https://img.test/a.jpg"});
    // The wanted address changes at once; only the request for it waits.
    EXPECT_EQ(panel->theThumb, "https://img.test/b.jpg");
    // The second call came at 1000 ms and starts the wait again, so its request goes out at 4000
    // ms and not at 3000 ms.
    advanceTimers(2999);
    EXPECT_EQ(pictures.requested().size(), 1u) << "the guard counts from the second call";
    advanceTimers(1);
    EXPECT_EQ(pictures.requested().back(), "https://img.test/b.jpg");
    EXPECT_EQ(pictures.cancelled(), 1) << "the new request replaces the one in progress";
}

TEST_F(SeatPanelTest, AFailingPictureIsAskedForEveryThreeSecondsWhileTheSeatIsShown) {
    panel->loadPic("https://img.test/a.jpg");
    // One request from loadPic and one more after each of the three failures make the four counted
    // below.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(pictures.fail("https://img.test/a.jpg"));
        advanceTimers(3000);
    }
    EXPECT_EQ(pictures.requested().size(), 4u);
    pictures.succeed("https://img.test/a.jpg", picture(110, 76));
    advanceTimers(9000);
    EXPECT_EQ(pictures.requested().size(), 4u) << "a loaded picture is not asked for again";

    panel->removeFromParent();
    panel->loadPic("https://img.test/b.jpg");
    EXPECT_EQ(pictures.requested().size(), 4u) << "nothing loads off the screen";
}

TEST_F(SeatPanelTest, ALoadedPictureFadesInFittedIntoItsBox) {
    struct Case {
        int w, h;
        double width, height, x, y;
    };
    // The box is 110 by 76 and the smaller scale wins. 200 by 100 is scaled by 0.55 to 110 by 55
    // and centred at y = (76 - 55) / 2 = 10.5. 50 by 50 is enlarged by 1.52 to 76 by 76 and
    // centred at x = (110 - 76) / 2 = 17.
    for (const Case& c : {Case{200, 100, 110, 55, 0, 10.5}, Case{50, 50, 76, 76, 17, 0}}) {
        SCOPED_TRACE(c.w);
        const std::string url = "https://img.test/" + std::to_string(c.w) + ".jpg";
        // Lifts the 3 s guard by hand. Only 1500 ms pass in each round, so the second picture
        // would otherwise still be waiting when succeed() is called.
        panel->oktoLoad = true;
        panel->loadPic(url);
        ASSERT_TRUE(pictures.succeed(url, picture(c.w, c.h)));
        EXPECT_TRUE(panel->imageLoaded);
        EXPECT_DOUBLE_EQ(panel->imageHolder->alpha(), 0.25) << "from 20 %, the first step at once";
        const auto& bitmap = panel->picture();
        ASSERT_TRUE(bitmap);
        EXPECT_DOUBLE_EQ(bitmap->width(), c.width);
        EXPECT_DOUBLE_EQ(bitmap->height(), c.height);
        EXPECT_DOUBLE_EQ(bitmap->parent()->x(), c.x);
        EXPECT_DOUBLE_EQ(bitmap->parent()->y(), c.y);
        advanceTimers(1500);
        EXPECT_DOUBLE_EQ(panel->imageHolder->alpha(), 1);
    }
}

// The order matters: a time bar takes away a label that is already there, but a label added later
// leaves the bar alone.
TEST_F(SeatPanelTest, ATurnBarRunsItsTimeAndTakesTheActionLabelAway) {
    panel->addAction("CALL 40");
    auto label = panel->actionBar;
    panel->addTime(30);
    EXPECT_FALSE(label->parent()) << "a new time bar removes the label";
    auto bar = panel->timeBar;
    EXPECT_DOUBLE_EQ(bar->barHeight(), 62);
    panel->addAction("RAISE 80");
    EXPECT_TRUE(bar->parent()) << "a new label keeps the bar";
    // At 29800 ms, 149 of the 150 steps are done: the bar is still on the panel, with at most 1.5
    // left of its height of 62.
    advanceTimers(29800);
    EXPECT_TRUE(bar->parent());
    EXPECT_LE(bar->barHeight(), 1.5);
    advanceTimers(200);
    EXPECT_FALSE(bar->parent()) << "150 steps of 200 ms";
}

TEST_F(SeatPanelTest, OverlaysGoByThemselvesAndTheTalkStaysOnTop) {
    panel->addTXT("hello there, a long line of chat");
    // The text is cut after 20 characters, counting the space after "long", and two dots are
    // added.
    EXPECT_EQ(panel->chat->txt->text(), "hello there, a long ..");
    auto first = panel->chat;
    panel->addTXT("again");
    EXPECT_FALSE(first->parent()) << "one bubble at a time";
    panel->addEmoticon(11);
    // The frame is one above the emoticon's number, so 11 shows frame 12.
    EXPECT_EQ(panel->emo->frame(), 12);
    panel->addAction("FOLD");
    panel->addWinner();
    EXPECT_EQ(panel->getChildIndex(panel->winnerOverMovie), 0) << "the glow lies behind the panel";
    // The label and the glow were added after the bubble and the emoticon, yet the emoticon is
    // still last and the bubble just below it. Adding an overlay therefore has to put these two
    // back on top.
    EXPECT_EQ(panel->getChildIndex(panel->emo), panel->numChildren() - 1);
    EXPECT_EQ(panel->getChildIndex(panel->chat), panel->numChildren() - 2);

    advanceTimers(5000);
    EXPECT_FALSE(panel->actionBar->parent());
    EXPECT_FALSE(panel->winnerOverMovie->parent());
    EXPECT_TRUE(panel->chat->parent());
    // Brings the total to 10100 ms, just past the bubble's 10 s; the frames after it let the slide
    // out finish.
    advanceTimers(5100);
    frames(60);
    EXPECT_FALSE(panel->chat->parent()) << "slid away after 10 s";
    EXPECT_FALSE(panel->emo->parent());
}

TEST_F(SeatPanelTest, StampsOneToSeven) {
    panel->addStamp(3);
    ASSERT_TRUE(panel->stamp);
    EXPECT_DOUBLE_EQ(panel->stamp->scaleX(), 0.25);
    EXPECT_EQ(panel->stamp->x(), -6);
    // A number out of range does not leave the old stamp in place: stamp 3 is taken away and
    // nothing replaces it.
    panel->addStamp(9);
    EXPECT_FALSE(panel->stamp) << "no stamp beyond the seven";
    panel->addStamp(1);
    panel->removeStamp();
    EXPECT_FALSE(panel->stamp);
}

}  // namespace
