// The lobby's kinetic lists: when a press is a tap, how a drag follows the finger inside the
// list's ends, and how a glide slows and stops.
#include <gtest/gtest.h>

#include <vector>

#include "lobby/rows/ScrollingList.h"

namespace lobby::rows {
namespace {

constexpr double kRowHeight = 88;

// A list of `rows` table rows at its start position, pressed on row 2 with the finger at 300.
ScrollingList pressedList(int rows, ScrollRules rules = kLobbyListRules) {
    ScrollingList list(rules);
    list.setContent(rows, rows * kRowHeight);
    list.setY(103);
    list.press(2, 300);
    return list;
}

// Drags the finger by each movement in turn, one frame each; returns the finger's position.
double drag(ScrollingList& list, double finger, const std::vector<double>& moves) {
    for (double m : moves) list.dragStep(finger += m);
    return finger;
}

TEST(ScrollingList, ThreeRowsOrFewerNeverMoveAndEveryReleaseIsATap) {
    ScrollingList list = pressedList(3);
    drag(list, 300, {-40, -40, -40});
    EXPECT_EQ(list.y(), 103);
    EXPECT_EQ(list.release(), ScrollingList::Release::Tap);
    EXPECT_EQ(list.pressedRow(), 2);
}

TEST(ScrollingList, ASlowDragEndsInATapOnTheRowFirstPressedAlthoughTheListMoved) {
    ScrollingList list = pressedList(10);
    drag(list, 300, {-5, -5, -4, -5, -5});
    EXPECT_EQ(list.y(), 103 - 24);
    EXPECT_FALSE(list.moved());
    EXPECT_EQ(list.release(), ScrollingList::Release::Tap);
    EXPECT_EQ(list.pressedRow(), 2);
}

TEST(ScrollingList, AFlickGlidesWithTheMeanOfTheLastTenFrames) {
    // Two fast frames right after the press: the eight zeros still in the array slow the flick.
    ScrollingList list = pressedList(10);
    drag(list, 300, {-30, -30});
    EXPECT_TRUE(list.moved());
    EXPECT_EQ(list.release(), ScrollingList::Release::Glide);
    EXPECT_DOUBLE_EQ(list.speed(), -6);

    // A pause before the release pushes the fast frames out again.
    ScrollingList paused = pressedList(10);
    drag(paused, 300, {-30, -30, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    paused.release();
    EXPECT_DOUBLE_EQ(paused.speed(), -3);  // one fast frame left of ten
}

TEST(ScrollingList, TheDragIsHeldBetweenTheEndsButCountsTheFingersMovement) {
    ScrollingList list = pressedList(10);  // drawn 880 high: the end is at 262 - 880
    drag(list, 300, {20});
    EXPECT_EQ(list.y(), 103) << "the start is the largest position";
    EXPECT_EQ(list.speedArray().back(), 20);
    double finger = drag(list, 320, {-400, -400});
    EXPECT_EQ(list.y(), 262 - 880);
    EXPECT_EQ(list.lowest(), 262 - 880);
    // Back up from the end: the list follows the finger at once, no slack is owed.
    drag(list, finger, {10});
    EXPECT_EQ(list.y(), 262 - 880 + 10);
}

TEST(ScrollingList, AGlideSlowsByATwentiethAndStopsWhereItStandsBelowHalfAUnit) {
    ScrollingList list = pressedList(20);
    list.setY(-500);
    list.press(2, 300);
    drag(list, 300, {-10, -10, -10, -10, -10, -10, -10, -10, -10, -10});  // speed -10
    ASSERT_EQ(list.release(), ScrollingList::Release::Glide);
    double y = list.y();
    list.glideStep();
    EXPECT_DOUBLE_EQ(list.y(), y - 10);
    EXPECT_DOUBLE_EQ(list.speed(), -9.5);
    int frames = 1;
    while (list.phase() == ScrollingList::Phase::Gliding && frames < 1000) {
        y = list.y();
        list.glideStep();
        ++frames;
    }
    EXPECT_EQ(list.y(), y) << "the last step only stops the glide";
    EXPECT_GT(list.y(), list.lowest());
}

TEST(ScrollingList, AGlideReachingAnEndSnapsExactlyOntoIt) {
    struct Case {
        double start, move;
        double end;
    };
    const Case cases[] = {{-200, -30, 262 - 880}, {-400, 30, 103}};
    for (const auto& c : cases) {
        ScrollingList list = pressedList(10);
        list.setY(c.start);
        list.press(0, 300);
        drag(list, 300, std::vector<double>(10, c.move));
        ASSERT_EQ(list.release(), ScrollingList::Release::Glide);
        while (list.phase() == ScrollingList::Phase::Gliding) list.glideStep();
        EXPECT_EQ(list.y(), c.end) << c.start;
    }
}

TEST(ScrollingList, ANewPressStopsAGlideAndARebuildKeepsIt) {
    ScrollingList list = pressedList(10);
    drag(list, 300, std::vector<double>(10, -20));
    list.release();
    list.setContent(12, 12 * kRowHeight);
    list.glideStep();
    EXPECT_EQ(list.phase(), ScrollingList::Phase::Gliding);
    double y = list.y();
    list.press(4, 200);
    list.glideStep();
    EXPECT_EQ(list.y(), y);
    EXPECT_EQ(list.speed(), 0);
    EXPECT_EQ(list.release(), ScrollingList::Release::Tap);
    EXPECT_EQ(list.pressedRow(), 4);
    EXPECT_EQ(list.release(), ScrollingList::Release::None) << "a second release has no press";
}

TEST(ScrollingList, InPeopleListsAnyMovementMakesADrag) {
    ScrollingList list = pressedList(10, kPeopleListRules);
    drag(list, 300, {-1});
    EXPECT_EQ(list.release(), ScrollingList::Release::Glide);
    ScrollingList still = pressedList(10, kPeopleListRules);
    drag(still, 300, {0, 0});
    EXPECT_EQ(still.release(), ScrollingList::Release::Tap);
}

}  // namespace
}  // namespace lobby::rows
