/*
 * Checks that cleanWindows closes the windows on the scene in the order and manner given by
 * windowCloseOrder. The fixture builds its entries from those real rules but keeps the windows in
 * a map, so a test can see both whether a window left the scene and whether its field was cleared.
 * Windows log their own close, which tells a kill from a plain removal.
 */
#include "app/CleanWindows.h"

#include <gtest/gtest.h>

#include <map>

#include "app/WindowBase.h"
#include "platform/display/Stage.h"

namespace app {
namespace {

// A window whose own close is logged; the tournament details' close stops their countdown.
class LoggedWindow : public WindowBase {
public:
    // Holds the log by reference, so the log has to be there whenever kill runs.
    LoggedWindow(std::string n, std::vector<std::string>& log) : log_(log) { setName(std::move(n)); }
    void kill() override {
        log_.push_back(name() + ".kill");
        countdownRunning = false;
        removeFromParent();
    }
    bool countdownRunning = true;

private:
    std::vector<std::string>& log_;
};

struct CleanFixture : ::testing::Test {
    CleanFixture() {
        stage->addChild(scene);
        for (const WindowCloseRule& r : windowCloseOrder()) {
            // Copied so that both lambdas own their key. Looking up a field that was never shown
            // gives a null pointer, which stands for no window.
            std::string f(r.field);
            entries.push_back({r.field, r.how, [this, f] { return fields[f]; }, [this, f] { fields[f].reset(); }});
        }
    }
    // Puts the window on the scene and into its field under one name, the two conditions for being
    // closed.
    std::shared_ptr<LoggedWindow> show(const std::string& field) {
        auto w = std::make_shared<LoggedWindow>(field, closes);
        scene->addChild(w);
        fields[field] = w;
        return w;
    }
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(1088, 640);
    platform::SpritePtr scene = std::make_shared<platform::Sprite>();
    std::map<std::string, platform::DisplayObjectPtr> fields;
    std::vector<WindowEntry> entries;
    std::vector<std::string> closes;
};

TEST_F(CleanFixture, OrderHoldsTheTwentyThreeFields) {
    // Positions count from 0, so order[15] is the sixteenth field.
    const auto& order = windowCloseOrder();
    EXPECT_EQ(order.front().field, "joc");
    EXPECT_EQ(order[15].field, "tDetails");
    EXPECT_EQ(order[20].field, "firstwin");
    EXPECT_EQ(order.back().field, "notice2");
}

TEST_F(CleanFixture, NothingShownChangesNothing) {
    // A child that belongs to no field has to survive the pass.
    auto other = std::make_shared<platform::Sprite>();
    scene->addChild(other);
    cleanWindows(*scene, entries);
    EXPECT_EQ(scene->numChildren(), 1);
    EXPECT_TRUE(closes.empty());
}

TEST_F(CleanFixture, EachFieldClosesAsItsRuleSays) {
    auto details = show("tDetails");
    auto chat = show("chat");
    auto table = show("tableWin");
    auto menu = show("firstwin");
    auto starting = show("startingWin");
    auto loading = std::make_shared<platform::Sprite>();  // not in the list: left alone
    scene->addChild(loading);
    cleanWindows(*scene, entries);

    // The details were shown first but are killed last, so the rule list sets the order and not
    // the order on the scene. The table and the menu are missing here because they are removed
    // without a kill.
    EXPECT_EQ(closes, (std::vector<std::string>{"chat.kill", "startingWin.kill", "tDetails.kill"}));
    EXPECT_FALSE(details->countdownRunning);
    for (const auto& w : {details, chat, table, menu, starting}) EXPECT_EQ(w->parent(), nullptr) << w->name();
    EXPECT_EQ(fields["tDetails"], nullptr);
    EXPECT_EQ(fields["tableWin"], nullptr);
    EXPECT_EQ(fields["firstwin"], nullptr);
    EXPECT_EQ(fields["chat"], chat);  // these two keep referring to their window
    EXPECT_EQ(fields["startingWin"], starting);
    EXPECT_EQ(loading->parent(), scene);
}

TEST_F(CleanFixture, DetachedWindowIsSkippedAndItsFieldKept) {
    auto menu = show("firstwin");
    // Off the scene but still in its field: the pass goes by the parent and does not clear the
    // reference.
    menu->removeFromParent();
    cleanWindows(*scene, entries);
    EXPECT_EQ(fields["firstwin"], menu);
}

TEST_F(CleanFixture, OwnCloseMissingFallsBackToRemoval) {
    auto plain = std::make_shared<platform::Sprite>();  // no named methods at all
    scene->addChild(plain);
    // This field's rule asks for the window's own close, which a bare sprite cannot answer. It
    // must still leave the scene and have its field cleared.
    fields["informationWin"] = plain;
    cleanWindows(*scene, entries);
    EXPECT_EQ(plain->parent(), nullptr);
    EXPECT_EQ(fields["informationWin"], nullptr);
}

}  // namespace
}  // namespace app
