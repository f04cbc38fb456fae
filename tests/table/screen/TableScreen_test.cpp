// The table's side of the back navigation: at a table the press asks before leaving (the
// leave confirmation made anew inside the table screen), the leave sends "plec" once, and the
// Back key closes the text-input mirror and asks in the same press.
#include "table/screen/TableScreen.h"

#include <gtest/gtest.h>

#include "app/back/BackNavigation.h"
#include "app/support/AppFixture.h"
#include "app/textinput/TextDisplay.h"
#include "table/connection/TableConnection.h"
#include "table/screen/TableWindows.h"

namespace {

using platform::Value;

// The table connection with its network replaced: it is up and records what it sends.
struct RecordingTable : table::TableConnection {
    using TableConnection::TableConnection;
    // Stands in for the network send. The responder is dropped, so no reply ever comes back, and
    // the true result tells the caller that the message went out.
    bool call(std::string_view method, std::optional<platform::NetConnection::Responder>,
              platform::ValueArray args) override {
        sent.emplace_back(std::string(method), std::move(args));
        return true;
    }
    // Method name and arguments in the order of sending, so a test can check both what was sent
    // and how often.
    std::vector<std::pair<std::string, platform::ValueArray>> sent;
};

struct AtTheTable : apptest::AppFixture {
    // A method the test calls, not a constructor, because a test may have to set up the device
    // before start() runs, as the Back key test does with the device maker.
    void startScene() {
        start();
        dropLoadingOverlay();
        scene().lists.langs[124] = "Leave";
        scene().lists.langs[354] = "Leave the table?";
        // The scene, the screen and the window ports all get this one object, so a message sent
        // through any of them lands in the same `sent` list.
        mnc = std::make_shared<RecordingTable>(apptest::rtmpOn(clock), runtime.timers(), scene());
        scene().connections.mnc = mnc;
        screen = std::make_unique<table::TableScreen>(kit(), *mnc);
        windows = std::make_unique<table::TableWindows>(kit(), *screen, table::TableWindows::Ports{*mnc, cards});
        windows->openTableScreen(false);
        windows->showTableScreen(false);
        tableWin = screen->tableWin.get();
        joc = windows->newHandView();
    }
    // Looks only at the direct children of the table window and gives the first notice found, or
    // null when none is open. A notice added elsewhere in the scene would not be found.
    std::shared_ptr<app::Notice2Window> confirmation() {
        for (const auto& c : tableWin->children())
            if (auto n = std::dynamic_pointer_cast<app::Notice2Window>(c)) return n;
        return nullptr;
    }

    // Members are destroyed in reverse order, so `windows` goes before the cards, the screen and
    // the connection it was built on. Keep this order when adding members.
    std::shared_ptr<RecordingTable> mnc;
    std::unique_ptr<table::TableScreen> screen;
    table::PlayerCardStandIn cards;
    std::unique_ptr<table::TableWindows> windows;
    std::shared_ptr<app::Window> tableWin, joc;
};

TEST_F(AtTheTable, BackAsksAndLeavingSendsPlecOnce) {
    startScene();
    scene().table.betting.uid = 77;
    EXPECT_EQ(app::uExitFrame(scene()), 8);
    auto notice = confirmation();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->txt->text(), "Leave the table?");
    EXPECT_EQ(notice->b1->label(), "Leave");
    EXPECT_FALSE(notice->cc[0]->visible());
    EXPECT_FALSE(joc->visible());
    EXPECT_EQ(startup.mobilInits, 0) << "the table keeps running";

    // Pressed twice on purpose: the second press must not add another message, which the count of
    // 1 below checks.
    notice->b1->press();
    notice->b1->press();
    frames(3);
    ASSERT_EQ(mnc->sent.size(), 1u);
    EXPECT_EQ(mnc->sent[0].first, "plec");
    EXPECT_EQ(mnc->sent[0].second, platform::ValueArray{Value(77)});
    EXPECT_TRUE(scene().windows.loading && scene().windows.loading->visible());
    EXPECT_FALSE(joc->parent());
    EXPECT_EQ(store.flushed("tolvarinec2")["lastGameEnded"], Value(true));
    EXPECT_EQ(root->startState.startRetrys, 0);
}

TEST_F(AtTheTable, ASecondPressMakesTheConfirmationAnew) {
    startScene();
    app::uExitFrame(scene());
    // Holding the first notice keeps its memory from being reused, so the comparison of the two
    // pointers really tells two objects apart.
    auto first = confirmation();
    app::uExitFrame(scene());
    auto second = confirmation();
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->parent());
}

TEST_F(AtTheTable, BackKeyClosesTheMirrorThenAsksToLeave) {
    device.setDeviceMaker("Android");
    startScene();
    auto field = std::make_shared<platform::TextField>();
    field->setType(platform::TextFieldType::Input);
    scene().addChild(field);
    // open() is given no field, so the focus has to be on the input field before the call.
    runtime.stage().setFocus(field);
    app::TextDisplay::open(kit());
    frames(1);
    ASSERT_TRUE(scene().windows.textd.shown());

    runtime.stage().keyDown(platform::keys::kBack);
    EXPECT_FALSE(scene().windows.textd.shown());
    EXPECT_TRUE(confirmation()) << "at once, in the same press";
}

}  // namespace
