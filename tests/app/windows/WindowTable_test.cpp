// The scene's window table: closing all windows in the order the windows declare, each as
// its rule says and only when shown; the windows found by role; the back rows in rank order
// for as long as their owners live.
#include "app/windows/WindowTable.h"

#include <gtest/gtest.h>

#include "app/support/AppFixture.h"

namespace app {
namespace {

// A window whose own close is logged; like the tournament details, it stops its countdown.
class LoggedWindow : public Window {
public:
    LoggedWindow(WindowKit& kit, std::string n, std::vector<std::string>& log) : Window(kit), log_(log) {
        setName(std::move(n));
    }
    // Logs before leaving the scene, so the log shows in which order the own closes ran. A window
    // that the table closes by plain removal leaves no entry.
    void kill() override {
        log_.push_back(name() + ".kill");
        countdownRunning = false;
        removeFromParent();
    }
    bool countdownRunning = true;

private:
    // Refers to the fixture's list, which has to exist for as long as kill can be called.
    std::vector<std::string>& log_;
};

struct Table : apptest::AppFixture {
    void SetUp() override {
        start();
        dropLoadingOverlay();
    }
    // Names the window after its slot's field, so that a log entry such as chat.kill tells which
    // slot was closed.
    std::shared_ptr<LoggedWindow> open(WindowSlot<LoggedWindow>& slot) {
        return show(slot, std::make_shared<LoggedWindow>(kit(), std::string(slot.rules().field), closes));
    }
    WindowTable& table() { return scene().windows.table; }
    std::vector<std::string> closes;
};

TEST_F(Table, EachShownWindowClosesAsItsRuleSaysInTheDeclaredOrder) {
    // A slot enters itself in the table when it is built. The places are given as 21, 16, 6, none
    // and 1, so a correct closing order cannot come from the order of construction.
    WindowSlot<LoggedWindow> menu{table(), {.field = "menu", .closeOrder = 21}};
    WindowSlot<LoggedWindow> details{table(), {.field = "details", .closeOrder = 16, .closeBy = CloseBy::OwnClose}};
    WindowSlot<LoggedWindow> chat{table(), {.field = "chat", .closeOrder = 6, .closeBy = CloseBy::OwnCloseKeepsField}};
    WindowSlot<LoggedWindow> popup{table(), {.field = "popup"}};
    WindowSlot<LoggedWindow> detached{table(), {.field = "detached", .closeOrder = 1}};
    auto m = open(menu), d = open(details), c = open(chat), p = open(popup), x = open(detached);
    // This slot has the first place in the order and still holds its window, but the window is no
    // longer on the scene.
    x->removeFromParent();

    table().cleanWindows();
    // The chat at 6 closes before the details at 16. The menu at 21 is closed too, but by removal,
    // so its kill does not run.
    EXPECT_EQ(closes, (std::vector<std::string>{"chat.kill", "details.kill"}));
    EXPECT_FALSE(d->countdownRunning);
    for (const auto& w : {m, d, c}) EXPECT_EQ(w->parent(), nullptr) << w->name();
    EXPECT_FALSE(menu);
    EXPECT_FALSE(details);
    EXPECT_EQ(chat.get(), c) << "the chat's field keeps referring to it";
    EXPECT_EQ(p->parent(), root->scena()) << "no place in the order: left alone";
    EXPECT_EQ(detached.get(), x) << "not shown: skipped, its field kept";

    // The order lists the detached slot although its window is not shown, and leaves out the
    // popup. Whether a window is shown is asked at closing time, not when the order is made.
    std::vector<std::string_view> order;
    for (const auto* s : table().closeOrder()) order.push_back(s->rules().field);
    EXPECT_EQ(order, (std::vector<std::string_view>{"detached", "informationWin", "chat", "details", "menu", "notice2"}))
        << "with the scene's own information message and tournament notice";
}

TEST_F(Table, NothingShownChangesNothing) {
    int before = scene().numChildren();
    // The scene's own slots are in the table without a shown window, so this also covers passing
    // over them.
    table().cleanWindows();
    EXPECT_EQ(scene().numChildren(), before);
}

TEST_F(Table, WindowsAreFoundByRoleAndShownOnlyOnTheScenesStage) {
    EXPECT_EQ(table().slot(WindowRole::MainMenu), nullptr);
    WindowSlot<LoggedWindow> menu{table(), {.field = "menu", .role = WindowRole::MainMenu}};
    // The role finds the slot before any window has been opened in it; shown() needs the window as
    // well.
    EXPECT_EQ(table().slot(WindowRole::MainMenu), &menu);
    EXPECT_FALSE(table().shown(WindowRole::MainMenu));
    auto m = open(menu);
    EXPECT_TRUE(table().shown(WindowRole::MainMenu));
    // The menu keeps its parent, the scene, but the scene has left the root. This tells a check
    // for the stage from a check for a parent.
    root->removeChild(root->scena());
    EXPECT_FALSE(menu.shown()) << "off the stage";
    root->addChild(root->scena());
    menu.remove();
    EXPECT_EQ(m->parent(), nullptr);
    EXPECT_FALSE(menu);
}

TEST_F(Table, BackRowsComeInRankOrderWhileTheirOwnersLive) {
    // Both callbacks are fixed, since rank and lifetime are what is tested here.
    auto row = [](int rank, const char* what) { return BackRow{rank, what, [] { return true; }, [] { return BackStep::Done; }}; };
    // Rank 8 is entered before rank 2, so the expected order has to come from sorting.
    BackRowEntry eight{table(), row(8, "eight")};
    std::vector<std::string_view> whats;
    {
        // The entry lives until the end of this block, and its destruction takes the row out of
        // the table.
        BackRowEntry two{table(), row(2, "two")};
        for (const auto* r : table().backRows()) whats.push_back(r->what);
        EXPECT_EQ(whats, (std::vector<std::string_view>{"two", "eight"}));
    }
    ASSERT_EQ(table().backRows().size(), 1u);
    EXPECT_EQ(table().backRows()[0]->what, "eight");
}

}  // namespace
}  // namespace app
