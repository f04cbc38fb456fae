/*
 * Covers the window for server messages and its second role as the menu notice. addInformationWin
 * closes the window shown before, then either drops a message whose id is remembered or fills the
 * slot with a new window from the factory. The menu notice reuses one window instead:
 * initMenuNotice binds it to a host, and the use it was last shown for decides what its buttons
 * do.
 */
#include "app/notices/RateWindow.h"

#include <gtest/gtest.h>

#include "app/notices/MenuNotice.h"
#include "platform/display/Stage.h"

namespace {

using app::informationMessage;
using platform::Value;

// The fields are Values because ids, links and flags may arrive as numbers, as text or not at all;
// the tests mix these forms on purpose.
informationMessage message(Value id, Value link1, Value link2, Value text1, Value text2, Value close = 0,
                           Value code = 0) {
    informationMessage m;
    m.text = "Server news";
    m.id = std::move(id);
    m.link1 = std::move(link1);
    m.link2 = std::move(link2);
    m.closePossible = std::move(close);
    m.text1 = std::move(text1);
    m.text2 = std::move(text2);
    m.code = std::move(code);
    return m;
}

struct InfoWindows : ::testing::Test {
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(1088, 640);
    std::shared_ptr<platform::Sprite> scene = std::make_shared<platform::Sprite>();
    platform::DisplayObjectPtr informationWin;
    Value informationID = Value::array();
    std::vector<std::string> opened;
    std::vector<std::pair<int, int>> joined;
    int restarts = 0;

    void SetUp() override { stage->addChild(scene); }
    // Returns null when the message is not shown. The factory's callbacks write into this fixture,
    // and the second one stores the id in the same list that is checked for the next message.
    app::RateWindowPtr add(const informationMessage& m) {
        return app::addInformationWin(informationWin, *scene, informationID, m, [this] {
            return app::RateWindow::create({[this](const std::string& u) { opened.push_back(u); },
                                            [this](const Value& id) { app::rememberId(informationID, id); },
                                            [this](int room, int table) { joined.emplace_back(room, table); },
                                            [this] { ++restarts; }});
        }, {});
    }
};

TEST_F(InfoWindows, RememberedIdIsNeverShownAgainAndTheShownWindowStillCloses) {
    // A link1 of 1 makes b1 the button that remembers the id and closes the window.
    auto first = add(message(Value("41"), 1, 0, "Never again", "Close"));
    ASSERT_TRUE(first);
    first->b1->press();
    EXPECT_FALSE(first->parent());
    EXPECT_EQ(informationID.size(), 1u);

    auto other = add(message(Value("42"), 0, 0, "OK", 0));
    ASSERT_TRUE(other);
    // Ids must match across types, or the server could bring back a dismissed message by sending
    // 41 instead of "41".
    EXPECT_FALSE(add(message(Value(41), 0, 0, "OK", 0)));  // the same id as a number
    EXPECT_FALSE(other->parent());  // closed all the same
    // The slot is emptied as well, so no pointer to the closed window stays behind.
    EXPECT_FALSE(informationWin);
}

// If a missing id were stored, one press would suppress every later message that has no id.
TEST_F(InfoWindows, MessageWithoutIdIsNeverRemembered) {
    auto w = add(message(Value(), 1, 0, "Got it", 0));
    w->b1->press();
    EXPECT_EQ(informationID.size(), 0u);
    EXPECT_TRUE(add(message(Value(), 0, 0, "OK", 0)));
}

TEST_F(InfoWindows, NoButtonsAndNoCloseStaysUntilReplaced) {
    // A button text of 0 or "0" hides its button, and a close flag of 0 hides the close button, so
    // the player cannot dismiss this window.
    auto w = add(message(Value("7"), 0, 0, 0, "0", 0));
    EXPECT_FALSE(w->b1->visible());
    EXPECT_FALSE(w->b2->visible());
    EXPECT_FALSE(w->xbut->visible());
    EXPECT_TRUE(w->parent());
    auto closable = add(message(Value("8"), 0, 0, 0, 0, "1"));
    EXPECT_TRUE(closable->xbut->visible());
    platform::Event click(platform::events::kClick, true);
    closable->xbut->dispatchEvent(click);
    EXPECT_FALSE(closable->parent());
}

TEST_F(InfoWindows, JoinRestartAndLinks) {
    auto w = add(message(Value("9"), 2, "example.org/b", "Play", "Read", 0, Value("0300012")));
    w->b2->press();
    w->b2->press();  // a second press opens it again; the window stays
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/b", "https://example.org/b"}));
    EXPECT_TRUE(w->parent());
    w->b1->press();
    EXPECT_EQ(joined, (std::vector<std::pair<int, int>>{{3, 12}}));
    // Joining also remembers the id, which was sent as "9" and is looked up as 9.
    EXPECT_TRUE(app::isRemembered(informationID, Value(9)));
    EXPECT_FALSE(w->parent());

    auto fixed = add(app::cannotAccessServersMessage());
    EXPECT_FALSE(fixed->b1->visible());
    EXPECT_EQ(fixed->b2->label(), "OK");
    fixed->b2->press();
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(fixed->parent());

    auto links = add(message(Value("10"), "example.org/one", "example.org/two", "One", "Two"));
    links->b1->press();
    links->b2->press();
    EXPECT_EQ(opened.back(), "https://example.org/two");
    // Counted from the end, because the list already holds the two presses on the earlier window.
    EXPECT_EQ(opened[opened.size() - 2], "https://example.org/one");
}

TEST(MenuNotice, RatePromptPostponedTwiceThenRatedForGood) {
    double jocuriRateNr = 20;
    std::vector<std::string> opened;
    int ended = 0, returned = 0;
    // The notice is given the shared pointer, while the test fills in the callbacks through the
    // reference before initMenuNotice is called.
    auto hostPtr = std::make_shared<app::MenuNoticeHost>();
    app::MenuNoticeHost& host = *hostPtr;
    host.lang = [](int i) { return i == 19 ? "Later" : i == 124 ? "Back to table" : i == 125 ? "Stay" : "text"; };
    host.storeLinks = [] {
        return app::StoreLinkParts{"com.example.poker", "market://details?id=", "&reviewId=0", "1", "itms-apps://x/app/id"};
    };
    host.android = true;
    host.lastGameEndedFunc = [&] { ++ended; };
    host.returnToLastTable = [&] { ++returned; };
    // The threshold lives in the test, as the host only receives the amount to add. Two
    // postponements take it from 20 to 120.
    host.addToRateThreshold = [&](double step) { jocuriRateNr += step; };
    host.openLink = [&](const std::string& u) { opened.push_back(u); };

    auto notice = app::RateWindow::create({});
    app::initMenuNotice(*notice, hostPtr);
    for (int i = 0; i < 2; ++i) {
        app::showMenuNotice(*notice, app::MenuNoticeUse::RatePrompt);
        notice->b2->press();
    }
    EXPECT_EQ(jocuriRateNr, 120);  // asks again 100 hands after the first threshold
    // The prompt is due once the first argument reaches the threshold: 119 is too low and 120 is
    // enough. The last argument must also be high enough, as 6000 passes and 5000 does not.
    EXPECT_FALSE(app::ratePromptDue(119, jocuriRateNr, false, 6000));
    EXPECT_TRUE(app::ratePromptDue(120, jocuriRateNr, false, 6000));
    EXPECT_FALSE(app::ratePromptDue(120, jocuriRateNr, false, 5000));

    app::showMenuNotice(*notice, app::MenuNoticeUse::RatePrompt);
    // Rating raises the threshold far beyond any count in use, so even 100000 hands do not bring
    // the prompt back. It does not mark a hand as ended, which is why the final count is 4 and not
    // 5.
    notice->b1->press();
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.example.poker&reviewId=0"});
    EXPECT_FALSE(app::ratePromptDue(100000, jocuriRateNr, false, 1e9));
    EXPECT_FALSE(notice->visible());

    // Stay on the return prompt marks the hand as ended and leaves the threshold alone.
    double before = jocuriRateNr;
    app::showMenuNotice(*notice, app::MenuNoticeUse::ReturnToTable);
    notice->b2->press();
    EXPECT_EQ(jocuriRateNr, before);
    app::showMenuNotice(*notice, app::MenuNoticeUse::ReturnToTable);
    notice->b1->press();
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(ended, 4);  // both postponements, the stay and the return
}

TEST(MenuNotice, BonusOfferAndNoAdvertByName) {
    int rewards = 0;
    auto host = std::make_shared<app::MenuNoticeHost>();
    host->lang = [](int i) { return i == 19 ? std::string("Later") : std::string("text"); };
    host->startReward = [&] { ++rewards; };
    auto notice = app::RateWindow::create({});
    app::initMenuNotice(*notice, host);
    // The notice is reached by method name here, so these names are part of its contract and
    // renaming them breaks callers.
    notice->invoke("initBonusInfo", {});
    EXPECT_TRUE(notice->visible());
    notice->b1->press();
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(notice->visible());
    // Shows the same window again with OK as its only button. Pressing it must hide the notice
    // without granting a second reward.
    notice->invoke("cancelReward", {});
    EXPECT_FALSE(notice->b1->visible());
    EXPECT_EQ(notice->b2->label(), "OK");
    notice->b2->press();
    EXPECT_FALSE(notice->visible());
    EXPECT_EQ(rewards, 1);
}

}  // namespace
