// The main menu window: its buttons, the bonus button, the counter on the frame step, the
// banner, the new-messages sign, its notice in its uses, and the build and refresh after a
// start-up reply.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/AdvertObject.h"
#include "app/support/AppFixture.h"
#include "app/ui/Button.h"
#include "app/windows/WindowAnimator.h"
#include "platform/display/TextField.h"
#include "lobby/main_menu/FirstWindow.h"
#include "lobby/main_menu/MainMenu.h"
#include "lobby/main_menu/MainMenuRules.h"
#include "lobby/people/People.h"
#include "lobby/profile/Profile.h"
#include "lobby/support/ProfileParts.h"
#include "lobby/rooms/RoomsLobby.h"
#include "lobby/tournaments/Tournaments.h"
#include "lobby/trophies/TrophyRoom.h"
#include "lobby/tutorial/Tutorial.h"
#include "lobby/wheel/WheelScreen.h"
#include "services/account/AccountWindows.h"
#include "services/shop/Shop.h"
#include "table/connection/TableConnection.h"
#include "table/screen/TableScreen.h"

namespace lobby {
namespace {

using platform::Value;
using Calls = std::vector<std::string>;

// The screens the menu opens, each noting its opener in one list.
struct RecordingRooms : RoomsLobby {
    RecordingRooms(app::WindowKit& k, Calls& c, platform::Gateway& g, LobbyConnection& nc)
        : RoomsLobby(k, g, nc), calls(c) {}
    void roomsInit() override { calls.push_back("roomsInit"); }
    // A reference to the fixture's one list, as in the other recorders, so calls to different
    // screens stay in the order they were made and a test can compare the whole sequence.
    Calls& calls;
};
struct RecordingProfile : Profile {
    RecordingProfile(app::WindowKit& k, Calls& c, lobbytest::ProfileParts& p, services::Shop& s,
                     services::AccountWindows& a)
        : Profile(k, p.platform(), p.screens(s, a)), calls(c) {}
    void loadProfilPage() override { calls.push_back("loadProfilPage"); }
    Calls& calls;
};
struct RecordingTournaments : Tournaments {
    RecordingTournaments(app::WindowKit& k, Calls& c, platform::Gateway& g) : Tournaments(k, g, {}), calls(c) {}
    // The word noted here differs from the method's name, so expectations look for
    // "tournamentsList".
    void getTournaments() override { calls.push_back("tournamentsList"); }
    Calls& calls;
};
struct RecordingPeople : People {
    RecordingPeople(app::WindowKit& k, table::TableScreen& t, Calls& c) : People(k, t), calls(c) {}
    void gogoTop() override { calls.push_back("gogoTop"); }
    void ffriends() override { calls.push_back("ffriends"); }
    void getMessages() override { calls.push_back("getMessages"); }
    Calls& calls;
};
struct RecordingAccount : services::AccountWindows {
    RecordingAccount(app::WindowKit& k, Calls& c) : AccountWindows(k), calls(c) {}
    void addLangWin() override { calls.push_back("addLangWin"); }
    Calls& calls;
};
struct RecordingTutorial : Tutorial {
    RecordingTutorial(app::WindowKit& k, Calls& c) : Tutorial(k), calls(c) {}
    void addDemo() override { calls.push_back("addDemo"); }
    Calls& calls;
};
struct RecordingTrophies : TrophyRoom {
    RecordingTrophies(app::WindowKit& k, Calls& c) : TrophyRoom(k), calls(c) {}
    void addTrophyRoom() override { calls.push_back("addTrophyRoom"); }
    Calls& calls;
};
struct RecordingWheel : WheelScreen {
    RecordingWheel(app::WindowKit& k, Calls& c) : WheelScreen(k), calls(c) {}
    void addRoata() override { calls.push_back("addRoata"); }
    Calls& calls;
};
struct RecordingAdvert : app::AdvertObject {
    explicit RecordingAdvert(Calls& c) : calls(c) {}
    void startReward() override { calls.push_back("startReward"); }
    Calls& calls;
};
// Lets the shop be built without a real store: buying does nothing, and the six price labels are
// empty strings.
struct NoPurchases : services::Purchases {
    void purchaseSpell(const std::string&) override {}
    void StoreKitExample() override {}
    std::array<std::string, 6> priceLabels() const override { return {}; }
};

// Builds a scene with the menu's screens around it, most of them replaced by recorders, so a test
// can tap a button and read in calls which screen was asked for. The shop is a real one, and is
// checked through its window.
class FirstWindowTest : public apptest::AppFixture {
protected:
    void SetUp() override {
        // Four codes that stand for characters in banner links. The banner test uses three of
        // them: aa becomes =, cc becomes / and dd becomes ?.
        settings.set("bannerLinkCodes", "aa,bb,cc,dd");
        settings.set("socialAppScheme", "social://");
        settings.set("socialPageId", "42");
        settings.set("siteHost", "site.test");
        start();
        dropLoadingOverlay();
        // Each text becomes L and its index, so a label such as "L234: 500.1" shows which entry
        // the menu used, whatever the language.
        for (int i = 0; i < app::kLangCount; ++i) scene().lists.langs[static_cast<std::size_t>(i)] = "L" + std::to_string(i);
        root->setAdvertObject(std::make_shared<RecordingAdvert>(calls));
        // The order of these lines matters, because later objects are built from dereferenced
        // pointers to earlier ones: the table screen needs mnc, the rooms need nc, the profile
        // needs the shop and the account, and the people screen needs the table screen.
        mnc = std::make_unique<table::TableConnection>(apptest::rtmpOn(clock), runtime.timers(), scene());
        tableScreen = std::make_unique<table::TableScreen>(kit(), *mnc);
        nc = std::make_unique<LobbyConnection>(apptest::rtmpOn(clock), runtime.timers());
        rooms = std::make_unique<RecordingRooms>(kit(), calls, gateway, *nc);
        shop = std::make_unique<services::Shop>(kit(), purchases);
        account = std::make_unique<RecordingAccount>(kit(), calls);
        profile = std::make_unique<RecordingProfile>(kit(), calls, profileParts, *shop, *account);
        tournaments = std::make_unique<RecordingTournaments>(kit(), calls, gateway);
        people = std::make_unique<RecordingPeople>(kit(), *tableScreen, calls);
        tutorial = std::make_unique<RecordingTutorial>(kit(), calls);
        trophies = std::make_unique<RecordingTrophies>(kit(), calls);
        wheel = std::make_unique<RecordingWheel>(kit(), calls);
    }
    // Dereferences all nine screen pointers, so it may be called only once SetUp has filled them.
    MainMenuScreens screens() {
        return {*rooms, *profile, *tournaments, *people, *shop, *account, *tutorial, *trophies, *wheel};
    }
    // Makes the window directly, without MainMenu, so its labels, sign and notice are not filled
    // from a start-up reply. The window stays on the scene until it is removed, which is why the
    // loops below take each one off before making the next.
    std::shared_ptr<FirstWindow> make() {
        auto w = FirstWindow::create(kit(), screens());
        scene().addChild(w);
        return w;
    }
    app::SceneState& state() { return scene(); }

    Calls calls;
    NoPurchases purchases;
    lobbytest::ProfileParts profileParts;
    std::unique_ptr<table::TableConnection> mnc;
    std::unique_ptr<table::TableScreen> tableScreen;
    platform::FakeHttpClient http;
    // Must stay declared after http, since members are initialised in the order of declaration and
    // the gateway is built from it.
    platform::Gateway gateway{http, std::string("services.test")};
    std::unique_ptr<LobbyConnection> nc;
    std::unique_ptr<RoomsLobby> rooms;
    std::unique_ptr<Profile> profile;
    std::unique_ptr<Tournaments> tournaments;
    std::unique_ptr<People> people;
    std::unique_ptr<services::Shop> shop;
    std::unique_ptr<services::AccountWindows> account;
    std::unique_ptr<Tutorial> tutorial;
    std::unique_ptr<TrophyRoom> trophies;
    std::unique_ptr<WheelScreen> wheel;
};

// These buttons act within the tap itself, so no frame is run before the checks. Of the six in the
// first list, only bTurnee also takes the menu off the stage.
TEST_F(FirstWindowTest, EveryButtonCallsItsScreen) {
    const std::pair<const char*, Calls> cases[] = {
        {"bTurnee", {"tournamentsList"}}, {"btop", {"gogoTop"}},           {"bfriends", {"ffriends"}},
        {"b1", {"addLangWin"}},           {"bdemo", {"addDemo"}},           {"trophyBut", {"addTrophyRoom"}},
    };
    for (const auto& [button, expected] : cases) {
        calls.clear();
        auto w = make();
        w->tap(button);
        EXPECT_EQ(calls, expected) << button;
        EXPECT_EQ(w->onStage(), std::string(button) != "bTurnee") << button;
        w->removeFromParent();
    }
    // SetUp dropped the loading overlay, so the one seen here was raised during the taps. It is
    // checked after the whole loop, which shows that the later buttons leave it up.
    EXPECT_TRUE(scene().windows.loading) << "the tournaments button shows the overlay";
    EXPECT_TRUE(scene().uexit->visible());
    for (const char* button : {"bshop", "bar3_but"}) {
        auto w = make();
        // Closes the shop left open by the previous button, so each of the two has to open it by
        // itself.
        shop->remove();
        w->tap(button);
        EXPECT_TRUE(shop->shopWin.shown()) << button;
        w->removeFromParent();
    }
    auto w = make();
    w->tap("bLike");
    // The platform's link policy turns the social app's scheme away on the desktop.
    EXPECT_EQ(device.refusedLinks(), std::vector<std::string>{"social://page/?id=42"});
}

// The tap only marks what is to happen. Until the next frame nothing is called and the menu stays
// on the stage; that frame then opens the screen and removes the menu.
TEST_F(FirstWindowTest, PlayAndProfileActOnTheNextFrameAndRemoveTheMenu) {
    for (auto [button, screen] : {std::pair{"b44", "roomsInit"}, {"b4", "loadProfilPage"}, {"bar1_but", "loadProfilPage"}}) {
        calls.clear();
        auto w = make();
        w->tap(button);
        EXPECT_TRUE(calls.empty()) << button;
        EXPECT_TRUE(w->onStage());
        frames(1);
        EXPECT_EQ(calls.back(), screen);
        EXPECT_FALSE(w->onStage());
    }
}

// While the sign is up, bfriends leads to getMessages and not to ffriends. The last child is drawn
// on top, so the sign has to go in below the notice, even when it is added a second time.
TEST_F(FirstWindowTest, TheFriendsButtonOpensTheInboxWhileTheSignShows) {
    auto w = make();
    w->addNewMessagesSign();
    w->addNewMessagesSign();
    int signs = 0;
    for (const auto& c : w->children()) signs += c->name() == "newMessagesSign";
    EXPECT_EQ(signs, 1) << "a new sign replaces the old one";
    EXPECT_EQ(w->children().back()->name(), "noticeWin") << "the notice stays above the sign";
    w->tap("bfriends");
    EXPECT_EQ(calls, Calls{"getMessages"});
}

// With allowStopOn at 0 the tap opens nothing and writes the minutes, which the next frame
// overwrites with the running countdown. The time is read again after the frame because the frame
// may have moved the clock into another second.
TEST_F(FirstWindowTest, TheBonusButtonWithoutABonusShowsMinutesForOneFrame) {
    state().switches.allowStopOn = 0;
    auto w = make();
    w->tap("bonus");
    auto t = localMinuteSecond(clock.epochMs());
    EXPECT_EQ(w->label("bonusGraph"), bonusMinutes(t.minute));
    frames(1);
    t = localMinuteSecond(clock.epochMs());
    EXPECT_EQ(w->label("bonusGraph"), bonusCountdown(t.minute, t.second));
    EXPECT_TRUE(calls.empty());
}

// bonusTime is in whole minutes since the epoch. If the first menu is made at minute M, bonusTime
// is M - 30, so 30 minutes count as passed and the notice appears. By the clock at the tap it
// would be 210, enough for the wheel.
TEST_F(FirstWindowTest, TheWheelWaitsSixtyMinutesFromTheMenusCreation) {
    state().switches.allowStopOn = 4;
    state().balances.bonusTime = std::floor(clock.epochMs() / 60000.0) - 30;  // spun 30 minutes ago
    auto w = make();
    clock.advance(3 * 3600 * 1000);  // the menu stays open: its own creation minute counts
    w->tap("bonus");
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(w->noticeShown());
    EXPECT_EQ(w->noticeWindow()->txt->text(), "L253");

    // bonusTime is now M - 60 and the second menu is made at M + 180, so 240 minutes have passed
    // and the wheel opens.
    state().balances.bonusTime -= 30;
    auto w2 = make();
    w2->tap("bonus");
    EXPECT_EQ(calls, Calls{"addRoata"});
    frames(1);
    EXPECT_EQ(w2->label("bonusGraph"), "BONUS");
}

// Both buttons of the return notice end the old game, and the first also goes back to the table.
// Whatever its use, the notice is hidden once a button has been pressed.
TEST_F(FirstWindowTest, TheNoticeButtonsActByItsUse) {
    struct Case {
        app::MenuNoticeUse use;
        int button;
        Calls calls;
        int gamesEnded, returns;
        std::size_t links;
    } cases[] = {
        {app::MenuNoticeUse::BonusOffer, 1, {"startReward"}, 0, 0, 0},
        {app::MenuNoticeUse::BonusOffer, 2, {}, 0, 0, 0},
        {app::MenuNoticeUse::RatePrompt, 1, {}, 0, 0, 1},
        {app::MenuNoticeUse::ReturnToTable, 2, {}, 1, 0, 0},
        {app::MenuNoticeUse::ReturnToTable, 1, {}, 1, 1, 0},
    };
    for (const auto& c : cases) {
        calls.clear();
        // Clears the table's counters, so every case counts from zero. The device's link lists are
        // not cleared, which is why links are compared as a difference.
        table = {};
        // Adds opened and refused links together, so the check holds whichever way the platform's
        // link policy decides on the store page.
        auto asked = [this] { return device.openedLinks().size() + device.refusedLinks().size(); };
        std::size_t links = asked();
        auto w = make();
        w->showNotice(c.use);
        auto notice = w->noticeWindow();
        ASSERT_TRUE(notice->visible());
        (c.button == 1 ? notice->b1 : notice->b2)->press();
        EXPECT_EQ(calls, c.calls) << c.button;
        EXPECT_EQ(table.gamesEnded, c.gamesEnded) << c.button;
        EXPECT_EQ(table.returns, c.returns) << c.button;
        EXPECT_EQ(asked() - links, c.links) << "the store page";
        EXPECT_FALSE(w->noticeShown());
        w->removeFromParent();
    }
}

class DebugAccountTest : public FirstWindowTest {
protected:
    // The account name goes into the settings before the base SetUp, so it is already there when
    // start() runs.
    void SetUp() override {
        settings.set("debugAccounts", "tester");
        FirstWindowTest::SetUp();
    }
};

// bonusTime is set to the present minute, which would make another account wait the full hour. For
// this one the tap first writes -60, and since any minute M then gives M + 60 minutes passed, the
// wait is over at once.
TEST_F(DebugAccountTest, OpensTheWheelAtEveryTap) {
    state().identity.username = "tester";
    state().switches.allowStopOn = 2;
    state().balances.bonusTime = std::floor(clock.epochMs() / 60000.0);
    auto w = make();
    w->tap("bonus");
    EXPECT_EQ(state().balances.bonusTime, -60);
    EXPECT_EQ(calls, Calls{"addRoata"});
}

// The shown balance climbs towards credits by a step each frame: from 0.1 towards 1600 the first
// step adds 500 and gives 500.1. It must land exactly on the target, which is then written to the
// store, so the next count starts from there.
TEST_F(FirstWindowTest, TheCounterStepsEveryFrameAndStoresTheEnd) {
    auto& b = state().balances;
    b.creditsBefore = 0;
    b.credits = 0.1;  // the "not loaded" balance must not flip forever
    auto w = make();
    frames(1);
    EXPECT_EQ(b.creditsBefore, 0.1);
    EXPECT_EQ(store.flushed("tolvarinec2")["creditsBefore"].toNumber(), 0.1);

    b.credits = 1600;
    frames(1);
    EXPECT_EQ(b.creditsBefore, 500.1);
    EXPECT_EQ(w->label("bar2"), "L234: 500.1");
    // Limited to 1000 frames, so a counter that misses 1600 fails the next check instead of
    // looping forever.
    for (int i = 0; i < 1000 && b.creditsBefore != 1600; ++i) frames(1);
    EXPECT_EQ(b.creditsBefore, 1600);
    EXPECT_EQ(w->label("bar2"), "L234: 1.600");
    EXPECT_EQ(store.flushed("tolvarinec2")["creditsBefore"].toNumber(), 1600);

    w->removeFromParent();
    b.credits = 9000;
    frames(1);
    EXPECT_EQ(b.creditsBefore, 1600) << "the step detaches off the stage";
}

TEST_F(FirstWindowTest, TheBonusLabelIsFormattedOnlyWhenItsSecondOrTheBonusChanges) {
    state().switches.allowStopOn = 0;
    // Starts on a second's boundary: a clock ending in 250 ms moves on by 750, and one already on
    // a boundary by a full 1000. The 21 frames that follow then stay inside one second, and the 15
    // after them cross into the next.
    clock.advance(1000 - static_cast<std::int64_t>(clock.epochMs()) % 1000);  // a second begins
    auto w = make();
    frames(1);
    auto face = std::dynamic_pointer_cast<app::ui::Button>(w->element("bonus"))->labelField();
    const std::string countdown = face->text();
    // Writes a marker straight into the drawn text, behind the window's back. If the window wrote
    // its label again within the same second, the marker would be gone.
    face->setText("as last drawn");
    frames(20);  // the same second
    EXPECT_EQ(face->text(), "as last drawn") << "nothing changed, nothing is written";
    frames(15);  // the next second
    auto t = localMinuteSecond(clock.epochMs());
    EXPECT_EQ(face->text(), bonusCountdown(t.minute, t.second));
    EXPECT_NE(face->text(), countdown);
    // A change of the bonus must show at the next frame, without waiting for the second to turn.
    state().switches.allowStopOn = 3;
    frames(1);
    EXPECT_EQ(w->label("bonusGraph"), "BONUS");
}

TEST_F(FirstWindowTest, TheBannerLoadsItsPictureAndOpensItsLink) {
    auto w = make();
    w->showAds("", "x");
    EXPECT_FALSE(w->element("ads")->visible()) << "no image: nothing happens";
    w->showAds("sale.png", "shop.testccofferddidaa7");
    EXPECT_TRUE(w->element("ads")->visible());
    EXPECT_EQ(w->adsurl(), "https://shop.test/offer?id=7");
    // Searching back from position 0 tests only for a prefix, so whatever follows r= in the
    // address is left open.
    EXPECT_EQ(w->bannerPictureRequested().rfind("https://site.test/media/inapp/sale.png?r=", 0), 0u);
    w->tap("ads");
    EXPECT_EQ(device.openedLinks(), std::vector<std::string>{"https://shop.test/offer?id=7"});
    w->hideAds();
    EXPECT_FALSE(w->element("ads")->visible());
}

// The second margin, 24, widens the background on both sides, from x = -24 to a width of 1088 +
// 48. The third, 20, moves the top button up and the bottom one down. The tint switch is a
// percentage, so 40 gives 0.4.
TEST_F(FirstWindowTest, TheLayoutFollowsTheMarginsAndTheBackgroundSwitches) {
    state().switches.firstWinBackTint = 40;
    auto w = make();
    w->reArrangeItems({true, 24, 20});
    EXPECT_EQ(w->element("b1")->y(), 10 - 20);
    EXPECT_EQ(w->element("bar1_but")->y(), 560 + 20);
    EXPECT_EQ(w->element("back")->x(), -24);
    EXPECT_DOUBLE_EQ(w->element("back")->width(), 1088 + 48);
    EXPECT_DOUBLE_EQ(w->element("back")->tint().amount, 0.4);
    // Changed after the window was made, so the switch has to be read again at each layout.
    state().switches.firstWinBackVisible = 0;
    w->reArrangeItems({true, 0, 0});
    EXPECT_FALSE(w->element("back")->visible());
}

// These tests go through MainMenu, whose build makes the window and fills it from the texts, the
// state and the reply, where the tests above make the window themselves.
class MainMenuTest : public FirstWindowTest {
protected:
    std::unique_ptr<MainMenu> menu() { return std::make_unique<MainMenu>(kit(), screens()); }
};

TEST_F(MainMenuTest, BuildFillsTheLabelsFromTheTexts) {
    state().identity.username = "play1a2b3c4d";
    state().balances.credits = 1234567;
    state().switches.allowStopOn = 5;
    state().identity.limba = "ro";
    auto m = menu();
    m->build(Value::object({{"newmessages", "1"}, {"arataRFWB", "1"}, {"RFWBimage", "a.png"}, {"RFWBurl", "x.test"}}));
    ASSERT_TRUE(m->shown());
    auto& w = *m->firstwin.get();
    EXPECT_EQ(w.label("bar1"), "play1a2b3c4d");
    EXPECT_EQ(w.label("bar2"), "L234: 1.234.567");
    EXPECT_EQ(w.label("jucatori"), "L194");
    EXPECT_EQ(w.label("txt"), "L14");
    EXPECT_EQ(w.label("trophyTxt"), "L309");
    EXPECT_EQ(w.label("txtTurnee"), "L204");
    EXPECT_EQ(w.label("bonusGraph"), "BONUS");
    EXPECT_EQ(w.logoFace(), 1);
    EXPECT_TRUE(w.newMessagesSignShown());
    EXPECT_EQ(w.adsurl(), "https://x.test");
    EXPECT_TRUE(m->noticeHidden());
    EXPECT_EQ(scene().windowAnimator().dropInTarget(), m->firstwin.get()) << "it drops in";
    EXPECT_TRUE(scene().windows.table.shown(app::WindowRole::MainMenu));
}

// Every button shows its caption or its icon, the logo its language's face, and the scene's
// corner buttons their icons; the menu in both languages is written to screenshots/.
TEST_F(MainMenuTest, NoButtonIsBlankAndTheLogoFollowsTheLanguage) {
    // Keeps the logo's line from each pass, so the two languages can be compared after the loop,
    // when both menus are gone.
    std::string lines[2];
    for (int i = 0; i < 2; ++i) {
        const std::string limba = i == 0 ? "en" : "ro";
        state().identity.limba = limba;
        state().identity.username = "play1a2b3c4d";
        state().balances.credits = 10500;
        auto m = menu();
        m->build(Value::object());
        auto& w = *m->firstwin.get();
        scene().windowAnimator().animateWindow(nullptr);  // at its home at once, for the picture
        EXPECT_EQ(w.logoFace(), limba == "ro" ? 1 : 2);
        auto logo = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(w.element("logo"));
        ASSERT_TRUE(logo);
        auto line = std::dynamic_pointer_cast<platform::TextField>(logo->getChildByName("line"));
        ASSERT_TRUE(line);
        lines[i] = line->text();
        for (const char* name : {"b44", "b4", "bar1_but", "bTurnee", "btop", "bfriends", "bshop", "bar3_but", "b1",
                                 "bdemo", "trophyBut", "bonus", "bLike"}) {
            auto b = std::dynamic_pointer_cast<app::ui::Button>(w.element(name));
            ASSERT_TRUE(b) << name;
            // The two bar buttons may have no caption of their own, because their text stands in
            // the separate labels bar1 and bar2. Those labels count as the caption here.
            const bool captioned = !b->label().empty() || (std::string(name) == "bar1_but" && !w.label("bar1").empty()) ||
                                   (std::string(name) == "bar3_but" && !w.label("bar2").empty());
            EXPECT_TRUE(captioned || (b->iconShape() && !b->iconShape()->graphics().empty())) << name << " is blank";
        }
        for (const auto& corner : {scene().uexit, scene().but_sound}) {
            auto b = std::dynamic_pointer_cast<app::ui::Button>(corner);
            ASSERT_TRUE(b && b->iconShape()) << corner->name();
        }
        runtime.step();
        std::string error;
        EXPECT_TRUE(runtime.saveScreenshot(apptest::screenshotPath("menu-window-" + limba), &error)) << error;
        // Counts characters in the scene that have no glyph, so a text the font cannot draw fails
        // the test for that language.
        EXPECT_EQ(apptest::unknownGlyphs(scene()), 0) << limba;
        m->remove();
    }
    EXPECT_NE(lines[0], lines[1]) << "each language has its own logo";
}

// Compares the drawing commands. Getting the same list back after switching off and on again also
// shows that the icon is cleared before each drawing, as commands added to the old ones would make
// the lists differ.
TEST_F(MainMenuTest, TheSoundButtonShowsWhenSoundIsOff) {
    auto sound = std::dynamic_pointer_cast<app::ui::IconButton>(scene().but_sound);
    ASSERT_TRUE(sound);
    auto drawn = [&] { return sound->iconShape()->graphics().commands(); };
    const auto on = drawn();
    scene().flags.sndAllow = false;
    scene().showSoundSwitch();
    EXPECT_NE(drawn(), on);
    scene().flags.sndAllow = true;
    scene().showSoundSwitch();
    EXPECT_EQ(drawn(), on);
}

// lastGameEndTime is in whole seconds. At 599 seconds the notice offers a return to the table. At
// 601 that offer has lapsed, and with 30 games played and 5001 in creditsazi the same notice asks
// for a rating.
TEST_F(MainMenuTest, TheNoticeAsksToReturnToARecentTableOrToRate) {
    state().flags.lastGameEnded = false;
    state().table.lastGameEndTime = std::floor(clock.epochMs() / 1000.0) - 599;
    auto m = menu();
    m->build(Value::object());
    EXPECT_TRUE(m->firstwin->noticeShown());
    EXPECT_EQ(m->firstwin->noticeWindow()->b1->label(), "L124");

    state().table.lastGameEndTime = std::floor(clock.epochMs() / 1000.0) - 601;
    state().balances.jocuriJucate = 30;
    state().balances.creditsazi = 5001;
    m->build(Value::object());
    EXPECT_TRUE(m->firstwin->noticeShown());
    EXPECT_EQ(m->firstwin->noticeWindow()->txt->text(), "L120");
}

TEST_F(MainMenuTest, RefreshRewritesPlayersAndBanner) {
    auto m = menu();
    m->build(Value::object({{"arataRFWB", "1"}, {"RFWBimage", "a.png"}, {"RFWBurl", "x.test"}}));
    // The text is changed after build, so the label can show the new count only if refresh reads
    // the list again. The reply's "0" must also clear the banner's link, not just hide its
    // picture.
    scene().lists.langs[194] = "Players: 12";
    m->refresh(Value::object({{"arataRFWB", "0"}, {"newmessages", "1"}}));
    EXPECT_EQ(m->firstwin->label("jucatori"), "Players: 12");
    EXPECT_TRUE(m->firstwin->newMessagesSignShown());
    EXPECT_FALSE(m->firstwin->element("ads")->visible());
    EXPECT_EQ(m->firstwin->adsurl(), "");
}

// The same call is made twice. The first finds the notice open and only hides it, without a
// restart; the second finds none and starts the application's set-up again.
TEST_F(MainMenuTest, TheBackButtonHidesOnlyTheNoticeThenRestarts) {
    auto m = menu();
    m->build(Value::object());
    m->firstwin->showNotice(app::MenuNoticeUse::RatePrompt);
    scene().invoke("uExitFrame", {});
    EXPECT_FALSE(m->firstwin->noticeShown());
    EXPECT_EQ(startup.mobilInits, 0);
    scene().invoke("uExitFrame", {});
    EXPECT_EQ(startup.mobilInits, 1);
}

}  // namespace
}  // namespace lobby
