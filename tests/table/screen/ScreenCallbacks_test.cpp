// What the table server's screen callbacks change on the table's windows: a jackpot won by the
// player and another, shown cards, seat information and a lost connection in the log or over
// the hand, and thrown items matched to seats by account id. Player text is escaped wherever
// it goes into the log.
#include <gtest/gtest.h>

#include "app/Scene.h"
#include "table/support/TableWindowsFixture.h"

namespace tabletest {
namespace {

namespace protocol = table::protocol;

struct ScreenCallbacks : TableFixture {
    void startSeated() {
        startTable();
        mnc->up();
        // Panels are numbered from the seat after the player's own, around nine seats: (seat - own
        // - 1) mod 9. With the own seat at 4, ana on 0 gets panel 4 and bob on 5 gets panel 0. The
        // last two numbers of a seat are the table id and the account id, kept different so that a
        // mix-up shows.
        syncSeats(Value::object({{"a", seat("me", 4, 100, kOwnUid, kOwnAccount)},
                                 {"b", seat("ana", 0, 100, 11, 9011)},
                                 {"c", seat("<i>bob</i>", 5, 100, 12, 9012)}}));
    }
    const table::seats::SeatPanelPtr& ana() { return tableWin().panel(4); }
    const table::seats::SeatPanelPtr& bob() { return tableWin().panel(0); }
    // Gives an entry without its leading part up to "] ", so tests compare the message alone. at()
    // throws on a missing entry, which fails the test there.
    std::string logLine(std::size_t i) {
        const std::string& entry = tableWin().entries().at(i);
        return entry.substr(entry.find("] ") + 2);
    }
};

TEST_F(ScreenCallbacks, AJackpotWonByThePlayerAndAnother) {
    startSeated();
    windows->onCallback(protocol::JackpotWinRecord{{{kOwnUid, "me"}, {12, "<i>bob</i>"}}, 1000, 2});
    ASSERT_TRUE(scene().windows.wn.shown());
    EXPECT_EQ(scene().windows.wn->numberu2, 1000);
    EXPECT_EQ(scene().windows.wn->txt->text(), "L286");
    EXPECT_EQ(tableWin().u->actionBar->txt->text(), "JACKPOT!");
    EXPECT_EQ(bob()->actionBar->txt->text(), "JACKPOT!");
    // ana is seated but not among the winners, so no action bar appears on her panel.
    EXPECT_FALSE(ana()->actionBar);
    ASSERT_EQ(tableWin().entries().size(), 2u);
    EXPECT_EQ(logLine(0), "me L287");
    EXPECT_EQ(logLine(1), "&lt;i&gt;bob&lt;/i&gt; L287") << "a name is text, not markup";
    // The log keeps the name escaped; the text field turns the entities back, so the player reads
    // the name as it was typed.
    EXPECT_NE(tableWin().TXT->text().find("<i>bob</i> L287"), std::string::npos);

    windows->onCallback(protocol::JackpotWinRecord{{{kOwnUid, "me"}}, 500, 1});
    EXPECT_EQ(scene().windows.wn->txt->text(), "L252") << "one winner";
}

TEST_F(ScreenCallbacks, ShownCardsMakeAPairBesideTheSeatAndALogLine) {
    startSeated();
    // The shown pair is added to the hand view, so one has to exist before the callback.
    auto hand = windows->newHandView();
    protocol::ShownCards shown;
    // A card comes as a rank and suit pair with its printed rank beside it. Suit 3 is drawn red
    // and suit 1 dark grey.
    shown.first = protocol::ShownCards::Card{{13, 3}, "K"};
    shown.second = protocol::ShownCards::Card{{10, 1}, "10"};
    shown.uid = 11;
    shown.username = "ana";
    windows->onCallback(shown);
    ASSERT_EQ(hand->cardSets.size(), 1u);
    auto set = hand->cardSets[0];
    EXPECT_EQ(set->c1->rank(), "K");
    EXPECT_EQ(set->c2->rank(), "10");
    EXPECT_EQ(set->c1->txt1->defaultTextFormat().color, 0xB91F01u) << "hearts are red";
    EXPECT_EQ(set->c2->txt1->defaultTextFormat().color, 0x333333u);
    frames(40);
    // The pair ends 70 to the right of ana's panel and 20 above it, compared after 40 frames.
    EXPECT_EQ(set->x(), ana()->x() + 70);
    EXPECT_EQ(set->y(), ana()->y() - 20);
    EXPECT_EQ(logLine(0), "ana L284: K10");

    // The same record again with the player's own id: the hand must still hold just ana's pair.
    shown.uid = kOwnUid;
    shown.username = "me";
    windows->onCallback(shown);
    EXPECT_EQ(hand->cardSets.size(), 1u) << "the own echo finds no seat";
}

TEST_F(ScreenCallbacks, SeatInformationAndALostConnectionShowOnlyOverAHand) {
    startSeated();
    windows->onCallback(protocol::SeatInfoRecord{"ana", "3"});
    // Without a hand view the record leaves no trace in the log, so the next one is entry 0.
    EXPECT_TRUE(tableWin().entries().empty());
    auto hand = windows->newHandView();
    windows->onCallback(protocol::SeatInfoRecord{"<b>ana</b>", "3"});
    EXPECT_EQ(logLine(0), "&lt;b&gt;ana&lt;/b&gt; L305: 3");

    windows->onCallback(protocol::Discon{"ana"});
    EXPECT_FALSE(hand->notice->visible()) << "only a player in the hand is told";
    // The same lost connection is reported twice, and this flag is the one thing changed between
    // the two.
    scene().table.betting.suntInJoc = true;
    windows->onCallback(protocol::Discon{"ana"});
    EXPECT_TRUE(hand->notice->visible());
    EXPECT_EQ(hand->notice->text(), "ana L104");
    // The notice is gone by itself within five seconds.
    advance(5000);
    EXPECT_FALSE(hand->notice->visible());
}

TEST_F(ScreenCallbacks, ThrownItemsPlayBetweenSeatsFoundByAccountId) {
    std::vector<std::string> played;
    // Replaces the effects with a recorder that notes thrower, target and kind, so the test sees
    // which seats were matched without playing an animation. It is set before the table starts.
    thrownItems = [&](table::TableWindow&, const std::string& kind, table::seats::SeatPanel& target,
                      table::seats::SeatPanel& thrower) {
        played.push_back(thrower.shownName() + ">" + target.shownName() + ":" + kind);
    };
    startSeated();
    // The record names the target first and the thrower second: 9011 is ana's account, so this
    // reads as "me>ana:bow".
    windows->onCallback(protocol::ThrownItemRecord{9011, kOwnAccount, "bow"});
    windows->onCallback(protocol::ThrownItemRecord{kOwnAccount, 9012, "bomb"});
    // 11 is ana's table id and belongs to no account, so no target is found. The next record has
    // no target id at all.
    windows->onCallback(protocol::ThrownItemRecord{11, kOwnAccount, "bomb"});
    windows->onCallback(protocol::ThrownItemRecord{std::nullopt, kOwnAccount, "bomb"});
    scene().identity.blocked_users = "<i>bob</i>";
    // Repeats the throw that played before bob was blocked, so the block is the one difference.
    windows->onCallback(protocol::ThrownItemRecord{kOwnAccount, 9012, "bomb"});
    EXPECT_EQ(played, (std::vector<std::string>{"me>ana:bow", "<i>bob</i>>me:bomb"}))
        << "table ids are no account ids; a blocked thrower plays nothing";
}

}  // namespace
}  // namespace tabletest
