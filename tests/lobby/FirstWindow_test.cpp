// The main menu window: its buttons, the bonus button, the counter on the frame step, the
// banner, the new-messages sign, and the build and refresh after a start-up reply.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "lobby/main_menu/FirstWindow.h"
#include "lobby/main_menu/MainMenu.h"
#include "lobby/main_menu/MainMenuRules.h"
#include "platform/display/Event.h"
#include "platform/display/Stage.h"

namespace lobby {
namespace {

using platform::Value;

class FirstWindowTest : public ::testing::Test {
protected:
    FirstWindowTest() {
        for (int i = 0; i < app::kLangCount; ++i) state.lists.langs[static_cast<std::size_t>(i)] = "L" + std::to_string(i);
        settings.bannerCodes = {"aa", "bb", "cc", "dd"};
        settings.socialAppScheme = "social://";
        settings.socialPageId = "42";
        settings.siteHost = "site.test";
        auto note = [this](const char* what) { return [this, what] { calls.emplace_back(what); }; };
        actions.showLoading = note("showLoading");
        actions.showExitButton = note("showExitButton");
        actions.roomsInit = note("roomsInit");
        actions.loadProfilPage = note("loadProfilPage");
        actions.tournamentsList = note("tournamentsList");
        actions.gogoTop = note("gogoTop");
        actions.getMessages = note("getMessages");
        actions.ffriends = note("ffriends");
        actions.shopf = note("shopf");
        actions.addLangWin = note("addLangWin");
        actions.addDemo = note("addDemo");
        actions.addTrophyRoom = note("addTrophyRoom");
        actions.addRoata = note("addRoata");
        actions.startReward = note("startReward");
        actions.noticeButton = [this](const std::string& use, int button) {
            calls.push_back(use + " " + std::to_string(button));
        };
        actions.openLink = [this](const std::string& url) {
            calls.push_back("open " + url);
            return true;
        };
        actions.nextFrame = [this](std::function<void()> f) { nextFrame.push_back(std::move(f)); };
        shO = store.open("tolvarinec2");
    }

    std::shared_ptr<FirstWindow> make() {
        auto w = FirstWindow::create(state, clock, settings, actions, shO);
        stage->addChild(w);
        return w;
    }
    void frame() {
        auto pending = std::move(nextFrame);
        nextFrame.clear();
        for (auto& f : pending) f();
        platform::Event e(platform::events::kEnterFrame, false);
        platform::DisplayObject::broadcast(e);
    }

    platform::ManualClock clock{0, 1.7e12};
    app::SceneState state;
    MainMenuSettings settings;
    MainMenuActions actions;
    platform::FakeLocalStore store;
    std::shared_ptr<platform::StoredObject> shO;
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(1088, 640);
    std::vector<std::string> calls;
    std::vector<std::function<void()>> nextFrame;
};

TEST_F(FirstWindowTest, EveryButtonCallsItsScreen) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"bTurnee", {"tournamentsList", "showLoading", "showExitButton"}},
        {"btop", {"gogoTop"}},
        {"bfriends", {"ffriends"}},
        {"bshop", {"shopf"}},
        {"bar3_but", {"shopf"}},
        {"b1", {"addLangWin"}},
        {"bdemo", {"addDemo"}},
        {"trophyBut", {"addTrophyRoom"}},
        {"bLike", {"open social://page/?id=42"}},
    };
    for (const auto& [button, expected] : cases) {
        calls.clear();
        auto w = make();
        w->tap(button);
        EXPECT_EQ(calls, expected) << button;
        EXPECT_EQ(w->onStage(), std::string(button) != "bTurnee") << button;
        w->removeFromParent();
    }
}

TEST_F(FirstWindowTest, PlayAndProfileActOnTheNextFrameAndRemoveTheMenu) {
    for (auto [button, screen] : {std::pair{"b44", "roomsInit"}, {"b4", "loadProfilPage"}, {"bar1_but", "loadProfilPage"}}) {
        calls.clear();
        auto w = make();
        w->tap(button);
        EXPECT_TRUE(calls.empty()) << button;
        EXPECT_TRUE(w->onStage());
        frame();
        EXPECT_EQ(calls.back(), screen);
        EXPECT_FALSE(w->onStage());
    }
}

TEST_F(FirstWindowTest, TheFriendsButtonOpensTheInboxWhileTheSignShows) {
    auto w = make();
    w->addNewMessagesSign();
    w->addNewMessagesSign();
    int signs = 0;
    for (const auto& c : w->children()) signs += c->name() == "newMessagesSign";
    EXPECT_EQ(signs, 1) << "a new sign replaces the old one";
    EXPECT_EQ(w->children().back()->name(), "noticeWin") << "the notice stays above the sign";
    w->tap("bfriends");
    EXPECT_EQ(calls, std::vector<std::string>{"getMessages"});
}

TEST_F(FirstWindowTest, TheBonusButtonWithoutABonusShowsMinutesForOneFrame) {
    state.switches.allowStopOn = 0;
    auto w = make();
    w->tap("bonus");
    auto t = localMinuteSecond(clock.epochMs());
    EXPECT_EQ(w->label("bonusGraph"), bonusMinutes(t.minute));
    frame();
    EXPECT_EQ(w->label("bonusGraph"), bonusCountdown(t.minute, t.second));
    EXPECT_TRUE(calls.empty());
}

TEST_F(FirstWindowTest, TheWheelWaitsSixtyMinutesFromTheMenusCreation) {
    state.switches.allowStopOn = 4;
    state.balances.bonusTime = std::floor(clock.epochMs() / 60000.0) - 30;  // spun 30 minutes ago
    auto w = make();
    clock.advance(3 * 3600 * 1000);  // the menu stays open: its own creation minute counts
    w->tap("bonus");
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(w->notice().visible);
    EXPECT_EQ(w->notice().use, "bonus");
    EXPECT_EQ(w->notice().text, "L253");

    state.balances.bonusTime -= 30;
    auto w2 = make();
    w2->tap("bonus");
    EXPECT_EQ(calls, std::vector<std::string>{"addRoata"});
    frame();
    EXPECT_EQ(w2->label("bonusGraph"), "BONUS");
}

TEST_F(FirstWindowTest, TheNoticeButtonsActByItsUse) {
    struct Case {
        const char* use;
        int button;
        std::vector<std::string> calls;
    } cases[] = {
        {"bonus", 1, {"startReward"}}, {"bonus", 2, {}}, {"rate", 1, {"rate 1"}}, {"return", 2, {"return 2"}},
    };
    for (const auto& c : cases) {
        calls.clear();
        auto w = make();
        w->showNotice(c.use, "text", "one", "two");
        auto panel = std::dynamic_pointer_cast<platform::Sprite>(w->element("noticeWin"));
        ASSERT_TRUE(panel && panel->visible());
        auto button = panel->child<platform::Sprite>("b" + std::to_string(c.button));
        ASSERT_TRUE(button);
        platform::Event click(platform::events::kClick, true);
        button->dispatchEvent(click);
        EXPECT_EQ(calls, c.calls) << c.use << " " << c.button;
        EXPECT_FALSE(w->notice().visible);
        EXPECT_FALSE(panel->visible());
        w->removeFromParent();
    }
}

TEST_F(FirstWindowTest, DebugAccountsOpenTheWheelAtEveryTap) {
    settings.debugAccounts = {"tester"};
    state.identity.username = "tester";
    state.switches.allowStopOn = 2;
    state.balances.bonusTime = std::floor(clock.epochMs() / 60000.0);
    auto w = make();
    w->tap("bonus");
    EXPECT_EQ(state.balances.bonusTime, -60);
    EXPECT_EQ(calls, std::vector<std::string>{"addRoata"});
}

TEST_F(FirstWindowTest, TheCounterStepsEveryFrameAndStoresTheEnd) {
    state.balances.creditsBefore = 0;
    state.balances.credits = 0.1;  // the "not loaded" balance must not flip forever
    auto w = make();
    frame();
    EXPECT_EQ(state.balances.creditsBefore, 0.1);
    EXPECT_EQ(store.flushed("tolvarinec2")["creditsBefore"].toNumber(), 0.1);

    state.balances.credits = 1600;
    frame();
    EXPECT_EQ(state.balances.creditsBefore, 500.1);
    EXPECT_EQ(w->label("bar2"), "L234: 500.1");
    for (int i = 0; i < 1000 && state.balances.creditsBefore != 1600; ++i) frame();
    EXPECT_EQ(state.balances.creditsBefore, 1600);
    EXPECT_EQ(w->label("bar2"), "L234: 1.600");
    EXPECT_EQ(store.flushed("tolvarinec2")["creditsBefore"].toNumber(), 1600);

    w->removeFromParent();
    state.balances.credits = 9000;
    frame();
    EXPECT_EQ(state.balances.creditsBefore, 1600) << "the step detaches off the stage";
}

TEST_F(FirstWindowTest, TheBannerLoadsItsPictureAndOpensItsLink) {
    auto w = make();
    w->showAds("", "x");
    EXPECT_FALSE(w->element("ads")->visible()) << "no image: nothing happens";
    w->showAds("sale.png", "shop.testccofferddidaa7");
    EXPECT_TRUE(w->element("ads")->visible());
    EXPECT_EQ(w->adsurl(), "https://shop.test/offer?id=7");
    EXPECT_EQ(w->bannerPictureRequested().rfind("https://site.test/media/inapp/sale.png?r=", 0), 0u);
    w->tap("ads");
    EXPECT_EQ(calls, std::vector<std::string>{"open https://shop.test/offer?id=7"});
    w->hideAds();
    EXPECT_FALSE(w->element("ads")->visible());
}

TEST_F(FirstWindowTest, TheLayoutFollowsTheMarginsAndTheBackgroundSwitches) {
    state.switches.firstWinBackTint = 40;
    auto w = make();
    w->reArrangeItems(24, 20);
    EXPECT_EQ(w->element("b1")->y(), 10 - 20);
    EXPECT_EQ(w->element("bar1_but")->y(), 560 + 20);
    EXPECT_EQ(w->element("back")->x(), -24);
    EXPECT_DOUBLE_EQ(w->element("back")->width(), 1088 + 48);
    EXPECT_DOUBLE_EQ(w->element("back")->tint().amount, 0.4);
    state.switches.firstWinBackVisible = 0;
    w->reArrangeItems(0, 0);
    EXPECT_FALSE(w->element("back")->visible());
}

class MainMenuTest : public FirstWindowTest {
protected:
    MainMenu menu() {
        MainMenu::Hooks hooks;
        hooks.parent = [this] { return std::static_pointer_cast<platform::DisplayObjectContainer>(stage); };
        hooks.animateWindow = [this](const platform::DisplayObjectPtr&) { calls.push_back("animateWindow"); };
        return MainMenu(state, clock, settings, actions, shO, hooks);
    }
};

TEST_F(MainMenuTest, BuildFillsTheLabelsFromTheTexts) {
    state.identity.username = "play1a2b3c4d";
    state.balances.credits = 1234567;
    state.switches.allowStopOn = 5;
    state.identity.limba = "ro";
    auto m = menu();
    m.build(Value::object({{"newmessages", "1"}, {"arataRFWB", "1"}, {"RFWBimage", "a.png"}, {"RFWBurl", "x.test"}}));
    ASSERT_TRUE(m.shown());
    auto& w = *m.firstwin();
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
    EXPECT_TRUE(m.noticeHidden());
    EXPECT_EQ(calls, std::vector<std::string>{"animateWindow"});
}

TEST_F(MainMenuTest, TheNoticeAsksToReturnToARecentTableOrToRate) {
    state.flags.lastGameEnded = false;
    state.table.lastGameEndTime = std::floor(clock.epochMs() / 1000.0) - 599;
    auto m = menu();
    m.build(Value::object());
    EXPECT_EQ(m.firstwin()->notice().use, "return");
    EXPECT_EQ(m.firstwin()->notice().label1, "L124");

    state.table.lastGameEndTime = std::floor(clock.epochMs() / 1000.0) - 601;
    state.balances.jocuriJucate = 30;
    state.balances.creditsazi = 5001;
    m.build(Value::object());
    EXPECT_EQ(m.firstwin()->notice().use, "rate");
    EXPECT_TRUE(m.firstwin()->notice().visible);
    EXPECT_EQ(m.firstwin()->notice().text, "L120");
}

TEST_F(MainMenuTest, RefreshRewritesPlayersAndBanner) {
    auto m = menu();
    m.build(Value::object({{"arataRFWB", "1"}, {"RFWBimage", "a.png"}, {"RFWBurl", "x.test"}}));
    state.lists.langs[194] = "Players: 12";
    m.refresh(Value::object({{"arataRFWB", "0"}, {"newmessages", "1"}}));
    EXPECT_EQ(m.firstwin()->label("jucatori"), "Players: 12");
    EXPECT_TRUE(m.firstwin()->newMessagesSignShown());
    EXPECT_FALSE(m.firstwin()->element("ads")->visible());
    EXPECT_EQ(m.firstwin()->adsurl(), "");
}

}  // namespace
}  // namespace lobby
