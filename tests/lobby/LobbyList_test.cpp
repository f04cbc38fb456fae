// The lobby's scrolling list as a window part on the app fixture's scene, driven through the
// stage's pointer: rows drawn once into pictures with their faces and values, a press that
// becomes a tap or a drag, the glide that snaps onto an end and survives a rebuild, and the
// tournament rows.
#include <gtest/gtest.h>

#include <set>

#include "app/support/AppFixture.h"
#include "lobby/rows/LobbyList.h"
#include "lobby/rows/RowClips.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"

namespace lobby::rows {
namespace {

using platform::Value;

Value tableSlot(double nr, int players, std::initializer_list<platform::ValueObject::Entry> more = {}) {
    Value users = Value::array();
    for (int i = 0; i < players; ++i) users.push("p" + std::to_string(i));
    Value s = Value::object({{"roomId", nr}, {"users", users}});
    for (const auto& [k, v] : more) s.set(k, v);
    return s;
}

// `count` plain tables numbered 1 to count, in the ascending order the lobby hands over.
platform::ValueArray tables(int count) {
    platform::ValueArray slots;
    for (int i = 1; i <= count; ++i) slots.push_back(tableSlot(i, 2));
    return slots;
}

class LobbyListTest : public apptest::AppFixture {
protected:
    void SetUp() override {
        start();
        dropLoadingOverlay();
        list = LobbyList::create(kit());
        viewport = LobbyList::makeViewport(list, kRowWidth, kLobbyListRules.top);
        scene().addChild(viewport);
        list->setY(kLobbyListRules.top);
    }
    platform::Stage& stage() { return runtime.stage(); }
    // Presses at stage height `y` (inside the visible area), moves by `step` for `frameCount`
    // frames, and releases where the pointer then is.
    void drag(double y, double step, int frameCount) {
        stage().pointerDown(100, y);
        for (int i = 1; i <= frameCount; ++i) {
            stage().pointerMove(100, y + step * i);
            frames();
        }
        stage().pointerUp(100, y + step * frameCount);
    }
    void glideToTheEnd() {
        for (int i = 0; i < 300 && list->gliding(); ++i) frames();
    }

    std::shared_ptr<LobbyList> list;
    platform::SpritePtr viewport;
};

TEST_F(LobbyListTest, TableRowsAreDrawnOnceHighestFirstWithTheirFacesAndValues) {
    platform::ValueArray slots{tableSlot(3, 4), tableSlot(5, 9, {{"regula", true}}), tableSlot(7, 2, {{"priv", true}}),
                               tableSlot(9, 1, {{"multiplu", 20}, {"min40", 1}})};
    list->add2(slots);
    ASSERT_EQ(list->nrelements(), 4);
    const double numbers[] = {9, 7, 5, 3};
    const RowFace faces[] = {RowFace::RulesOrStakes, RowFace::Private, RowFace::FullOrOver, RowFace::Plain};
    std::set<std::uint32_t> backgrounds;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list->tableRow(i).nr, numbers[i]);
        EXPECT_EQ(list->rowFace(i), faces[i]);
        EXPECT_EQ(list->row(i)->y(), kRowSpacing * i);
        EXPECT_EQ(list->row(i)->x(), kTableRowX);
        // Only the picture stays: no row clip is kept alive.
        ASSERT_EQ(list->row(i)->numChildren(), 1);
        auto picture = std::dynamic_pointer_cast<platform::Bitmap>(list->row(i)->getChildAt(0));
        ASSERT_TRUE(picture && picture->image());
        EXPECT_GE(picture->image()->width, kRowWidth);
        backgrounds.insert(picture->image()->at(12, picture->image()->height / 2));
    }
    EXPECT_EQ(backgrounds.size(), 4u) << "four faces look different";
    EXPECT_EQ(list->tableRow(0).jnr(), 2);
    EXPECT_EQ(list->tableRow(2).jnr(), 10);

    list->add2(tables(2));
    EXPECT_EQ(list->nrelements(), 2) << "a rebuild replaces every row";
    EXPECT_EQ(list->numChildren(), 2);
}

TEST_F(LobbyListTest, ASlowDragIsATapOnTheRowFirstPressedAlthoughTheListMoved) {
    list->add2(tables(5));  // row 0 is table 5, row 1 table 4
    drag(200, -4, 6);  // 4 units a frame, never more than 5
    EXPECT_EQ(list->y(), kLobbyListRules.top - 24);
    ASSERT_EQ(table.joins.size(), 1u);
    EXPECT_EQ(table.joins[0].table, 4);
    EXPECT_EQ(scene().navigation.NEXT_STEP, "lamasa");
    EXPECT_FALSE(list->gliding());
}

TEST_F(LobbyListTest, ThreeRowsOrFewerNeverMoveAndTheReleaseIsATap) {
    list->add2(tables(3));
    drag(130, -40, 4);
    EXPECT_EQ(list->y(), kLobbyListRules.top);
    ASSERT_EQ(table.joins.size(), 1u);
    EXPECT_EQ(table.joins[0].table, 3);
}

TEST_F(LobbyListTest, AFlickGlidesAndSnapsOntoTheEndWithoutATap) {
    list->add2(tables(6));
    drag(250, -30, 10);
    ASSERT_TRUE(list->gliding());
    EXPECT_TRUE(table.joins.empty());
    glideToTheEnd();
    EXPECT_FALSE(list->gliding());
    EXPECT_EQ(list->y(), kLobbyListRules.height - list->height()) << "exactly on the end";
    // And back down onto the start.
    drag(200, 30, 10);
    glideToTheEnd();
    EXPECT_EQ(list->y(), kLobbyListRules.top);
}

TEST_F(LobbyListTest, ARebuildKeepsThePositionAndTheRunningGlide) {
    list->add2(tables(8));
    drag(250, -10, 10);
    ASSERT_TRUE(list->gliding());
    frames();
    const double at = list->y();
    list->add2(tables(8));
    EXPECT_EQ(list->y(), at);
    EXPECT_TRUE(list->gliding());
    frames();
    EXPECT_LT(list->y(), at) << "the glide goes on";
}

TEST_F(LobbyListTest, AReleaseOffTheListEndsThePress) {
    list->add2(tables(5));
    stage().pointerDown(100, 150);
    ASSERT_TRUE(list->pressed());
    stage().pointerMove(900, 600);
    frames();
    stage().pointerUp(900, 600);
    EXPECT_FALSE(list->pressed());
}

TEST_F(LobbyListTest, TournamentRowsKeepTheirEntryAndOpenTheDetails) {
    clock.shiftWallClock(1'700'000'000'500 - clock.epochMs());
    platform::ValueArray entries{
        Value::object({{"roomId", "41"}, {"name", "Express"}, {"start", "Today 21:00"}, {"ora1", "21:00"},
                       {"j", "3 Players"}, {"j2", "3"}, {"ok", "1"}, {"buyin", "100"}}),
        Value::object({{"roomId", "40"}, {"name", "Daily"}, {"start", "Today 18:00"}, {"j2", "12"}, {"ok", "0"}}),
    };
    Value opened;
    list->setDetailsAction([&](const Value& row) { opened = row; });
    list->add3(entries);
    EXPECT_EQ(list->tipulListei(), "turneu");
    EXPECT_EQ(list->row(1)->x(), kTournamentRowX);
    EXPECT_EQ(list->rowFace(0), RowFace::Plain);
    EXPECT_EQ(list->rowFace(1), RowFace::FullOrOver);
    const Value& first = list->rowValues(0);
    EXPECT_EQ(first["jnr"], Value(0));
    EXPECT_EQ(first["nume"], Value("Express"));
    EXPECT_EQ(first["nr"], Value("41"));
    EXPECT_EQ(first["j"], Value("3")) << "the bare count";
    EXPECT_EQ(first["timpInSec"], Value(1'700'000'000));
    list->setX(141);  // the tournaments window puts its rows back on screen
    stage().pointerDown(100, 130);
    stage().pointerUp(100, 130);
    EXPECT_EQ(opened["nume"], Value("Express"));
    EXPECT_TRUE(table.joins.empty());
}

}  // namespace
}  // namespace lobby::rows

namespace lobby::rows {
namespace {

// Rows made elsewhere: a live row shows its clip itself until it is flattened into its picture,
// and keeps its tap either way.
TEST_F(LobbyListTest, ALiveRowKeepsItsClipUntilFlattenedAndIsTappedEitherWay) {
    int taps = 0;
    auto clip = [] {
        auto c = std::make_shared<platform::Sprite>();
        c->graphics().beginFill(0x336699);
        c->graphics().drawRect(0, 0, kRowWidth, 80);
        c->graphics().endFill();
        return c;
    };
    auto live = clip();
    list->setRows({{live, [&] { ++taps; }, true}, {clip(), {}, false}}, 0, 90);
    ASSERT_EQ(list->nrelements(), 2);
    EXPECT_EQ(list->row(1)->y(), 90);
    EXPECT_EQ(list->row(0)->getChildAt(0), live);
    EXPECT_TRUE(std::dynamic_pointer_cast<platform::Bitmap>(list->row(1)->getChildAt(0)));
    stage().pointerDown(100, 130);
    stage().pointerUp(100, 130);
    EXPECT_EQ(taps, 1);

    list->flattenRow(0);
    list->flattenRow(5);  // no such row: nothing
    ASSERT_EQ(list->row(0)->numChildren(), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<platform::Bitmap>(list->row(0)->getChildAt(0)));
    EXPECT_FALSE(live->parent());
    stage().pointerDown(100, 130);
    stage().pointerUp(100, 130);
    EXPECT_EQ(taps, 2);
}

}  // namespace
}  // namespace lobby::rows
