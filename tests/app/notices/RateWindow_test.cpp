// The information messages and the main menu's notice: remembered ids, hidden buttons, the
// join, restart and link actions, and the four uses of the menu's notice.
#include "app/notices/RateWindow.h"

#include <gtest/gtest.h>

#include "app/AdvertObject.h"
#include "app/notices/MenuNotice.h"
#include "app/support/AppFixture.h"

namespace {

using app::informationMessage;
using platform::Value;

// Ids, links, button texts and the close flag are loose values because the windows must accept
// numbers and strings alike; the tests mix both. Without the last two arguments the message has no
// close button and no table code.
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

struct InfoWindows : apptest::AppFixture {
    void SetUp() override {
        start();
        dropLoadingOverlay();
    }
    app::RateWindowPtr add(const informationMessage& m) { return app::RateWindow::addInformationWin(kit(), m); }
    const Value& informationID() { return scene().lists.informationID; }
};

TEST_F(InfoWindows, RememberedIdIsNeverShownAgainAndTheShownWindowStillCloses) {
    // A link1 of 1 makes the first button remember the id and close the window.
    auto first = add(message(Value("41"), 1, 0, "Never again", "Close"));
    ASSERT_TRUE(first);
    EXPECT_EQ(scene().getChildIndex(scene().uexit), scene().numChildren() - 1) << "the back button stays on top";
    first->b1->press();
    EXPECT_FALSE(first->parent());
    EXPECT_EQ(informationID().size(), 1u);
    // Comparing with the flushed store shows that the id was really saved and not merely added to
    // the list in memory.
    EXPECT_EQ(store.flushed("tolvarinec2")["informationID"], informationID()) << "kept for good";

    auto other = add(message(Value("42"), 0, 0, "OK", 0));
    ASSERT_TRUE(other);
    // Adding a remembered message returns null, yet the window already on screen is closed and its
    // slot emptied. Callers must not expect the old message to survive a refused one.
    EXPECT_FALSE(add(message(Value(41), 0, 0, "OK", 0)));  // the same id as a number
    EXPECT_FALSE(other->parent());  // closed all the same
    EXPECT_FALSE(scene().windows.informationWin);
}

TEST_F(InfoWindows, MessageWithoutIdIsNeverRemembered) {
    auto w = add(message(Value(), 1, 0, "Got it", 0));
    // An undefined id must stay out of the list. If it were stored, a later message without an id
    // could pass for one already seen; the second add shows that it does not.
    w->b1->press();
    EXPECT_EQ(informationID().size(), 0u);
    EXPECT_TRUE(add(message(Value(), 0, 0, "OK", 0)));
}

TEST_F(InfoWindows, NoButtonsAndNoCloseStaysUntilReplaced) {
    // A button text of 0 hides its button, whether it comes as the number 0 or as the string "0".
    auto w = add(message(Value("7"), 0, 0, 0, "0", 0));
    EXPECT_FALSE(w->b1->visible());
    EXPECT_FALSE(w->b2->visible());
    EXPECT_FALSE(w->xbut->visible());
    EXPECT_TRUE(w->parent());
    // The string "1" allows closing just as the number 1 does. This add also replaces the first
    // window, which offered no way to close it.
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
    EXPECT_EQ(device.openedLinks(), (std::vector<std::string>{"https://example.org/b", "https://example.org/b"}));
    EXPECT_TRUE(w->parent());
    w->b1->press();
    ASSERT_EQ(table.joins.size(), 1u);
    EXPECT_EQ(table.joins[0].table, 12);
    EXPECT_TRUE(table.joins[0].direct);
    EXPECT_EQ(scene().table.cnr, 3);
    EXPECT_EQ(scene().navigation.NEXT_STEP, "lamasa");
    EXPECT_TRUE(scene().windows.loading) << "the overlay waits for the table";
    // The id was given as the string "9" and is found as the number 9, so joining remembers a
    // message too, and the comparison ignores the type.
    EXPECT_TRUE(app::isRemembered(informationID(), Value(9)));
    EXPECT_FALSE(w->parent());

    // This ready-made message has a single OK on the second button, which runs mobilInit again and
    // closes the window.
    auto fixed = add(app::cannotAccessServersMessage());
    EXPECT_FALSE(fixed->b1->visible());
    EXPECT_EQ(fixed->b2->label(), "OK");
    fixed->b2->press();
    EXPECT_EQ(startup.mobilInits, 1);
    EXPECT_FALSE(fixed->parent());

    auto links = add(message(Value("10"), "example.org/one", "example.org/two", "One", "Two"));
    links->b1->press();
    links->b2->press();
    // The list still holds the two links opened earlier in this test, so only its last two entries
    // are compared.
    const auto& opened = device.openedLinks();
    EXPECT_EQ(opened.back(), "https://example.org/two");
    EXPECT_EQ(opened[opened.size() - 2], "https://example.org/one");
}

// Counts the reward requests instead of showing an advert.
struct RecordingAdvert : app::AdvertObject {
    void startReward() override { ++rewards; }
    int rewards = 0;
};

struct MenuNotice : apptest::AppFixture {
    void SetUp() override {
        // Both values are set before start, because that call builds the root from the settings
        // and the device. The app id replaces the fixture's default and appears in the rating
        // link.
        settings.set("PLAY_APP_ID", "com.example.poker");
        device.setDeviceMaker("Android");
        start();
        auto& langs = scene().lists.langs;
        langs[19] = "Later";
        langs[124] = "Back to table";
        langs[125] = "Stay";
        // One notice serves the whole test. Each showMenuNotice call gives it a new use, so the
        // buttons must act for the latest use and not for an earlier one.
        notice = app::makeMenuNotice(kit());
    }
    app::RateWindowPtr notice;
};

TEST_F(MenuNotice, RatePromptPostponedTwiceThenRatedForGood) {
    // This is a reference to the live balance, so the checks below see each change the notice
    // makes.
    auto& jocuriRateNr = scene().balances.jocuriRateNr;
    for (int i = 0; i < 2; ++i) {
        app::showMenuNotice(*notice, app::MenuNoticeUse::RatePrompt);
        notice->b2->press();
    }
    EXPECT_EQ(jocuriRateNr, 120);  // asks again 100 hands after the first threshold
    EXPECT_EQ(store.flushed("tolvarinec2")["jocuriRateNr"].toNumber(), 120);
    // The threshold itself counts: 119 hands are too few for 120, and 120 are enough. The last
    // argument must also be high enough, as 6000 passes and 5000 does not.
    EXPECT_FALSE(app::ratePromptDue(119, jocuriRateNr, false, 6000));
    EXPECT_TRUE(app::ratePromptDue(120, jocuriRateNr, false, 6000));
    EXPECT_FALSE(app::ratePromptDue(120, jocuriRateNr, false, 5000));

    app::showMenuNotice(*notice, app::MenuNoticeUse::RatePrompt);
    notice->b1->press();
    EXPECT_EQ(device.openedLinks(), std::vector<std::string>{"market://details?id=com.example.poker&reviewId=0"});
    // Rating moves the threshold so far up that even 100000 hands with a huge balance no longer
    // bring the prompt.
    EXPECT_FALSE(app::ratePromptDue(100000, jocuriRateNr, false, 1e9));
    EXPECT_FALSE(notice->visible());

    // Stay on the return prompt marks the hand as ended and leaves the threshold alone.
    double before = jocuriRateNr;
    // The use decides what the second button does: here it must not postpone the rating, so the
    // threshold has to equal the copy taken just before.
    app::showMenuNotice(*notice, app::MenuNoticeUse::ReturnToTable);
    notice->b2->press();
    EXPECT_EQ(jocuriRateNr, before);
    app::showMenuNotice(*notice, app::MenuNoticeUse::ReturnToTable);
    notice->b1->press();
    EXPECT_EQ(table.returns, 1);
    EXPECT_EQ(table.gamesEnded, 4);  // both postponements, the stay and the return
}

TEST_F(MenuNotice, BonusOfferAndNoAdvertByName) {
    auto advert = std::make_shared<RecordingAdvert>();
    root->setAdvertObject(advert);
    // Both uses in this test are started by method name through invoke, so the names must stay as
    // they are for such callers.
    notice->invoke("initBonusInfo", {});
    EXPECT_TRUE(notice->visible());
    notice->b1->press();
    EXPECT_EQ(advert->rewards, 1);
    EXPECT_FALSE(notice->visible());
    // The same notice turns into a plain message with one OK. Closing it must not start another
    // reward, so the counter stays at 1.
    notice->invoke("cancelReward", {});
    EXPECT_FALSE(notice->b1->visible());
    EXPECT_EQ(notice->b2->label(), "OK");
    notice->b2->press();
    EXPECT_FALSE(notice->visible());
    EXPECT_EQ(advert->rewards, 1);
}

}  // namespace
