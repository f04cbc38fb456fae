// The table's side of the app frame's links: the return-to-table prompt joins the last table
// or marks the last hand as ended for good, the tournament notice's stop of the retry timer,
// and the table defaults of the scene's second frame script.
#include "table/session/TableSession.h"

#include <gtest/gtest.h>

#include "table/support/TablePlayFixture.h"

namespace {

using platform::Value;
using namespace tabletest;

struct TableSessionTest : TablePlayFixture {
    void SetUp() override {
        TablePlayFixture::SetUp();
        session = std::make_unique<table::TableSession>(scene(), *mnc);
        scene().links().install(static_cast<app::TableLink&>(*session));
    }
    std::unique_ptr<table::TableSession> session;
};

TEST_F(TableSessionTest, TheReturnPromptJoinsTheLastTableOrMarksTheLastHandEnded) {
    scene().table.lastGameCnr = 3;
    scene().table.lastGameTable = 9;
    scene().flags.lastGameEnded = false;
    scene().links().table().lastGameEndedFunc();
    EXPECT_TRUE(scene().flags.lastGameEnded);
    EXPECT_EQ(store.flushed("tolvarinec2")["lastGameEnded"], Value(true));

    scene().flags.cancelAnyReconnect = true;  // as after the last visit
    scene().links().table().returnToLastTable();
    EXPECT_EQ(lastConnect(), "rtmp://game.test/holdemv2/c3m9");
    EXPECT_EQ(scene().navigation.NEXT_STEP, "lamasa");
}

TEST_F(TableSessionTest, TheTournamentNoticeStopsTheSharedRetryTimer) {
    joinCashTable();
    ASSERT_TRUE(mnc->reconnectArmed());
    scene().links().table().stopReconnectInterval();
    EXPECT_FALSE(mnc->reconnectArmed());
}

TEST_F(TableSessionTest, TheSecondFrameScriptSetsTheTableDefaults) {
    auto& f = scene().flags;
    scene().table.betting.suntInJoc = true;
    f.disconnected = f.okToGo_1 = f.justSendStartAction = true;
    f.okfornext = false;
    scene().table.lastReconnectCallTime = 5;
    scene().links().table().buildTableCallbacks();
    EXPECT_FALSE(scene().table.betting.suntInJoc || f.disconnected || f.okToGo_1 || f.justSendStartAction);
    EXPECT_TRUE(f.okfornext);
    EXPECT_EQ(scene().table.lastReconnectCallTime, 0);
}

}  // namespace
