// The seats kept in line with `users`: players placed relative to the own seat and kept on the
// panel they got first, empty seats, the own slot's chips, buy-in and ready state, the player
// records of the player card, the seat pictures and the jackpot badge.
#include "table/seats/SeatSync.h"

#include <gtest/gtest.h>

#include "app/Scene.h"
#include "table/seats/BlockedNames.h"
#include "table/seats/PersonNumbers.h"
#include "table/seats/SeatPictures.h"
#include "table/support/TableWindowsFixture.h"

namespace tabletest {
namespace {

using table::seats::SeatPanel;

struct SeatSyncTest : TableFixture {
    // Panels 0 to 7 show the other players. The own player has a separate panel, `u`, which this
    // helper does not reach.
    const SeatPanel& panel(int i) { return *tableWin().panel(i); }
    // The record that the player card reads, looked up by the player's name and not by seat or id.
    const Value& record(const std::string& name) { return scene().lists.puncteArray[name]; }
};

TEST_F(SeatSyncTest, PlayersSitRelativeToTheOwnSeatAndTheRestAreEmpty) {
    startTable();
    for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(panel(i).alpha(), 0.4) << "before the first fill";
    // The keys "a" to "e" carry no seat; the seat comes from each entry. The entry with an empty
    // name is not a player, so five entries give a player count of 4.
    Value users = Value::object({{"a", seat("me", 4, 900, kOwnUid, kOwnAccount)},
                                 {"b", seat("ana", 0, 1500, 11, 9011)},
                                 {"c", seat("bob", 5, 2500, 12, 9012)},
                                 {"d", seat("cy", 8, 3500, 13, 9013)},
                                 {"e", Value::object({{"name", ""}})}});
    syncSeats(users);

    // Taken from the entry that carries the own uid. The places of all the other players are
    // worked out from it.
    EXPECT_EQ(scene().table.loculMeu, 4);
    EXPECT_EQ(scene().table.numarJucatori, 4);
    EXPECT_TRUE(scene().table.placesDone);
    struct Seated {
        int panel;
        const char* name;
        const char* chips;
        double uid, account;
    };
    // There are nine seats, and the panels start with the seat after the own one: (seat - own - 1)
    // modulo 9. With the own seat at 4, seat 5 goes to panel 0, seat 8 to panel 3 and seat 0 wraps
    // round to panel 4.
    for (const Seated& s : {Seated{4, "ana", "L26: 1500", 11, 9011}, Seated{0, "bob", "L26: 2500", 12, 9012},
                            Seated{3, "cy", "L26: 3500", 13, 9013}}) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(panel(s.panel).shownName(), s.name);
        EXPECT_EQ(panel(s.panel).credits->text(), s.chips);
        EXPECT_EQ(panel(s.panel).uid, s.uid);
        EXPECT_EQ(panel(s.panel).accountId, s.account);
        EXPECT_EQ(panel(s.panel).alpha(), 1);
    }
    // These panels stand for seats 6, 7, 1, 2 and 3. The first fill ends the dimming for empty
    // seats too, so they are told apart by their text and id and not by their alpha.
    for (int empty : {1, 2, 5, 6, 7}) {
        SCOPED_TRACE(empty);
        EXPECT_EQ(panel(empty).shownName(), "L53");
        EXPECT_EQ(panel(empty).credits->text(), "");
        EXPECT_EQ(panel(empty).uid, SeatPanel::kEmptyId);
        EXPECT_EQ(panel(empty).alpha(), 1);
    }
    EXPECT_EQ(tableWin().u->shownName(), "me");
    EXPECT_EQ(tableWin().u->credits->text(), "L26: 900");
}

TEST_F(SeatSyncTest, BeforeTheOwnSlotPanelsFollowTheSeatAndStayUntilThePlayerLeaves) {
    startTable();
    syncSeats(Value::object({{"b", seat("ana", 2, 100, 11, 1)}, {"d", seat("cy", 8, 100, 13, 3)}}));
    EXPECT_EQ(panel(2).shownName(), "ana") << "loculMeu -1: the panel is the seat";
    // A player without a panel is still listed by name with the seat number, so the lists can hold
    // more players than the screen shows.
    EXPECT_EQ(scene().lists.jucatoriByNume["cy"], Value(8)) << "panel 8 exists nowhere on the screen";

    // Worked out afresh from own seat 4, seat 2 would go to panel 6. The panel a player got first
    // wins over the formula, so nobody jumps when the own seat becomes known.
    syncSeats(Value::object({{"a", seat("me", 4, 100, kOwnUid, kOwnAccount)}, {"b", seat("ana", 2, 100, 11, 1)}}));
    EXPECT_EQ(panel(2).shownName(), "ana") << "she keeps her panel though the own seat is known now";
    EXPECT_TRUE(scene().lists.jucatoriByNume["cy"].isNone()) << "cy left";

    syncSeats(Value::object({{"a", seat("me", 4, 100, kOwnUid, kOwnAccount)}}));
    EXPECT_EQ(panel(2).shownName(), "L53");
    // The own player is not kept in this list, so it is empty although "me" still sits at the
    // table.
    EXPECT_TRUE(scene().lists.jucatori.objectRef().empty());
}

TEST_F(SeatSyncTest, SyncsWithinAFrameMakeOnePassAndPassesWithin500msOneFill) {
    startTable();
    // Two syncs before a single frame: the second replaces the first, so ana never reaches the
    // lists.
    windows->onUsersSync(Value::object({{"b", seat("ana", 0, 100, 11, 1)}}));
    windows->onUsersSync(Value::object({{"b", seat("bob", 0, 100, 12, 2)}}));
    // The work is split in two: the frame runs the pass over the users, and the panels are filled
    // by a timer 500 ms later.
    frames(1);
    EXPECT_TRUE(scene().lists.jucatoriByNume["ana"].isNone()) << "only the latest state is read";
    EXPECT_EQ(panel(0).shownName(), "") << "the fill waits 500 ms";
    advance(499);
    EXPECT_EQ(panel(0).shownName(), "");
    advance(1);
    EXPECT_EQ(panel(0).shownName(), "bob");
}

TEST_F(SeatSyncTest, APassWaitsForTheTableScreenAndAHiddenOneWithoutAHandIsSkipped) {
    startTable();
    // Takes the window off the stage while the screen still holds it, which makes the pass wait
    // instead of dropping it.
    screen->tableWin->removeFromParent();
    windows->onUsersSync(Value::object({{"b", seat("ana", 0, 100, 11, 1)}}));
    frames(3);
    EXPECT_TRUE(scene().lists.jucatoriByNume["ana"].isNone());
    // No new sync is sent here. The waiting pass goes on with the users it was given earlier.
    scene().addChild(screen->tableWin.get());
    frames(1);
    EXPECT_FALSE(scene().lists.jucatoriByNume["ana"].isNone()) << "retried every frame until it is on stage";

    // Unlike the window off the stage above, a hidden table without a hand drops its pass, and
    // nothing is kept for later.
    windows->hideTableScreen();
    windows->onUsersSync(Value::object({{"c", seat("bob", 1, 100, 12, 2)}}));
    frames(2);
    EXPECT_TRUE(scene().lists.jucatoriByNume["bob"].isNone()) << "dropped: the next sync redraws";
}

TEST_F(SeatSyncTest, TheOwnSlotOpensTheBuyInOnceAndKeepsTheReadyState) {
    startTable();
    Value me = seat("me", 4, 0, kOwnUid, kOwnAccount);
    // A value left from an earlier visit. It has to survive passes in which the own seat has no
    // chips and is cleared by the first one with chips.
    scene().table.exCredits = 700;
    syncSeats(Value::object({{"a", me}}));
    EXPECT_TRUE(screen->chipsWin.shown());
    // Closed by hand so that the next pass, with the same empty seat, would show a second opening.
    screen->chipsWin.remove();
    syncSeats(Value::object({{"a", me}}));
    EXPECT_FALSE(screen->chipsWin.shown()) << "not reopened at a later pass";
    EXPECT_EQ(scene().table.exCredits, 700);

    me.set("credits", 500);
    me.set("ready", 1);
    syncSeats(Value::object({{"a", me}}));
    // The own seat's chips are also copied into the betting state, so the two agree after each of
    // these passes.
    EXPECT_EQ(windows->betting.credits2, 500);
    EXPECT_EQ(scene().table.exCredits, 0) << "chips on the seat clear the floor of an earlier visit";
    EXPECT_EQ(tableWin().rdy->label(), "L38");
    EXPECT_TRUE(tableWin().u->readyface->visible());
    me.set("ready", 0);
    syncSeats(Value::object({{"a", me}}));
    EXPECT_EQ(tableWin().rdy->label(), "L37");
    EXPECT_FALSE(tableWin().u->readyface->visible());
}

TEST_F(SeatSyncTest, PlayerRecordsCarryTheShortenedNumbers) {
    startTable();
    // The own picture address comes from here, while ana's is built from her picture name.
    scene().table.thumbAddress = "https://img.test/usr/fotos/me.jpg";
    Value me = seat("me", 4, 12345, kOwnUid, kOwnAccount);
    // The own total goes to two places: in full to the balance, 1234567, and shortened to the
    // record, "1.2 M".
    me.set("totalpoints", 1234567);
    Value ana = seat("ana", 0, 9999, 11, 9011);
    ana.set("totalpoints", 12345);
    // These fields may hold text instead of a number, and text goes into the record unchanged.
    ana.set("nrjocuri", "No info");
    ana.set("biggestwin", 2500000);
    ana.set("stamp", 3);
    Value bob = seat("bob", 1, 100, 12, 9012);
    // With the field missing altogether, the record shows "No info" instead of a number.
    bob.erase("totalpoints");
    syncSeats(Value::object({{"a", me}, {"b", ana}, {"c", bob}}));

    EXPECT_EQ(scene().balances.credits, 1234567);
    EXPECT_EQ(record("me")["total"], Value("1.2 M"));
    // The own chips keep two decimals where the other numbers keep one: 12345 gives "12.34 k" here
    // but "12.3 k" for ana's total.
    EXPECT_EQ(record("me")["lamasa"], Value("12.34 k"));
    EXPECT_EQ(record("me")["thumb"], Value("https://img.test/usr/fotos/me.jpg"));
    EXPECT_EQ(record("me")["uid"], Value(kOwnAccount));
    EXPECT_EQ(record("ana")["total"], Value("12.3 k"));
    // Numbers below 10000 are not shortened and stay numbers, not text.
    EXPECT_EQ(record("ana")["lamasa"], Value(9999));
    EXPECT_EQ(record("ana")["nrjocuri"], Value("No info"));
    EXPECT_EQ(record("ana")["biggestwin"], Value("2.5 M"));
    EXPECT_EQ(record("ana")["stamp"], Value(3));
    EXPECT_EQ(record("ana")["uid"], Value(9011));
    EXPECT_EQ(record("ana")["thumb"], Value("https://img.test/usr/fotos/ana.jpg"));
    EXPECT_TRUE(tableWin().panel(4)->stamp) << "her panel shows her stamp";
    EXPECT_EQ(record("bob")["total"], Value("No info"));
}

TEST(PersonNumbers, ShortenedCutNotRounded) {
    using table::seats::ownChipsNumber;
    using table::seats::personNumber;
    // Digits are cut, so 1999999 shows 1.9 M and never more than the player has. Shortening starts
    // at 10000, and a zero decimal is left out: "10 k", not "10.0 k".
    EXPECT_EQ(personNumber(1234567.0), Value("1.2 M"));
    EXPECT_EQ(personNumber(1999999.0), Value("1.9 M"));
    EXPECT_EQ(personNumber(12345.0), Value("12.3 k"));
    EXPECT_EQ(personNumber(10000.0), Value("10 k"));
    EXPECT_EQ(personNumber(9999.0), Value(9999));
    EXPECT_EQ(personNumber(table::protocol::NumberOrText(std::string("12 k"))), Value("12 k"));
    EXPECT_EQ(ownChipsNumber(12345), Value("12.34 k"));
    // Rounding would turn this into 1000 k; cutting keeps it below the step to M at 1000000.
    EXPECT_EQ(ownChipsNumber(999999), Value("999.99 k"));
    EXPECT_EQ(ownChipsNumber(1000000), Value("1 M"));
    EXPECT_EQ(ownChipsNumber(9999), Value(9999));
}

TEST(SeatPictures, AddressesAreEncodedAndBlockedOrStrayNamesGetTheDefault) {
    using namespace table::seats;
    const PictureHosts hosts{"img.test", "social.test"};
    struct Case {
        PlayerPicture picture;
        const char* small;
        const char* large;
    };
    // Each picture gives the name, the social id and the blocked flag. Blocked wins over
    // everything. A default or empty name gives way to the social picture if there is an id. A
    // name with a slash gets the default picture, and other names are percent-encoded. The small
    // social picture has the size of the panel's box, 110 by 76, and the large one is twice that.
    const Case cases[] = {
        {{"ana.jpg", "", false}, "https://img.test/usr/gallery/ana.jpg", "https://img.test/usr/fotos/ana.jpg"},
        {{"", "", false}, "https://img.test/usr/gallery/default.jpg", "https://img.test/usr/gallery/default300x250x2.jpg"},
        {{"default.jpg", "1234", false}, "https://social.test/1234/picture?width=110&height=76",
         "https://social.test/1234/picture?width=220&height=152"},
        {{"", "1234", true}, "https://img.test/usr/gallery/default.jpg", "https://img.test/usr/gallery/default300x250x2.jpg"},
        {{"ana.jpg", "", true}, "https://img.test/usr/gallery/default.jpg", "https://img.test/usr/gallery/default300x250x2.jpg"},
        {{"../etc/x.jpg", "", false}, "https://img.test/usr/gallery/default.jpg",
         "https://img.test/usr/gallery/default300x250x2.jpg"},
        {{"a/b.jpg", "", false}, "https://img.test/usr/gallery/default.jpg", "https://img.test/usr/gallery/default300x250x2.jpg"},
        {{"a b?c#&.jpg", "", false}, "https://img.test/usr/gallery/a%20b%3Fc%23%26.jpg",
         "https://img.test/usr/fotos/a%20b%3Fc%23%26.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture.thumb + (c.picture.blocked ? " blocked" : ""));
        EXPECT_EQ(smallPictureUrl(hosts, c.picture), c.small);
        EXPECT_EQ(largePictureUrl(hosts, c.picture), c.large);
    }
}

// The list is split at commas and spaces around a name are ignored. "ana" does not match inside
// "anabela", and "a,b" does not match although those characters stand in the list, so a plain text
// search would not do.
TEST(BlockedNames, TheWholeNameCounts) {
    using table::seats::isBlocked;
    EXPECT_TRUE(isBlocked("ana,bob", "bob"));
    EXPECT_TRUE(isBlocked("ana, bob", "bob"));
    EXPECT_FALSE(isBlocked("anabela,bob", "ana"));
    EXPECT_FALSE(isBlocked("ana,bob", "a,b"));
    EXPECT_FALSE(isBlocked("", ""));
}

TEST_F(SeatSyncTest, SeatsLoadTheirPictureWhenTheirPlayerChanges) {
    startTable();
    // Bob is blocked by name and also has a social id, so this checks that the block is looked at
    // first.
    scene().identity.blocked_users = "bob";
    Value bob = seat("bob", 1, 100, 12, 9012);
    bob.set("thumb", "default.jpg");
    bob.set("faceBookId", 777);
    syncSeats(Value::object({{"b", seat("ana", 0, 100, 11, 9011)}, {"c", bob}}));
    EXPECT_EQ(pictures.requested(), (std::vector<std::string>{"https://img.test/usr/gallery/ana.jpg",
                                                              "https://img.test/usr/gallery/default.jpg"}))
        << "a blocked player shows the default picture, social id or not";
    // Only ana's chips differ from the last sync. A change of chips alone must not start a load,
    // or each bet would fetch the pictures again.
    syncSeats(Value::object({{"b", seat("ana", 0, 200, 11, 9011)}, {"c", bob}}));
    EXPECT_EQ(pictures.requested().size(), 2u) << "the same players load nothing again";
}

TEST_F(SeatSyncTest, CardBacksAreDealtToPlayersInTheHandAndFoldedIntoTheMuck) {
    startTable();
    // The hand view has to exist before the sync, because the pass deals the card backs into it.
    auto hand = windows->newHandView();
    Value ana = seat("ana", 0, 100, 11, 9011);
    // Marks ana as being in the hand. The own seat is unknown here, so seat 0 is panel 0 and her
    // card back is cu[0].
    ana.set("inJoc", 1);
    syncSeats(Value::object({{"b", ana}}));
    EXPECT_TRUE(hand->cu[0]->visible());
    // Gives the dealt back enough frames to reach its place before the position is compared.
    frames(60);
    const auto home = table::view::HandView::backPlace(0);
    EXPECT_EQ(hand->cu[0]->x(), home.x);
    EXPECT_EQ(hand->cu[0]->y(), home.y);

    // While this is true, leaving the hand counts as a fold and the back slides to the muck. Once
    // it is false, the same users hide the back instead.
    scene().table.gameStatus = true;
    ana.set("inJoc", 0);
    syncSeats(Value::object({{"b", ana}}));
    frames(60);
    EXPECT_TRUE(hand->cu[0]->visible()) << "folded cards stay in the muck until the hand ends";
    EXPECT_EQ(hand->cu[0]->x(), 544);
    // The folded back is moved low in the drawing order, so what comes after it in the hand is
    // drawn over it.
    EXPECT_EQ(hand->getChildIndex(hand->cu[0]), 1);

    scene().table.gameStatus = false;
    syncSeats(Value::object({{"b", ana}}));
    EXPECT_FALSE(hand->cu[0]->visible());
}

TEST_F(SeatSyncTest, TheJackpotBadgeShowsTheShortAmountOnCashTablesOnly) {
    startTable();
    // The badge is made by the first jackpot sync and not together with the table screen.
    EXPECT_FALSE(tableWin().jackPOT);
    windows->onJackpotSync(Value::object({{"puncte", 999}}));
    EXPECT_EQ(tableWin().jackPOT->txt->text(), "$999");
    windows->onJackpotSync(Value::object({{"puncte", 1500}}));
    EXPECT_EQ(tableWin().jackPOT->txt->text(), "$1.5k");
    // A negative amount is ignored: the badge keeps the last amount it showed.
    windows->onJackpotSync(Value::object({{"puncte", -1}}));
    EXPECT_EQ(tableWin().jackPOT->txt->text(), "$1.5k");
}

TEST_F(SeatSyncTest, NoJackpotBadgeAtATournamentTable) {
    startTable(true);
    // The same sync gives "$1.5k" at a cash table, so only the kind of table makes the difference.
    windows->onJackpotSync(Value::object({{"puncte", 1500}}));
    EXPECT_FALSE(tableWin().jackPOT);
}

}  // namespace
}  // namespace tabletest
