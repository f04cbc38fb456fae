// The start-up reply: texts, errors, the balances rule on replays, the daily bonus, the game
// host, the switches and the final prompt.
#include <gtest/gtest.h>

#include "services/startup/GameHost.h"
#include "services/support/StartupFakes.h"

namespace services::testing {
namespace {

using platform::Value;

// goodReply writes text n as "tn", so an expected "t149" names the slot it must land in. The table
// has 410 slots, 0 to 409: text 500 lies past its end, and a claimed length of 100000 must still
// fill slot 409 without growing the table. Text 195 is required only when the reply's length
// covers it, so a reply of 150 texts leaves that slot empty and the menu is still built.
TEST_F(StartupTest, TextsAreClampedToTheTableAndAShortTableNeedsNoText195) {
    auto reply = goodReply(150);
    reply.emplace_back("langInfo500", "beyond");
    launchAndAnswer(reply);
    EXPECT_EQ(state->lists.langs.size(), 410u);
    EXPECT_EQ(state->lists.langs[149], "t149");
    EXPECT_EQ(state->lists.langs[195], "") << "slot 195 keeps its empty text";
    EXPECT_EQ(menu.builds, 1);

    // The build count is 1 again below, not 2, because newRun starts the counters afresh.
    // Expectations after a newRun therefore describe that run alone.
    newRun();
    launchAndAnswer(with(goodReply(410), "langLength", "100000"));
    EXPECT_EQ(state->lists.langs[409], "t409");
    EXPECT_EQ(menu.builds, 1);
}

// The length of 400 covers slots 74 and 309, but the second reply brings neither. Slot 309 already
// holds "t309" from the first reply, so the test tells a cleared slot from one that was merely
// skipped. Text 74 is the first line of the log-in window after a rejected password, so its
// absence has to reach that window as an empty line.
TEST_F(StartupTest, ATextTheLengthCoversAndTheReplyLacksIsMissingNotTheOldOne) {
    launchAndAnswer(goodReply(400));
    ASSERT_EQ(state->lists.langs[309], "t309");
    flow->mobilInit();
    scene.frame();
    answer(with(without(without(goodReply(400), "langInfo74"), "langInfo309"), "parolaGresita", "1"));
    EXPECT_EQ(state->lists.langs[309], "") << "the trophy caption is left out";
    EXPECT_EQ(state->lists.langs[310], "t310");
    ASSERT_EQ(windows.loginLines.size(), 1u);
    EXPECT_EQ(windows.loginLines[0], "") << "the log-in window shows no first line";
}

// A reply of 300 texts covers slot 195, so here its absence is fatal, unlike in the reply of 150
// texts. The store is checked before newRun and the replay after it, because the next run may only
// find what this one left behind.
TEST_F(StartupTest, Text195MissingStopsWithError444AndTheReplyIsNotKeptAsGood) {
    launchAndAnswer(without(with(goodReply(300), "parola", "9z8y7x6w"), "langInfo195"));
    EXPECT_EQ(scene.status, kError444Text);
    EXPECT_FALSE(state->flags.GOTDATA);
    EXPECT_EQ(menu.builds, 0);
    EXPECT_FALSE(store.flushed("tolvarinec2").has("lastReplyFromHandler2"));
    newRun();
    EXPECT_FALSE(state->flags.GOTDATA);
    // The same two calls replay a stored reply in the balances test below. No menu build after
    // them means that the run found nothing to replay.
    fire();
    fire();
    EXPECT_EQ(menu.builds, 0) << "no replay of a reply that cannot build a menu";
    // With nothing to replay, the run has to ask the server: one request is open after the frame.
    scene.frame();
    EXPECT_EQ(http.open().size(), 1u);
}

TEST_F(StartupTest, ErrorRepliesGoToTheStatusLine) {
    struct Case {
        platform::FormPairs reply;
        std::string status;
    } cases[] = {
        {{{"errortxt", "version"}}, kVersionText},
        {{{"errortxt", "details"}, {"errordetails", "Back at 10"}, {"link", "site.test/news?id=1"}},
         "<a href='https://site.test/news?id=1'>Back at 10</a>"},
        {{{"errortxt", "details"}, {"errordetails", "Back <b>soon</b>"}}, "Back &lt;b&gt;soon&lt;/b&gt;"},
        {{{"errortxt", "details"}, {"errordetails", "x"}, {"link", "a.test/' onclick='evil"}}, "x"},
        {{{"errortxt", "details"}, {"errordetails", "x"}, {"link", "javascript:alert(1)"}},
         "<a href='https://javascript:alert(1)'>x</a>"},
        {{{"errortxt", "busy"}}, kServerErrorText},
        {{}, kServerErrorText},
    };
    // Each row starts from a new run, so a status line or loading state left by the row before
    // cannot satisfy the checks.
    for (const auto& c : cases) {
        newRun();
        launchAndAnswer(c.reply);
        scene.frame();
        EXPECT_EQ(scene.status, c.status);
        EXPECT_FALSE(state->flags.GOTDATA);
        EXPECT_FALSE(scene.loading);
        EXPECT_EQ(menu.builds, 0);
        EXPECT_TRUE(store.flushed("tolvarinec2").has("lastReplyFromHandler2")) << "error replies are stored too";
    }
}

TEST_F(StartupTest, ReplaysInFullModeKeepTheBalancesTheTablesMoved) {
    launchAndAnswer(with(with(goodReply(), "parola", "9z8y7x6w"), "bonusExtra", "250"));
    EXPECT_EQ(scene.prizes.size(), 1u);
    state->balances.credits = 18000;  // a table moved the balance
    state->balances.creditsazi = 42;
    // The reply that is replayed says 25000 credits, yet the 18000 set by the table has to
    // survive. No answer follows, so whatever changes here comes from the kept reply.
    flow->mobilInit();  // a replay in full mode
    EXPECT_EQ(state->balances.credits, 18000);
    EXPECT_EQ(state->balances.creditsazi, 42);
    EXPECT_EQ(scene.prizes.size(), 1u) << "no notice on a replay in full mode";

    // A new run has no table results to protect, so the stored reply's 25000 replaces the 18000 of
    // the run before. bonusExtra also stays in the stored reply, unlike the daily bonus, and so
    // its notice of 250 returns.
    newRun();  // the first replay of a run takes them and shows bonusExtra again
    fire();
    fire();
    EXPECT_EQ(state->balances.credits, 25000);
    ASSERT_EQ(scene.prizes.size(), 1u);
    EXPECT_EQ(scene.prizes[0].first, 250);
    EXPECT_EQ(scene.prizes[0].second, "t293");
}

// Day 3 pays 1000, the third amount of the table, and the notice joins texts 141, 142 and 143
// around the day and the amount. Day 1 has its own wording: text 283 stands where the day number
// and text 142 would be, giving "t141 t283 500 t143".
TEST_F(StartupTest, ADailyBonusIsShownOnceWithItsDayAndAmount) {
    launchAndAnswer(with(with(goodReply(300), "parola", "9z8y7x6w"), "bonus", "3"));
    ASSERT_EQ(scene.prizes.size(), 1u);
    EXPECT_EQ(scene.prizes[0].first, 1000);
    EXPECT_EQ(scene.prizes[0].second, "t141 3 t142 1000 t143");
    // The bonus is set to 0 in the reply held in memory and in the stored one. The first covers a
    // replay in this run and the second a replay after a restart; if either kept the 3, the notice
    // would come back.
    EXPECT_EQ(state->lists.lastReplyFromHandler1["dt"].number("bonus"), 0);
    EXPECT_EQ(store.flushed("tolvarinec2")["lastReplyFromHandler2"]["dt"].number("bonus"), 0);
    newRun();
    fire();
    fire();
    EXPECT_EQ(scene.prizes.size(), 0u) << "a replay never shows it again";

    newRun();
    scene.prizes.clear();
    // GOTDATA is false after an error reply too. Clearing it makes mobilInit start without a good
    // reply in hand, so the bonus answered below counts as new.
    state->flags.GOTDATA = false;
    flow->mobilInit();
    scene.frame();
    answer(with(goodReply(300), "bonus", "1"));
    ASSERT_EQ(scene.prizes.size(), 1u);
    EXPECT_EQ(scene.prizes[0].second, "t141 t283 500 t143");
}

// Days count from 1, hence the day - 1 into the array: day 1 pays 500 and day 3 pays 1000. Day 7
// reaches 5000 and days 8 and 9 stay there.
TEST(StartupBonus, AmountsByDay) {
    const double amounts[] = {500, 750, 1000, 1500, 2000, 3000, 5000, 5000, 5000};
    for (int day = 1; day <= 9; ++day) EXPECT_EQ(StartupFlow::bonusAmount(day), amounts[day - 1]) << day;
}

TEST_F(StartupTest, TheRatePromptCountFromTheServerIsTakenOnlyBelow100) {
    // The count of 120 goes into both the state and the store, so whichever copy is consulted is
    // not below 100 and the server's 35 is refused.
    state->balances.jocuriRateNr = 120;
    shO->data.set("jocuriRateNr", 120);
    launchAndAnswer(with(goodReply(), "jocuriRateNr", "35"));
    EXPECT_EQ(state->balances.jocuriRateNr, 120);

    // The store still holds 120 from the first half. Emptying it before the new run lets the count
    // start below 100, and then the server's 35 is taken and also written back.
    store.preset("tolvarinec2", Value::object());
    newRun();
    launchAndAnswer(with(goodReply(), "jocuriRateNr", "35"));
    EXPECT_EQ(state->balances.jocuriRateNr, 35);
    EXPECT_EQ(store.flushed("tolvarinec2")["jocuriRateNr"].toNumber(), 35);
}

TEST_F(StartupTest, TheGameHostComesFromTheLetterFormOnlyWhenItIsAHost) {
    // An ndd2 of "1" announces the letter form. In "wwwkwxmkqkz" w stands for 2, k for the dot, x
    // for 6, m for 7, q for 1 and z for 3, which gives 222.267.1.3. Characters outside the letter
    // table pass through, so "cloudkhoskq0" becomes cloud.hos.10. If ndd2 is "0" or absent, or the
    // decoded text is no host, the default host stays.
    struct Case {
        std::string ndd2, ndd, host;
    } cases[] = {
        {"1", "wwwkwxmkqkz", "222.267.1.3"},  // letters for digits and dots
        {"1", "cloudkhoskq0", "cloud.hos.10"},
        {"1", "evil/host", "game.default.test"},
        {"1", "a b", "game.default.test"},
        {"1", "", "game.default.test"},
        {"0", "wwwkwxmkqkz", "game.default.test"},
        {"", "", "game.default.test"},
    };
    for (const auto& c : cases) {
        newRun();
        auto reply = goodReply();
        // An empty ndd2 in the table stands for a reply without the key, not for a key with an
        // empty value.
        if (!c.ndd2.empty()) reply = with(with(reply, "ndd2", c.ndd2), "ndd", c.ndd);
        else reply = without(reply, "ndd2");
        launchAndAnswer(reply);
        EXPECT_EQ(state->switches.rtmpHost, c.host) << c.ndd;
    }
}

// A host is made of labels joined by single dots. No label may be empty or begin or end with a
// hyphen, which also rules out a trailing dot. A port, a path, a space, an underscore or a letter
// such as é makes the whole text invalid.
TEST(GameHost, Validation) {
    for (const char* ok : {"127.0.0.1", "game-1.example.test", "a", "localhost"}) EXPECT_TRUE(isValidGameHost(ok)) << ok;
    for (const char* bad : {"", ".", "a..b", "-a.test", "a-.test", "a.test.", "a_b", "a:1935", "a/b", "a b", "é"})
        EXPECT_FALSE(isValidGameHost(bad)) << bad;
    // The position in the second argument gives the character: the first nine letters stand for 1
    // to 9 and the tenth for the dot. So q is 1, w is 2, k is the dot, and 0 stands for itself.
    // With the five letters of "short" the text comes back undecoded.
    EXPECT_EQ(decodeHostLetters("qwk0", "qwzrtxmpvk"), "12.0");
    EXPECT_EQ(decodeHostLetters("qwk0", "short"), "qwk0");
}

// Several values change on the way in: t2 and t3 go to trofeu[1] and trofeu[2] with -1 becoming 0,
// timpIntreReclame is multiplied by 1000, and uchange is stored under the name unamechange. The
// online alias takes its name and credits from the same reply.
TEST_F(StartupTest, SwitchesAndIdentityAreTakenFromTheReply) {
    auto reply = goodReply();
    for (auto [k, v] : {std::pair<const char*, const char*>{"sunetClick", "0"}, {"blocked_users", "ann,bob"},
                        {"netChange", "1"}, {"silent", "1"}, {"arataIL2", "1"}, {"t2", "4"}, {"t3", "-1"},
                        {"stamp", "2"}, {"premium", "1"}, {"areEmail", "me@site.test"}, {"uchange", "1"},
                        {"firstWinBackTint", "30"}, {"timpIntreReclame", "45"}})
        reply = with(reply, k, v);
    launchAndAnswer(reply);
    EXPECT_FALSE(state->flags.sunetClick);
    EXPECT_EQ(state->identity.blocked_users, "ann,bob");
    EXPECT_TRUE(state->flags.networkChangeDisconnect);
    EXPECT_TRUE(state->flags.isSilent);
    EXPECT_TRUE(state->switches.arataLead) << "not an Android device: arataIL2 decides";
    EXPECT_EQ(state->balances.trofeu[1], 4);
    EXPECT_EQ(state->balances.trofeu[2], 0);
    EXPECT_EQ(state->identity.stamp, 2);
    EXPECT_TRUE(state->identity.isVip);
    EXPECT_EQ(state->identity.adresaEmail, "me@site.test");
    EXPECT_EQ(state->switches.firstWinBackTint, 30);
    EXPECT_EQ(state->switches.timpIntreReclame, 45000);
    EXPECT_EQ(shO->data["unamechange"].toText(), "1");
    EXPECT_EQ(shO->data["faceBookId"].toText(), "") << "an absent key stores an empty value";
    EXPECT_EQ(online.alias.username, "play1a2b3c4d");
    EXPECT_EQ(online.alias.credits, 25000);
    EXPECT_EQ(online.billingStarts, 1);

    newRun();
    launchAndAnswer(without(goodReply(), "blocked_users"));
    EXPECT_EQ(state->identity.blocked_users, "");
}

// The first reply sets the gap to 20000. The second offers 45, which would become 45000 as in the
// test above, but a waiting "profil" page keeps the earlier value.
TEST_F(StartupTest, TheAdvertGapIsLeftAloneWhileTheProfileWaits) {
    launchAndAnswer(goodReply());
    state->navigation.pageIsWating = "profil";
    flow->mobilInit();
    scene.frame();
    answer(with(goodReply(), "timpIntreReclame", "45"));
    EXPECT_EQ(state->switches.timpIntreReclame, 20000);
}

// The reply carries a complete notice together with the rejected password, so the two compete for
// the screen. The second half sends the same reply with only parolaGresita changed to "0", which
// shows that the notice was fit to appear and that the rejection alone held it back.
TEST_F(StartupTest, ARejectedPasswordOpensOnlyTheLogInWindow) {
    auto reply = with(goodReply(), "parolaGresita", "1");
    for (auto [k, v] : {std::pair<const char*, const char*>{"showInformation", "Hello"}, {"showInformationId", "5"},
                        {"showInformationLink1", "0"}, {"showInformationLink2", "1"},
                        {"showInformationClosePossible", "1"}, {"showInformationText1", "A"},
                        {"showInformationText2", "B"}})
        reply = with(reply, k, v);
    launchAndAnswer(reply);
    ASSERT_EQ(windows.loginLines.size(), 1u);
    EXPECT_EQ(windows.loginLines[0], "t74");
    EXPECT_TRUE(scene.info.empty());

    newRun();
    launchAndAnswer(with(reply, "parolaGresita", "0"));
    ASSERT_EQ(scene.info.size(), 1u);
    const auto& m = scene.info[0];
    EXPECT_EQ(m.text.toText(), "Hello");
    EXPECT_EQ(m.id.toText(), "5");
    EXPECT_EQ(m.link2.toText(), "1");
    EXPECT_EQ(m.text1.toText(), "A");
    EXPECT_TRUE(m.code.isUndefined()) << "the code may be absent";
}

TEST_F(StartupTest, ANoticeThatSaysZeroOrLacksAPartIsNotShown) {
    auto reply = goodReply();
    for (auto [k, v] : {std::pair<const char*, const char*>{"showInformation", "0"}, {"showInformationLink1", "0"},
                        {"showInformationLink2", "1"}, {"showInformationClosePossible", "1"},
                        {"showInformationText1", "A"}, {"showInformationText2", "B"}})
        reply = with(reply, k, v);
    // Both replies go to the same run, so the single check at the end covers the text "0" and the
    // missing showInformationText1.
    launchAndAnswer(reply);
    launchAndAnswer(without(with(reply, "showInformation", "Hi"), "showInformationText1"));
    EXPECT_TRUE(scene.info.empty());
}

TEST_F(StartupTest, ManyGamesAndNoEmailAskForTheAddress) {
    shO->data.set("jocuri", 150);
    launchAndAnswer(with(goodReply(), "areEmail", "-1"));
    EXPECT_EQ(windows.emailWins, 1);
    EXPECT_EQ(shO->data["jocuri"].toNumber(), 150);
}

// completeHandler1 is handed a decoded reply directly, without a request. A missing menu may stop
// neither the handling nor the balances: credits go from 25000 to 31000 while the menu is neither
// built anew nor refreshed.
TEST_F(StartupTest, RefreshModeWithoutMenuBuildsNothingButTakesBalances) {
    launchAndAnswer(goodReply());
    menu.present = false;  // the player went on to a screen that replaced the menu
    flow->completeHandler1(platform::form::decode(encodeReply(with(goodReply(), "credits", "31000"))).data.value());
    scene.frame();
    EXPECT_EQ(menu.builds, 1);
    EXPECT_EQ(menu.refreshes, 0);
    EXPECT_EQ(state->balances.credits, 31000);
}

TEST_F(StartupTest, ForcedWheelPressesTheBonusButtonOnlyInRefreshMode) {
    launchAndAnswer(with(goodReply(), "forceRoata", "1"));
    EXPECT_EQ(menu.bonusPresses, 0) << "full mode removed the menu first";
    // The first reply has built the menu by now, so this second one finds a button to press.
    flow->completeHandler1(platform::form::decode(encodeReply(with(goodReply(), "forceRoata", "1"))).data.value());
    scene.frame();
    EXPECT_EQ(menu.bonusPresses, 1);
}

// The first reply has to raise the counter to 1. The values set afterwards make the rate prompt
// due, so the second round has to leave the counter at 1 instead of raising it to 2.
TEST_F(StartupTest, AnInterstitialIsRequestedInFullModeUnlessTheRatePromptIsDue) {
    launchAndAnswer(goodReply());
    EXPECT_EQ(online.interstitials, 1);
    shO->data.set("jocuri", 50);  // the request reads the games count from the store
    shO->data.set("jocuriRateNr", 20);
    state->balances.creditsazi = 6000;
    state->flags.GOTDATA = false;
    flow->mobilInit();
    scene.frame();
    answer(goodReply());
    EXPECT_EQ(online.interstitials, 1);
}

}  // namespace
}  // namespace services::testing
