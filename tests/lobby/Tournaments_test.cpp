// The tournaments on the app fixture's scene, against a recording gateway, on the manual
// clock: the list reply's records, the list window, the details opened from a row with their
// countdown and prize split, every reply of registration and withdrawal with the details open
// and closed, the entry into tournament play at the start, and the back action.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/back/BackNavigation.h"
#include "app/support/AppFixture.h"
#include "lobby/tournaments/TournamentEntries.h"
#include "lobby/tournaments/Tournaments.h"
#include "platform/display/Stage.h"
#include "platform/net/FormCodec.h"
#include "platform/net/Gateway.h"

namespace lobby {
namespace {

using platform::Value;
using tournaments::ButtonAction;
using tournaments::Language;

// SetUp multiplies this by 1000, because the fixture's clock counts milliseconds.
constexpr double kNow = 1'700'000'000;  // whole seconds of the wall clock when the test starts

// The fields are strings because a form reply carries only text. The defaults describe a
// tournament that starts in an hour, costs 500 points and has not been joined by the player, so
// each test names only what differs.
struct Tour {
    std::string id = "41", name = "Express";
    std::string diff = "3600", buyin = "500", premii = "5000", reg = "0", oktoreg = "1", players = "12", ok = "1";
    std::string ora = "21:00", winners = "";
};

// Every record's keys end in its index, counted from 0, as in turnId0 and turnId1. With counted
// false the records are still there but turnNr is not, which lets a test supply its own count or
// none.
platform::FormPairs listReply(const std::vector<Tour>& tours, bool counted = true) {
    platform::FormPairs p;
    for (std::size_t i = 0; i < tours.size(); ++i) {
        const Tour& t = tours[i];
        const std::string n = std::to_string(i);
        p.insert(p.end(), {{"turnId" + n, t.id},      {"turnDesc" + n, "About " + t.name}, {"diff" + n, t.diff},
                           {"buyin" + n, t.buyin},    {"premii" + n, t.premii},           {"reg" + n, t.reg},
                           {"oktoreg" + n, t.oktoreg}, {"turnName" + n, t.name},           {"turnCand" + n, "Today"},
                           {"turnOra" + n, t.ora},    {"turnJ" + n, t.players},           {"turnOK" + n, t.ok},
                           {"turnWinners" + n, t.winners}});
    }
    if (counted) p.emplace_back("turnNr", std::to_string(tours.size()));
    p.emplace_back("oraCurenta", "20:00");
    return p;
}

// The pairs go through the real encoder and decoder, so the entries are built from the same kind
// of data a reply body gives.
platform::FormData decoded(const platform::FormPairs& pairs) { return *platform::form::decode(platform::form::encode(pairs)).data; }

// The winners text is HTML from the reply with names inside it. Line breaks, written either as
// <BR> or as <br />, come out as <br />, and every other mark is escaped, so <b>Ana</b> is
// displayed as typed instead of turning bold.
TEST(TournamentEntries, KeysCarryTheTournamentsNumberFromZero) {
    Tour over{.id = "40", .name = "Daily", .diff = "-600", .reg = "1", .oktoreg = "4", .ok = "0", .ora = "18:00",
              .winners = "1. <b>Ana</b> & co - 600<BR>2. Bob - 400<br />"};
    Tour open{.ok = "1", .winners = "not yet"};
    const auto entries = tournaments::tournamentEntries(decoded(listReply({over, open})), Language::English);
    ASSERT_EQ(entries.size(), 2u);
    const Value& e = entries[0];
    EXPECT_EQ(e["roomId"], Value("40"));
    EXPECT_EQ(e["desc"], Value("About Daily"));
    EXPECT_EQ(e["diff"], Value("-600"));
    EXPECT_EQ(e["reg"], Value("1"));
    EXPECT_EQ(e["oktoreg"], Value("4"));
    EXPECT_EQ(e["name"], Value("Daily"));
    EXPECT_EQ(e["start"], Value("Today 18:00"));
    EXPECT_EQ(e["ora1"], Value("18:00"));
    EXPECT_EQ(e["j"], Value("12 Players"));
    EXPECT_EQ(e["j2"], Value("12"));
    EXPECT_EQ(e["winners"], Value("1. &lt;b&gt;Ana&lt;/b&gt; &amp; co - 600<br />2. Bob - 400<br />"))
        << "names shown as written, line breaks kept";
    EXPECT_EQ(entries[1]["winners"], Value("")) << "no results while the tournament has none";
    EXPECT_EQ(entries[1]["roomId"], Value("41"));

    const auto ro = tournaments::tournamentEntries(decoded(listReply({open})), tournaments::languageOf("ro"));
    EXPECT_EQ(ro[0]["j"], Value("12 Jucatori"));
    for (const char* other : {"en", "de", ""})
        EXPECT_EQ(tournaments::tournamentEntries(decoded(listReply({open})), tournaments::languageOf(other))[0]["j"],
                  Value("12 Players"));
}

// The count rules, not the records: the reply holds two, yet "1" gives one entry and a missing or
// unreadable count gives none. "2.7" is cut to 2, and a huge count stops at 150 entries even
// though most of them have no fields in the reply.
TEST(TournamentEntries, TheAnnouncedCountDecidesWithinBounds) {
    struct Case {
        const char* turnNr;
        std::size_t entries;
    } cases[] = {{nullptr, 0}, {"0", 0}, {"-3", 0}, {"x", 0}, {"1", 1}, {"2.7", 2}, {"1000000000", 150}};
    for (const auto& c : cases) {
        platform::FormPairs p = listReply({Tour{}, Tour{}}, false);
        if (c.turnNr) p.emplace_back("turnNr", c.turnNr);
        EXPECT_EQ(tournaments::tournamentEntries(decoded(p), Language::English).size(), c.entries)
            << (c.turnNr ? c.turnNr : "none");
    }
}

// The fixture drives Tournaments through a fake HTTP client: a test starts a request, looks at
// what was sent and then answers it by hand. Between the two it can change windows or state, which
// is how late replies are tried.
class TournamentsTest : public apptest::AppFixture {
protected:
    void SetUp() override {
        // The wall clock is moved by the difference to kNow, so countdowns start from the same
        // moment in each run. This comes before start(), so the app never sees the earlier time.
        clock.shiftWallClock(kNow * 1000 - clock.epochMs());
        start();
        dropLoadingOverlay();
        auto& s = scene();
        s.identity.username = "ana";
        s.identity.useru = Value("77");
        s.identity.limba = "en";
        s.balances.credits = 5000;
        // This callback stands in for the entry into play. It counts the calls and copies the
        // scene's values at that very moment, so a test can tell what was set before the step from
        // what was set after it.
        tours = std::make_unique<Tournaments>(kit(), gateway, [this] {
            ++entries;
            atEntry = {scene().flags.thisisTournament, scene().table.tourId, scene().balances.credits};
        });
    }
    void TearDown() override { tours.reset(); }

    bool answer(const platform::FormPairs& reply) { return http.respondBody(200, platform::form::encode(reply)); }
    platform::FormData lastRequest() { return *platform::form::decode(http.sent().back().body).data; }
    // The list window with these tournaments, dropped in.
    void openList(const std::vector<Tour>& list) {
        tours->getTournaments();
        ASSERT_TRUE(answer(listReply(list)));
        // The frames let the window finish dropping in, so a later tap finds the rows at their
        // final place.
        frames(30);
    }
    // Press and release fall on the same point, the centre of the object's bounds, so the list
    // sees no movement and takes it as a tap and not a drag.
    void tapAt(const platform::DisplayObject& o) {
        const platform::Rect r = o.getBounds(nullptr);
        runtime.stage().pointerDown(r.x + r.width / 2, r.y + r.height / 2);
        runtime.stage().pointerUp(r.x + r.width / 2, r.y + r.height / 2);
    }
    // The list with one tournament, and its details opened from its row as the row is built.
    std::shared_ptr<TournamentDetailsWindow> details(const Tour& t) {
        // The shared pointer returned keeps the window alive after it is closed or replaced, so
        // tests can still check its parent and its timer.
        tours->getTournaments();
        EXPECT_TRUE(answer(listReply({t})));
        tours->openDetails(list().cambuts->rowValues(0));
        return tours->tDetails.get();
    }
    // The list window must be open. Each list reply puts a new window in the slot, so call this
    // again after a reply and do not keep the reference.
    TournamentsWindow& list() { return *tours->turnee.get(); }
    bool loadingShown() { return scene().windows.loading.shown(); }

    // The client is declared before the gateway that is built from it, as members are initialised
    // in the order of declaration.
    platform::FakeHttpClient http;
    platform::Gateway gateway{http, std::string("services.test")};
    std::unique_ptr<Tournaments> tours;
    int entries = 0;
    struct {
        bool tournament = false;
        double tourId = 0, credits = 0;
    } atEntry;
};

TEST_F(TournamentsTest, TheListReplyOpensTheWindowWithItsRows) {
    app::WindowSlot<app::Window> other(kit().windows(), {.field = "profil", .closeOrder = 18});
    show(other, apptest::plainWindow(kit()));
    // The exit button is hidden and the loading overlay shown beforehand, so the later checks
    // prove that the reply changed both.
    scene().uexit->setVisible(false);
    kit().showLoading();
    tours->getTournaments();
    ASSERT_EQ(http.open().size(), 1u);
    // Only the address up to "rand=" is compared; the value behind it is left open.
    EXPECT_NE(http.open()[0].request.url.find("https://services.test/php/gatewaypokerturnee.php?rand="),
              std::string::npos);
    EXPECT_EQ(lastRequest().values, (std::map<std::string, std::string>{{"useru", "77"}, {"limba", "en"}}));

    ASSERT_TRUE(answer(listReply({Tour{}, Tour{.id = "42", .ok = "0"}})));
    frames(30);
    ASSERT_TRUE(tours->turnee.shown());
    EXPECT_FALSE(other.shown()) << "all windows closed first";
    EXPECT_TRUE(scene().uexit->visible());
    EXPECT_FALSE(loadingShown());
    EXPECT_FALSE(list().refreshNeeded);
    EXPECT_EQ(list().txt->text(), "Tournaments:");
    EXPECT_EQ(list().txt2->text(), "Current time: 20:00");
    ASSERT_EQ(list().cambuts->nrelements(), 2);
    EXPECT_EQ(list().cambuts->tipulListei(), "turneu");
    EXPECT_EQ(list().cambuts->rowFace(1), rows::RowFace::FullOrOver);

    // A new reply replaces the window; in Romanian for "ro"; none without a count.
    scene().identity.limba = "ro";
    // The old window is held here, because the slot will point to its successor once the reply
    // arrives.
    auto first = tours->turnee.get();
    tours->getTournaments();
    EXPECT_EQ(lastRequest().get("limba"), "ro");
    // The reply has a record but no count, so the window opens with its Romanian texts and no
    // rows.
    answer(listReply({Tour{}}, false));
    frames();
    EXPECT_FALSE(first->parent());
    EXPECT_EQ(list().txt->text(), "Turnee:");
    EXPECT_EQ(list().txt2->text(), "Ora curenta: 20:00");
    EXPECT_EQ(list().cambuts->nrelements(), 0);

    tours->getTournaments();
    http.fail("unreachable");
    EXPECT_EQ(startup.ioErrors, 1) << "the shared rule";
}

TEST_F(TournamentsTest, ARowTapOpensItsDetailsCountingDownWithThePrizeSplit) {
    // The flag is cleared first, so that finding it set afterwards shows the tap did it.
    scene().flags.okfornext = false;
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds; the countdown text leaves out the 5
    // seconds.
    openList({Tour{.diff = "3725", .premii = "12345", .players = "150", .ora = "22:30"}});
    tapAt(*list().cambuts->row(0));
    auto d = tours->tDetails.get();
    ASSERT_TRUE(d);
    EXPECT_TRUE(scene().flags.okfornext);
    EXPECT_FALSE(list().visible()) << "hidden beneath the details";
    EXPECT_EQ(d->y(), 0) << "no drop-in";
    EXPECT_EQ(scene().getChildAt(scene().numChildren() - 1), scene().uexit);
    EXPECT_EQ(d->txt->text(), "Express");
    EXPECT_EQ(d->desc->text(), "About Express");
    EXPECT_EQ(d->ora->text(), "starts in 1 hours and 2 minutes ");
    EXPECT_EQ(d->turnId, 41);
    EXPECT_EQ(d->ora1, 22);
    // The second hour is two past the first. 22 gives 24, which is not turned into 0, while a
    // start at 23 gives 1, as the test of registering at the start shows.
    EXPECT_EQ(d->ora2, 24);
    // Searching backwards from position 0 only tests how the text begins, so the places after the
    // first are not compared.
    EXPECT_EQ(d->locuri->htmlText().rfind("Registered players: 150<br />Total prizes: 12345 points<br />Place 1: 2596<br />", 0),
              0u);
    EXPECT_EQ(d->info->text(), "");
    EXPECT_EQ(d->b1->label(), "Register");
    EXPECT_EQ(d->attached(), ButtonAction::Register);
    EXPECT_TRUE(d->checkIntArmed());

    const double before = d->state.diff;
    advanceTimers(10000);
    EXPECT_EQ(d->state.diff, before - 10) << "corrected by the time passed";
    // A second row tap replaces the details, whose countdown stops.
    auto old = tours->tDetails.get();
    tours->openDetails(list().cambuts->rowValues(0));
    EXPECT_FALSE(old->parent());
    EXPECT_FALSE(old->checkIntArmed());

    // The players' word and the results are shown as the list reply gave them.
    tours->tDetails->kill();
    // For a finished tournament the winners take the place of the prize split. Its button is
    // disabled and no countdown is armed, since nothing is left to wait for.
    auto over = details(Tour{.diff = "-60", .oktoreg = "4", .ok = "0", .winners = "1. <i>Ana</i>"});
    EXPECT_EQ(over->locuri->htmlText(), "Registered players: 12<br />Total prizes: 5000 points<br />1. &lt;i&gt;Ana&lt;/i&gt;");
    EXPECT_EQ(over->b1->label(), "Tournament is over.");
    EXPECT_FALSE(over->b1->enabled());
    EXPECT_FALSE(over->checkIntArmed());
}

// One button serves both requests. The "ok" reply to the registration changes the action attached
// to it, so the second tap on the same button goes to the withdrawal address.
TEST_F(TournamentsTest, TheButtonSendsRegistrationAndWithdrawal) {
    auto d = details(Tour{});
    tapAt(*d->b1);
    EXPECT_TRUE(loadingShown());
    EXPECT_NE(http.sent().back().url.find("/php/gatewayTurneuPokerRegister.php?rand="), std::string::npos);
    EXPECT_EQ(lastRequest().values,
              (std::map<std::string, std::string>{{"uid", "77"}, {"username", "ana"}, {"turnId", "41"}}));
    answer({{"errortxt", "ok"}});
    frames(2);
    EXPECT_FALSE(loadingShown());
    tapAt(*d->b1);
    EXPECT_NE(http.sent().back().url.find("/php/gatewayTurneuPokerRetragere.php?rand="), std::string::npos);
    EXPECT_EQ(lastRequest().get("turnId"), "41");
    answer({{"errortxt", "ok"}});

    // Taking a seat in a tournament under way does nothing.
    tours->tDetails->kill();
    auto running = details(Tour{.diff = "-600", .oktoreg = "3"});
    EXPECT_EQ(running->b1->label(), "Take your seat");
    // The number of requests is taken after the details have opened, as opening them already sent
    // one for the list.
    const auto sent = http.sent().size();
    tapAt(*running->b1);
    EXPECT_EQ(http.sent().size(), sent);
    EXPECT_EQ(entries, 0);
}

TEST_F(TournamentsTest, EveryReplyCodeWithTheDetailsOpenAndClosed) {
    const std::string keepOpen = " Keep this page open or open it again after the tournament has started.";
    struct Case {
        bool withdraw;
        const char* code;
        const char* info;  // "": the line is left as it was
        double reg, credits;
        const char* label;
        bool refresh;
    };
    const std::string registered =
        "You are now registered in this tournament. Registration cost of 500 points was deducted from your acount." +
        keepOpen;
    // Only "ok" changes the registration, the balance and the list's mark: the buy-in of 500 turns
    // 5000 into 4500 on registering and into 5500 on withdrawing. The codes "closed" and
    // "notregistered" change nothing, not even the info line.
    const Case cases[] = {
        {false, "ok", registered.c_str(), 1, 4500, "Unregister", true},
        {false, "nocredits", "You don't have enough points.", 0, 5000, "Register", false},
        {false, "registered", "You are already registered.", 0, 5000, "Register", false},
        {false, "closed", "", 0, 5000, "Register", false},
        {true, "ok", "You are unregistered. Registration cost of 500 points was added to your acount.", 0, 5500,
         "Register", true},
        {true, "notregistered", "", 1, 5000, "Unregister", false},
    };
    for (const auto& c : cases) {
        for (bool open : {true, false}) {
            SCOPED_TRACE(std::string(c.withdraw ? "withdraw " : "register ") + c.code + (open ? " open" : " closed"));
            scene().balances.credits = 5000;
            auto d = details(Tour{.reg = c.withdraw ? "1" : "0"});
            // What the opening did is not the reply's: the keep-open line and the list's mark
            // of a registered player.
            d->setInfo("");
            // The mark also has to be off before the details are closed below: with it set, going
            // back would send a list request of its own while the registration is still
            // unanswered.
            list().refreshNeeded = false;
            if (c.withdraw) tours->turneuRetragere(d->turnId);
            else tours->turneuRegister(d->turnId);
            // Closing the details between request and reply leaves the reply without a window to
            // update. The list must still learn of the change, so its mark is checked in both
            // runs.
            if (!open) app::uExitFrame(scene());
            ASSERT_EQ(tours->tDetails.shown(), open);
            answer({{"errortxt", c.code}});
            frames(2);
            EXPECT_FALSE(loadingShown());
            EXPECT_EQ(list().refreshNeeded, c.refresh);
            if (!open) {
                EXPECT_EQ(scene().balances.credits, 5000) << "only the list is told";
                continue;
            }
            EXPECT_EQ(d->info->text(), c.info);
            EXPECT_EQ(d->state.reg, c.reg);
            EXPECT_EQ(scene().balances.credits, c.credits);
            EXPECT_EQ(d->b1->label(), c.label);
            EXPECT_EQ(entries, 0);
        }
    }
}

// The replies come one after another to the same open details, so each text has to replace the one
// before. The amount in the first two is the tournament's own buy-in, 500.
TEST_F(TournamentsTest, RomanianReplyTexts) {
    scene().identity.limba = "ro";
    auto d = details(Tour{});
    EXPECT_EQ(d->b1->label(), "Inscrie-te");
    tours->turneuRegister(d->turnId);
    answer({{"errortxt", "ok"}});
    EXPECT_EQ(d->info->text(),
              "Ai fost inregistrat in turneu. Au fost retrase 500 puncte din contul tau. Pentru a intra la masa "
              "pastreaza aceasta pagina deschisa sau acceseaza din nou aceasta pagina dupa ora de incepere a turneului.");
    EXPECT_EQ(d->b1->label(), "Retrage-te");
    tours->turneuRetragere(d->turnId);
    answer({{"errortxt", "ok"}});
    EXPECT_EQ(d->info->text(), "Ai fost retras din in turneu. 500 puncte au fost adaugate in contul tau.");
    tours->turneuRegister(d->turnId);
    answer({{"errortxt", "nocredits"}});
    EXPECT_EQ(d->info->text(), "Nu ai destule puncte in cont pentru inscriere.");
    tours->turneuRegister(d->turnId);
    answer({{"errortxt", "registered"}});
    EXPECT_EQ(d->info->text(), "Esti deja inregistrat.");
}

// A reply is for the tournament it was sent for: other details opened meanwhile keep theirs.
TEST_F(TournamentsTest, AReplyLeavesTheDetailsOfAnotherTournamentAlone) {
    openList({Tour{}, Tour{.id = "42", .name = "Other"}});
    tours->openDetails(list().cambuts->rowValues(0));
    // The request for 41 is still unanswered when the details of 42 open. Its "ok" must not
    // register the player in 42 or charge the balance, but the list is marked, as the row of 41 is
    // out of date.
    tours->turneuRegister(41);
    tours->openDetails(list().cambuts->rowValues(1));
    answer({{"errortxt", "ok"}});
    EXPECT_EQ(tours->tDetails->state.reg, 0);
    EXPECT_EQ(scene().balances.credits, 5000);
    EXPECT_TRUE(list().refreshNeeded);
}

TEST_F(TournamentsTest, RegisteringAtTheStartEntersPlayAtOnceWithTheDetailsLeftOnScreen) {
    // This value means that no balance has been saved yet, so entering play saves the current one.
    // The countdown test sets a real amount instead, which must survive.
    scene().balances.creditsBeforeTour = app::kNoTourCredits;
    // With one second to go the tournament already counts as starting: there is no countdown, and
    // the "ok" reply itself leads into play.
    auto d = details(Tour{.diff = "1", .ora = "23:00"});
    EXPECT_EQ(d->ora->text(), "") << "no countdown at the start";
    tours->turneuRegister(d->turnId);
    answer({{"errortxt", "ok"}});
    EXPECT_EQ(entries, 1);
    EXPECT_TRUE(tours->tDetails.shown());
    // The details stay on screen here, so the button must lose its action.
    EXPECT_EQ(d->attached(), ButtonAction::None) << "the register action detached";
    auto& s = scene();
    EXPECT_EQ(s.table.oradestart, 23);
    // 23 plus 2 hours passes midnight and gives 1.
    EXPECT_EQ(s.table.oradeinchidere, 1);
    // The order matters: the buy-in is taken first, 5000 - 500 = 4500, then that balance is saved,
    // and only then are the credits set to 0. Saving later would lose the player's points.
    EXPECT_EQ(s.balances.creditsBeforeTour, 4500) << "the balance after the buy-in";
    EXPECT_EQ(s.balances.credits, 0);
    EXPECT_TRUE(s.flags.thisisTournament);
    EXPECT_TRUE(s.flags.justSendStartAction);
    EXPECT_EQ(s.table.tourId, 41);
    EXPECT_TRUE(atEntry.tournament) << "the fields are set before the entry step";
    EXPECT_EQ(atEntry.tourId, 41);
    EXPECT_TRUE(loadingShown());
}

TEST_F(TournamentsTest, TheCountdownEntersPlayJustAfterTheStart) {
    scene().balances.creditsBeforeTour = 1234;  // saved earlier: kept
    // Opening the details of a registered player is enough to show the keep-open line and to mark
    // the list for a refresh; no reply is needed.
    auto d = details(Tour{.diff = "5", .reg = "1"});
    EXPECT_EQ(d->info->text(), "Keep this page open or open it again after the tournament has started.");
    EXPECT_TRUE(list().refreshNeeded);
    EXPECT_EQ(d->b1->label(), "Unregister");
    // Five seconds are left, yet play begins at 6000 ms and not at 5000: the entry comes one
    // second after the countdown reaches zero. At 5999 ms nothing may have happened.
    advanceTimers(5999);
    EXPECT_EQ(entries, 0);
    advanceTimers(1);
    EXPECT_EQ(entries, 1);
    EXPECT_FALSE(tours->tDetails.shown()) << "the details went";
    EXPECT_EQ(scene().balances.creditsBeforeTour, 1234);
    EXPECT_EQ(atEntry.credits, 0);
    EXPECT_TRUE(loadingShown());
    // The countdown must not fire again once play has been entered, so 20 more seconds leave the
    // count at 1.
    advanceTimers(20000);
    EXPECT_EQ(entries, 1);
}

TEST_F(TournamentsTest, BackClosesTheDetailsAndAsksForTheListOnlyWhenItChanged) {
    auto d = details(Tour{});
    const auto sent = http.sent().size();
    // The list was not marked, so going back only uncovers the window beneath, without a request.
    EXPECT_EQ(app::uExitFrame(scene()), 5);
    EXPECT_FALSE(tours->tDetails);
    EXPECT_FALSE(d->checkIntArmed());
    EXPECT_TRUE(list().visible());
    EXPECT_EQ(http.sent().size(), sent);

    details(Tour{.reg = "1"});  // a registered player's details mark the list
    EXPECT_EQ(app::uExitFrame(scene()), 5);
    // Two requests are expected: details() asked for the list to open it, and going back asks
    // again because the list was marked.
    ASSERT_EQ(http.sent().size(), sent + 2);
    EXPECT_NE(http.sent().back().url.find("/php/gatewaypokerturnee.php"), std::string::npos);
    EXPECT_TRUE(loadingShown());
}

// The pictures are written for viewing and are not compared with any stored image. What can fail
// here is the saving, a character without a glyph, or the prize text outgrowing its field.
TEST_F(TournamentsTest, Screenshots) {
    std::filesystem::create_directories(POKER_BINARY_DIR "/screenshots");
    openList({Tour{.name = "Express #101", .players = "8"},
              Tour{.id = "102", .name = "Evening Freeroll #102", .players = "8"},
              Tour{.id = "103", .name = "Weekend Cup #103", .oktoreg = "2", .players = "48"},
              Tour{.id = "104", .name = "Morning Cup #104", .oktoreg = "4", .ok = "0"}});
    std::string error;
    runtime.renderToImage();
    ASSERT_TRUE(runtime.saveScreenshot(POKER_BINARY_DIR "/screenshots/tournaments-list.png", &error)) << error;
    EXPECT_EQ(apptest::unknownGlyphs(list()), 0);

    // 6000 players bring the prize split to its hundred places, the longest text the field is
    // checked with.
    auto d = details(Tour{.name = "Weekend Cup #103", .diff = "7384", .premii = "250000", .players = "6000"});
    d->setInfo("Keep this page open or open it again after the tournament has started.");
    frames();
    runtime.renderToImage();
    ASSERT_TRUE(runtime.saveScreenshot(POKER_BINARY_DIR "/screenshots/tournament-details.png", &error)) << error;
    EXPECT_EQ(apptest::unknownGlyphs(*d), 0);
    EXPECT_LE(d->locuri->textHeight(), d->locuri->height()) << "the hundred places fit";
}

}  // namespace
}  // namespace lobby
