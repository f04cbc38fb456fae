// The whole client as buildClient makes it, on fake platform services and the manual clock:
// the start action reaches the request, the reply fills the scene's state and puts the menu
// on the scene, state other parts set on the scene steers the next start, the windows declare
// the documented order of closing and of the back navigation, and one press of the back
// button closes the first open layer of that order.
#include "lobby/client/Client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/AppRoot.h"
#include "app/Scene.h"
#include "app/back/BackNavigation.h"
#include "app/notices/Notice2Window.h"
#include "app/notices/RateWindow.h"
#include "lobby/trophies/TrophyRoom.h"
#include "services/OnlineServices.h"
#include "app/windows/LoadingOverlay.h"
#include "lobby/main_menu/MainMenu.h"
#include "lobby/people/People.h"
#include "lobby/profile/Profile.h"
#include "lobby/rooms/RoomsLobby.h"
#include "lobby/tournaments/Tournaments.h"
#include "lobby/tutorial/Tutorial.h"
#include "lobby/wheel/WheelScreen.h"
#include "table/screen/TableWindows.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "platform/device/FakeDeviceServices.h"
#include "platform/display/TextField.h"
#include "platform/net/FormCodec.h"
#include "platform/standins/FakeAdMediation.h"
#include "platform/standins/FakeBilling.h"
#include "platform/standins/FakePushProvider.h"
#include "platform/standins/Vibrator.h"
#include "services/SocialLogin.h"
#include "services/account/AccountWindows.h"
#include "services/startup/StartupFlow.h"
#include "table/screen/TableScreen.h"

namespace lobby {
namespace {

// Holds the client from buildClient together with the fakes it is given. Tests drive it by running
// frames, answering the requests left open in http, and setting scene state directly. The client
// is declared last because it is built on the members above it; a new service must be declared
// before it.
class ClientTest : public ::testing::Test {
protected:
    ClientTest() {
        settings = platform::Settings::parse(
            "servicesHost = services.test\nsiteHost = site.test\ndefaultGameHost = game.test\n"
            "hostLetterTable = qwzrtxmpvk\nbannerLinkCodes = aa,bb,cc,dd\n");
        // The tunnel gets a fake HTTP client of its own, so its traffic does not mix with the
        // requests that the tests count in http.
        client = buildClient(
            {runtime, settings, device, vibrator, store, credentials, http, tunnel, ads, billing, push, gallery, {}, {}});
    }
    // The client goes while every fake is still alive. Doing it by hand keeps this true even if a
    // member is later declared after the client.
    ~ClientTest() override { client.reset(); }
    app::Scene& scene() { return client->scene(); }
    app::AppRoot& root() { return client->root(); }
    void steps(std::int64_t ms) {
        for (std::int64_t t = 0; t < ms; t += 33) runtime.step();
    }
    // A complete successful start reply in which only the balance varies. The 300 texts are
    // numbered, so a check can tell which language entry a label uses; langLength must agree with
    // the loop.
    std::string reply(const std::string& credits) {
        platform::FormPairs p{{"errortxt", "ok"}, {"langLength", "300"}};
        for (int i = 0; i < 300; ++i) p.emplace_back("langInfo" + std::to_string(i), "T" + std::to_string(i));
        p.insert(p.end(), {{"username", "play1a2b3c4d"}, {"parola", "9z8y7x6w"}, {"credits", credits},
                           {"creditsazi", "10"}, {"bb", "0"}, {"userid", "5"}, {"ndd2", "1"}, {"ndd", "qwmk0k0kq"}});
        return platform::form::encode(p);
    }
    // A window in its slot on the scene.
    template <class W>
    std::shared_ptr<W> open(app::WindowSlot<W>& slot, std::shared_ptr<W> w) {
        // The slot is filled as well as the scene because the window table closes and ranks
        // windows through their slots. A window that was only added to the scene would be unknown
        // to the back navigation.
        slot.set(w);
        scene().addChild(w);
        return w;
    }
    // The same with a window of a part not built yet.
    template <class W>
    std::shared_ptr<W> open(app::WindowSlot<W>& slot) {
        return open(slot, std::make_shared<W>(scene().kit()));
    }

    platform::ManualClock clock{0, 1.7e12};
    platform::Runtime runtime{platform::Runtime::Options{}, clock};
    platform::Settings settings;
    platform::FakeDeviceServices device;
    platform::DesktopVibrator vibrator;
    platform::FakeLocalStore store;
    platform::FakeCredentialStore credentials;
    platform::FakeHttpClient http;
    platform::FakeHttpClient tunnel;
    platform::FakeAdMediation ads;
    platform::FakeBilling billing;
    platform::FakePushProvider push;
    platform::FakeGallery gallery;
    std::unique_ptr<Client> client;
};

TEST_F(ClientTest, TheReplyFillsTheScenesStateAndPutsTheMenuOnTheScene) {
    steps(3100);
    EXPECT_TRUE(root().startState.gotLogin);
    EXPECT_TRUE(http.sent().empty());
    steps(3100);
    // Exactly one request is open after about six seconds of frames, and none was sent in the
    // first three, when only the login had been picked up.
    ASSERT_EQ(http.open().size(), 1u);
    EXPECT_EQ(scene().navigation.NEXT_STEP, "mobilinit");
    ASSERT_TRUE(http.respondBody(200, reply("4200")));
    steps(100);
    EXPECT_TRUE(scene().flags.GOTDATA);
    EXPECT_EQ(scene().identity.username, "play1a2b3c4d");
    EXPECT_EQ(scene().identity.pass2, "9z8y7x6w");
    EXPECT_EQ(scene().balances.credits, 4200);
    EXPECT_EQ(scene().lists.langs[14], "T14");
    EXPECT_EQ(scene().navigation.NEXT_STEP, "");
    EXPECT_EQ(root().startState.startRetrys, 0);
    EXPECT_EQ(scene().switches.rtmpHost, "127.0.0.1");
    auto& menu = client->mainMenu();
    ASSERT_TRUE(menu.firstwin);
    EXPECT_TRUE(menu.shown());
    EXPECT_EQ(menu.firstwin->parent(), root().scena());
    EXPECT_EQ(scene().statInfo->text(), "");
    // The counter steps the scene's shown balance up to the balance.
    steps(8000);
    EXPECT_EQ(scene().balances.creditsBefore, 4200);
    EXPECT_EQ(menu.firstwin->label("bar2"), "T234: 4.200");
    // The menu dropped in to its place.
    EXPECT_EQ(menu.firstwin->y(), 0);
}

TEST_F(ClientTest, StateSetOnTheSceneSteersTheNextStart) {
    steps(6200);
    ASSERT_TRUE(http.respondBody(200, reply("4200")));
    steps(100);
    ASSERT_TRUE(scene().flags.GOTDATA);
    // An account change elsewhere asks for a fresh reply and the profile page.
    scene().navigation.pageIsWating = "profil";
    clock.advance(11000);
    // Called directly on the start-up. Because the profile page is waiting, it must not bring back
    // the menu from the reply it already has: it clears GOTDATA and sends a new request, whose
    // reply then clears the waiting page.
    client->startup().mobilInit();
    EXPECT_FALSE(client->mainMenu().shown()) << "no replay for the profile";
    EXPECT_FALSE(scene().flags.GOTDATA);
    steps(100);
    ASSERT_EQ(http.open().size(), 1u);
    ASSERT_TRUE(http.respondBody(200, reply("5000")));
    steps(100);
    EXPECT_EQ(scene().navigation.pageIsWating, "");
    EXPECT_EQ(scene().balances.credits, 5000);
}

TEST_F(ClientTest, TheMenusNoticeIsTheRateWindowWithTheRatePrompt) {
    // The game count and the rate threshold must be in the store before the first frames, since
    // the start works from them.
    scene().shO->data.set("jocuri", 50);
    scene().shO->data.set("jocuriRateNr", 20);
    steps(6200);
    std::string body = reply("4200");
    // Swaps the 13 characters of "creditsazi=10" in the encoded reply, leaving the other pairs
    // alone. A missing match makes replace throw, so a changed reply format cannot go unnoticed.
    body.replace(body.find("creditsazi=10"), 13, "creditsazi=6000");
    ASSERT_TRUE(http.respondBody(200, body));
    steps(100);
    auto& menu = client->mainMenu();
    ASSERT_TRUE(menu.firstwin);
    auto notice = menu.firstwin->noticeWindow();
    EXPECT_TRUE(menu.firstwin->noticeShown());
    EXPECT_EQ(notice->txt->text(), "T120");
    notice->b2->press();  // later: the threshold moves on by 50
    EXPECT_FALSE(menu.firstwin->noticeShown());
    EXPECT_EQ(scene().balances.jocuriRateNr, 70);
}

TEST_F(ClientTest, TheStatusLineOpensOnlyHttpsLinks) {
    // One address per scheme: the https one opens, while http, file and event links must leave the
    // device's list unchanged.
    for (const char* url : {"https://site.test/news", "http://site.test/x", "file:///etc/passwd", "event:x"}) {
        platform::Event e(platform::events::kLink, true);
        e.text = url;
        scene().statInfo->dispatchEvent(e);
    }
    ASSERT_EQ(device.openedLinks().size(), 1u);
    EXPECT_EQ(device.openedLinks()[0], "https://site.test/news");
}

TEST_F(ClientTest, TheWindowsDeclareTheOrderOfClosingAndOfTheBackNavigation) {
    std::vector<std::string_view> closing;
    // Reads the order from the table that cleanWindows works on, so the list below pins the
    // closing order for the whole client. A window that is added or moved has to be entered here
    // too.
    for (const auto* slot : scene().windows.table.closeOrder()) closing.push_back(slot->rules().field);
    EXPECT_EQ(closing, (std::vector<std::string_view>{
                           "joc", "trophyROOM", "emailWIN", "setariCont", "informationWin", "chat", "chipsWin",
                           "startingWin", "roataWin", "langWin", "tipWin", "playerInfo", "demowin", "tableWin",
                           "camereWin", "tDetails", "turnee", "profil", "shopWin", "infoWin", "firstwin",
                           "prieteniWin", "notice2"}));
    std::vector<int> ranks;
    for (const auto* row : scene().windows.table.backRows()) ranks.push_back(row->rank);
    // The rows come in ascending rank with no gap or duplicate. The exit rank is not among them:
    // it is what a press gives when no row applies.
    EXPECT_EQ(ranks, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// Which windows are open when the back button is pressed.
struct Open {
    // All fields start as false, so a case names only what is open. The cases use designated
    // initializers, which must follow this order of declaration.
    bool settingsCover = false, menu = false, menuNotice = false, wheel = false, tutorial = false,
         details = false, card = false, table = false, people = false, blocked = false, trophies = false;
};

TEST_F(ClientTest, OnePressClosesTheFirstOpenRow) {
    // The pairs show where one row gives way to another. A people window below turns the table's
    // rank 8 into 7, and a card at the table comes before both with 6. The tutorial takes rank 4
    // only with the menu below it; without the menu the search runs on to the blocked list at 9.
    struct Case {
        const char* what;
        Open open;
        int rank;
    } cases[] = {
        {"nothing open", {}, app::kGoExitRank},
        {"main menu alone", {.menu = true}, app::kGoExitRank},
        {"trophy room: no row of its own", {.trophies = true}, app::kGoExitRank},
        {"menu notice", {.menu = true, .menuNotice = true}, 2},
        {"cover over the settings page and a table", {.settingsCover = true, .table = true}, 1},
        {"wheel above the menu notice? the notice first", {.menu = true, .menuNotice = true, .wheel = true}, 2},
        {"wheel and tutorial", {.wheel = true, .tutorial = true}, 3},
        {"tutorial over the menu", {.menu = true, .tutorial = true}, 4},
        {"tutorial without the menu goes on", {.tutorial = true, .blocked = true}, 9},
        {"details over a card", {.details = true, .card = true}, 5},
        {"card at the table", {.card = true, .table = true}, 6},
        {"table from the people window", {.table = true, .people = true}, 7},
        {"table", {.table = true, .blocked = true}, 8},
        {"blocked players", {.blocked = true}, 9},
    };
    lobby::MainMenu& menu = client->mainMenu();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one client, so whatever the previous press left open has to go first or
        // it would decide this case's rank.
        scene().windows.table.cleanWindows();
        if (c.open.trophies) client->trophies().addTrophyRoom();  // it closes every other window
        if (c.open.menu) {
            menu.build(platform::Value::object());
            // The notice belongs to the menu window, so it can only be shown once the menu has
            // been built.
            if (c.open.menuNotice) menu.firstwin->showNotice(app::MenuNoticeUse::RatePrompt);
        }
        if (c.open.settingsCover) {
            client->account().addSetariCont();
            // The cover is part of the settings page and is made visible by hand, without starting
            // a login.
            client->account().setariCont->over->setVisible(true);
        }
        if (c.open.wheel) client->wheel().addRoata();
        if (c.open.tutorial) open(client->tutorial().demowin, DemoWindow::create(scene().kit()));
        if (c.open.details) open(client->tournaments().tDetails, TournamentDetailsWindow::create(scene().kit(), {}));
        if (c.open.card) open(client->people().playerInfo);
        if (c.open.table) client->tableWindows().openTableScreen(false);
        if (c.open.people) open(client->people().prieteniWin);
        if (c.open.blocked) {
            // The blocked list opens from the profile page, so the page is loaded first, and both
            // are open when the button is pressed.
            client->profile().loadProfilPage();
            client->profile().openBlockedList();
        }
        // uExitFrame does the closing and returns the rank of the row it used, so a wrong order
        // shows up as a wrong number.
        EXPECT_EQ(app::uExitFrame(scene()), c.rank);
    }
}

// Every window field of the client, shown at once, then all windows closed: each goes in the
// declared order and as its rule says. The stand-in windows note when they go; the windows
// built already (information message, shop, main menu, tournament notice) and those whose
// field keeps them (chat, start countdown) are noted when they are found off the scene.
TEST_F(ClientTest, ClosingAllWindowsClosesEveryFieldInTheDeclaredOrderAsItsRuleSays) {
    std::vector<std::string> gone;
    // Weak pointers let the test watch a window without keeping it alive. An entry's name is
    // emptied once it has been noted, which keeps it from being counted twice.
    std::vector<std::pair<std::string, std::weak_ptr<app::Window>>> watched;
    auto noteWatched = [&] {
        for (auto& [name, w] : watched) {
            auto window = w.lock();
            // A window counts as gone when it has been destroyed or merely has no parent. The
            // second case is needed for windows that their field keeps after closing.
            if (name.empty() || (window && window->parent())) continue;
            gone.push_back(name);
            name.clear();
        }
    };
    // The assertion returns only from this lambda, so the test runs on after a failure. The window
    // is then missing from the watched list and from the final comparison too.
    auto watch = [&](const app::WindowSlotBase& slot) {
        ASSERT_TRUE(slot.shown()) << slot.rules().field;
        watched.emplace_back(std::string(slot.rules().field),
                             std::static_pointer_cast<app::Window>(slot.window()->shared_from_this()));
    };
    auto built = [&]<class W>(app::WindowSlot<W>& slot, std::shared_ptr<W> w) {
        slot.set(std::move(w));
        // The window was moved into the slot, so it is fetched from there. This leaves the slot
        // and the scene as its owners, with no extra handle in the test.
        scene().addChild(slot.get());
        watch(slot);
    };
    auto stand = [&]<class W>(app::WindowSlot<W>& slot) {
        std::string name(slot.rules().field);
        // A field that keeps its window would hold off the deleter below, so such a window is
        // watched for leaving the scene instead.
        if (slot.rules().closeBy == app::CloseBy::OwnCloseKeepsField) return built(slot, std::make_shared<W>(scene().kit()));
        // The deleter runs when the last owner lets go, which marks the moment of closing. It
        // first notes the watched windows that have already left, then itself. When playerInfo
        // goes, for example, the ten windows from joc to tipWin are written before it, without the
        // chat, which is still sliding. The name is copied because the deleter outlives this call;
        // gone and noteWatched are held by reference and must outlive the window.
        std::shared_ptr<W> w(new W(scene().kit()), [&gone, &noteWatched, name](W* p) {
            noteWatched();
            gone.push_back(name);
            delete p;
        });
        slot.set(w);
        scene().addChild(w);
    };
    auto& t = client->tableScreen();
    auto& a = client->account();
    // First, as its opener closes every window.
    client->trophies().addTrophyRoom();
    watch(client->trophies().trophyROOM);
    // The table's windows, opened as the table opens them.
    auto& tw = client->tableWindows();
    tw.openTableScreen(false);
    tw.newHandView();
    tw.chatf();
    tw.addChipsWin();
    tw.addStartingWin("first", "second");
    tw.addTipWin();
    // The slots have different window types, so the list names their common base; the element type
    // could not be deduced from the pointers.
    for (const app::WindowSlotBase* slot : std::initializer_list<const app::WindowSlotBase*>{
             &t.joc, &t.chat, &t.chipsWin, &t.startingWin, &t.tipWin, &t.tableWin})
        watch(*slot);
    a.addEmailWin();
    a.addSetariCont();
    a.addLangWin();
    for (const app::WindowSlotBase* slot :
         std::initializer_list<const app::WindowSlotBase*>{&a.emailWIN, &a.setariCont, &a.langWin})
        watch(*slot);
    client->wheel().addRoata();
    watch(client->wheel().roataWin);
    stand(client->people().playerInfo);
    stand(client->people().prieteniWin);
    built(client->tutorial().demowin, DemoWindow::create(scene().kit()));
    built(client->rooms().camereWin, RoomsWindow::create(scene().kit(), {}));
    built(client->tournaments().tDetails, TournamentDetailsWindow::create(scene().kit(), {}));
    built(client->tournaments().turnee, TournamentsWindow::create(scene().kit(), {}));
    client->profile().loadProfilPage();
    client->profile().openBlockedList();
    watch(client->profile().profil);
    watch(client->profile().infoWin);
    app::informationMessage message;
    message.text = "notice";
    app::RateWindow::addInformationWin(scene().kit(), message);
    watch(scene().windows.informationWin);
    client->online().shop().shopf();
    watch(client->online().shop().shopWin);
    client->mainMenu().build(platform::Value::object());
    watch(client->mainMenu().firstwin);
    auto notice = app::Notice2Window::create(scene().kit());
    scene().windows.notice2.set(notice);
    scene().addChild(notice);
    // Gives up the test's own handle, so that the slot and the scene own this notice as they do
    // the other windows.
    notice.reset();
    watch(scene().windows.notice2);
    // The order of the table's own list.
    std::sort(watched.begin(), watched.end(), [&](const auto& x, const auto& y) {
        auto rank = [&](const std::string& f) {
            for (const auto* s : scene().windows.table.closeOrder())
                if (s->rules().field == f) return s->rules().closeOrder;
            return 0;
        };
        return rank(x.first) < rank(y.first);
    });

    scene().windows.table.cleanWindows();
    noteWatched();
    steps(2000);  // the chat's own close slides it out
    noteWatched();
    std::vector<std::string> declared;
    for (const auto* slot : scene().windows.table.closeOrder()) declared.emplace_back(slot->rules().field);
    // The fixed count makes a newly declared window fail here until it is also opened above and
    // expected to close.
    ASSERT_EQ(declared.size(), 23u);
    // Every window leaves in the declared order, but the chat, which leaves once its slide is over.
    auto expected = declared;
    // The chat is sixth in the declared order but is still on the scene after the first pass, so
    // its name moves to the end of the expected list.
    std::erase(expected, "chat");
    expected.emplace_back("chat");
    EXPECT_EQ(gone, expected);
    for (const auto* slot : scene().windows.table.closeOrder()) {
        EXPECT_FALSE(slot->shown()) << slot->rules().field;
        // Being closed and having an empty field are separate things: the field must still hold
        // its window if the rule says it keeps it, and must be empty for the other rules.
        EXPECT_EQ(static_cast<bool>(*slot), slot->rules().closeBy == app::CloseBy::OwnCloseKeepsField)
            << slot->rules().field << ": its field";
    }
    // These two fields still hold their closed windows, so they are emptied by hand before the
    // fixture goes.
    t.chat.clear();
    t.startingWin.clear();
}

// What the rows of the back navigation that lead back to a window do on the scene.
TEST_F(ClientTest, TheBackRowsThatGoBackShowWhatLiesBelow) {
    auto& tour = client->tournaments();
    auto& people = client->people();
    auto& profile = client->profile();
    {
        SCOPED_TRACE("row 5: the tournament details go, the list shows again");
        auto list = open(tour.turnee, TournamentsWindow::create(scene().kit(), {}));
        // Hidden by hand, as the list would be below its details. Closing the details must both
        // empty their slot and make the list visible again.
        list->setVisible(false);
        open(tour.tDetails, TournamentDetailsWindow::create(scene().kit(), {}));
        EXPECT_EQ(app::uExitFrame(scene()), 5);
        EXPECT_FALSE(tour.tDetails);
        EXPECT_TRUE(list->visible());
    }
    // Each block starts from an empty scene; a window left from the row before could otherwise
    // match an earlier rank.
    scene().windows.table.cleanWindows();
    {
        SCOPED_TRACE("row 6: the big card goes, the people window shows again");
        auto window = open(people.prieteniWin);
        window->setVisible(false);
        open(people.playerInfo)->tip = 2;
        EXPECT_EQ(app::uExitFrame(scene()), 6);
        EXPECT_FALSE(people.playerInfo.shown());
        EXPECT_TRUE(window->visible());
    }
    scene().windows.table.cleanWindows();
    {
        SCOPED_TRACE("row 7: the table goes for the people window it was opened from");
        // The people window is hidden below as for row 6, but now a table lies above it and no
        // card. Going back must also set the next step to the people page, not only show the
        // window.
        auto window = open(people.prieteniWin);
        window->setVisible(false);
        client->tableWindows().openTableScreen(false);
        client->tableWindows().showTableScreen(false);
        EXPECT_EQ(app::uExitFrame(scene()), 7);
        EXPECT_FALSE(client->tableScreen().tableWin.shown());
        EXPECT_TRUE(window->visible());
        EXPECT_EQ(scene().navigation.NEXT_STEP, "prieteni");
    }
    scene().windows.table.cleanWindows();
    {
        SCOPED_TRACE("row 9: the blocked-players list goes, the profile shows again");
        profile.loadProfilPage();
        profile.openBlockedList();
        // The page is kept at hand to check that the same window, not a rebuilt one, is hidden by
        // the list and shown again after the press.
        auto page = profile.profil.get();
        EXPECT_FALSE(page->visible()) << "the list hides the page";
        EXPECT_EQ(app::uExitFrame(scene()), 9);
        EXPECT_FALSE(profile.infoWin.shown());
        EXPECT_TRUE(page->visible());
    }
}

// The menu's buttons whose screens are built, from a tap to what the player sees.
TEST_F(ClientTest, TheMenuButtonsReachTheirScreens) {
    auto& menu = client->mainMenu();
    for (const char* button : {"bshop", "bar3_but"}) {
        SCOPED_TRACE(button);
        menu.build(platform::Value::object());
        // Both buttons lead to the same shop, so the one opened in the previous pass is removed
        // first. Otherwise shown() would already be true before the tap.
        client->online().shop().remove();
        menu.firstwin->tap(button);
        EXPECT_TRUE(client->online().shop().shopWin.shown());
        EXPECT_TRUE(menu.shown()) << "the shop opens above the menu";
    }
    {
        SCOPED_TRACE("bdemo: the tutorial, all other windows closed");
        menu.build(platform::Value::object());
        menu.firstwin->tap("bdemo");
        EXPECT_TRUE(client->tutorial().demowin.shown());
        EXPECT_FALSE(menu.shown());
        EXPECT_EQ(scene().navigation.NEXT_STEP, "lademo");
    }
    {
        SCOPED_TRACE("b44: the rooms request on the next frames, the menu gone");
        scene().windows.table.cleanWindows();
        menu.build(platform::Value::object());
        // Earlier steps may have sent requests, so only growth from this count shows that the tap
        // sent one.
        const std::size_t sent = http.sent().size();
        menu.firstwin->tap("b44");
        // The tap itself must not close the menu. The request and the closing follow within the
        // next four frames.
        EXPECT_TRUE(menu.shown()) << "the tap is drawn first";
        steps(100);
        EXPECT_FALSE(menu.shown());
        ASSERT_GT(http.sent().size(), sent);
        EXPECT_NE(http.sent().back().url.find("/php/poker/getrooms.php"), std::string::npos);
    }
    {
        SCOPED_TRACE("trophyBut: the trophy room, all other windows closed");
        menu.build(platform::Value::object());
        menu.firstwin->tap("trophyBut");
        EXPECT_TRUE(client->trophies().trophyROOM.shown());
        EXPECT_FALSE(menu.shown());
        EXPECT_EQ(scene().navigation.NEXT_STEP, "trophyRoom");
    }
    scene().windows.table.cleanWindows();
    menu.build(platform::Value::object());
    scene().switches.allowStopOn = 3;  // a spin is available, the wheel's hour has not passed
    // The last spin is stamped with the current minute, so no minutes have passed. At the clock's
    // start, 1.7e12 ms gives minute 28333333.
    scene().balances.bonusTime = std::floor(clock.epochMs() / 60000.0);
    menu.firstwin->tap("bonus");
    EXPECT_TRUE(menu.firstwin->noticeShown()) << "the bonus offer";
    EXPECT_FALSE(client->wheel().shown());
    // Moves the stamp back to exactly 60 minutes ago, the first minute at which the wheel is due.
    // The menu is then built again, so the second tap does not meet the notice left by the first.
    scene().balances.bonusTime -= 60;
    menu.build(platform::Value::object());
    menu.firstwin->tap("bonus");
    EXPECT_TRUE(client->wheel().shown()) << "the hour has passed: the wheel";
    EXPECT_TRUE(menu.shown()) << "the wheel opens above the menu";
}

// The settings page's social-login button reaches the web view through the advert object;
// the back button closes the view, then the cover, as one layer each.
TEST_F(ClientTest, TheSocialLoginViewOpensFromTheSettingsPageAndTheBackButtonClosesIt) {
    steps(200);
    client->account().addSetariCont();
    // Stands for the tap on the login button. It is expected to open the view and send its request
    // at once, with no frame run in between.
    client->account().setariCont->bFacef();
    auto& social = client->socialLogin();
    ASSERT_TRUE(social.webViewOpened);
    ASSERT_FALSE(http.sent().empty());
    // rfind with position 0 can match only at the very start, so this checks the prefix and not
    // merely that the text occurs somewhere.
    EXPECT_EQ(http.sent().back().url.rfind("https://", 0), 0u) << "the login page is an https address";
    // One press takes away the view and the cover together and reports rank 1. The settings page
    // below stays open, and no loading overlay may remain after the next few frames.
    EXPECT_EQ(app::uExitFrame(scene()), 1) << "the cover goes with the view";
    EXPECT_FALSE(social.webViewOpened);
    steps(100);
    EXPECT_FALSE(scene().loading().shown()) << "nothing is left loading";
    EXPECT_FALSE(client->account().setariCont->over->visible());
    EXPECT_TRUE(client->account().setariCont.shown());
}

}  // namespace
}  // namespace lobby
