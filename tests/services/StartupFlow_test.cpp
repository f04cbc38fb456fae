// The start action and the start-up request: sign-in, guest identity, the request's fields,
// retries, the information window, replays and the 10-second refresh gate.
#include <gtest/gtest.h>

#include <regex>

#include "platform/Log.h"
#include "services/support/StartupFakes.h"

namespace services::testing {
namespace {

using platform::Value;

// Follows a first launch with nothing stored, in two firings of the start action: the first signs
// in, the second prepares the request, which then leaves on the next scene frame. Many tests below
// repeat this fire, fire, frame order.
TEST_F(StartupTest, FirstLaunchSignsInFirstThenSendsAGuestRequestWithEveryField) {
    shO->data.set("infoReclama", "#init@123");
    fire();
    EXPECT_TRUE(start->gotLogin);
    EXPECT_EQ(start->playId, "0");
    EXPECT_EQ(scene.cleanVarsCalls, 0) << "the first firing only signs in";
    EXPECT_TRUE(scene.pending.empty());

    fire();
    EXPECT_EQ(state->navigation.NEXT_STEP, "mobilinit");
    EXPECT_EQ(scene.cleanVarsCalls, 1);
    EXPECT_EQ(scene.startActionMs, 5000) << "no kept reply: the start action repeats the request";
    EXPECT_TRUE(scene.loading);
    EXPECT_TRUE(http.sent().empty()) << "the request leaves one frame later";
    scene.frame();
    ASSERT_EQ(http.sent().size(), 1u);
    const auto& req = http.sent()[0];
    EXPECT_EQ(req.method, "POST");
    EXPECT_TRUE(req.url.rfind("https://services.test/gatewaypoker.php?rand=", 0) == 0) << req.url;
    // Retries every 5 s must not pile up hung requests: each one ends by the client's time-out.
    EXPECT_GT(req.timeoutMs, 0);
    EXPECT_LE(req.timeoutMs, 30000);

    auto f = lastRequest();
    // Thirteen is the number of fields checked below, so an additional field would show up here.
    // The count comes before the lookups, because [] on a map adds a key that is missing.
    EXPECT_EQ(f.size(), 13u);
    // Four pairs of a digit and a letter, without u, v and w: play1a2b3c4d fits the pattern.
    EXPECT_TRUE(std::regex_match(f["cod"], std::regex("play([0-9][a-tx-z]){4}"))) << f["cod"];
    EXPECT_TRUE(std::regex_match(f["parola"], std::regex("([0-9][a-tx-z]){4}"))) << "a password of four pairs";
    EXPECT_EQ(f["userNou"], "1");
    EXPECT_EQ(f["infoReclama"], "#init@123");
    EXPECT_EQ(f["uniqueid"], "nu");
    EXPECT_EQ(f["lastSeenAt"], "t03");
    EXPECT_EQ(f["lang"], "en");
    EXPECT_EQ(f["operatingSystem"], "android");
    EXPECT_EQ(f["nolangs"], "0");
    EXPECT_EQ(f["playId"], "0");
    EXPECT_EQ(f["playName"], "0");
    EXPECT_EQ(f["joc"], "poker");
    EXPECT_EQ(f["version"], "144");
    EXPECT_EQ(online.infoReclamaInits, 1);
    EXPECT_EQ(credentials.loadIdentity().identity, (platform::Identity{f["cod"], f["parola"]}))
        << "the guest is stored at once, its name beside its password";
    EXPECT_FALSE(shO->data.has("uname2")) << "the store's name waits for a reply with parola";
    EXPECT_EQ(shO->data["limba2"].toText(), "en");
    EXPECT_EQ(shO->data["jocuri"].toNumber(), 1);
}

TEST_F(StartupTest, AReplyWithoutParolaKeepsTheGuestAndLaterRequestsSendNoLog) {
    shO->data.set("infoReclama", "#init@1");
    launchAndAnswer(goodReply());
    // Taken now, because the next request has to be compared with what the guest sent first.
    const auto first = requestFields(0);
    flow->mobilInit();
    scene.frame();
    auto second = lastRequest();
    EXPECT_EQ(second["cod"], first.at("cod")) << "a stored identity is never given up for a new guest";
    EXPECT_EQ(second["parola"], first.at("parola"));
    EXPECT_EQ(second["userNou"], "0");
    // The field is still sent, but empty: the text from the store went out once, with the guest's
    // first request.
    EXPECT_EQ(second["infoReclama"], "");
}

TEST_F(StartupTest, AReplyWithParolaKeepsTheIdentityForTheNextRequest) {
    launchAndAnswer(with(goodReply(), "parola", "9z8y7x6w"));
    // The parola in the reply is what brings the name into the local store. After a reply without
    // it the guest is known only to the protected storage.
    EXPECT_EQ(shO->data["uname2"].toText(), "play1a2b3c4d");
    EXPECT_EQ(credentials.loadIdentity().identity, (platform::Identity{"play1a2b3c4d", "9z8y7x6w"}));
    flow->mobilInit();
    scene.frame();
    auto next = lastRequest();
    EXPECT_EQ(next["cod"], "play1a2b3c4d");
    EXPECT_EQ(next["parola"], "9z8y7x6w");
    EXPECT_EQ(next["userNou"], "0");
    // Looks at what was written out and not at the data in memory, so the check for the password
    // covers the copy that outlasts the run.
    auto kept = store.flushed("tolvarinec2")["lastReplyFromHandler2"];
    EXPECT_TRUE(kept["fromCache"].boolOr(false));
    EXPECT_FALSE(kept["dt"].has("parola")) << "the stored reply never holds the password";
}

// A local store that lost the name (new, damaged or unreadable) brings back the account of
// the protected storage instead of a guest that would overwrite it; a deleted account's
// identity, gone from both, makes a new guest.
TEST_F(StartupTest, TheProtectedIdentitySignsInWhenTheStoreLostTheName) {
    ASSERT_TRUE(credentials.saveIdentity({"kept7", "keptpw1"}, platform::IdentitySave::ReplaceOnPurpose).ok());
    fire();
    fire();
    scene.frame();
    auto f = lastRequest();
    EXPECT_EQ(f["cod"], "kept7");
    EXPECT_EQ(f["parola"], "keptpw1");
    EXPECT_EQ(f["userNou"], "0");
    EXPECT_EQ(credentials.loadIdentity().identity, (platform::Identity{"kept7", "keptpw1"}));

    // A deletion takes the identity from both.
    ASSERT_TRUE(credentials.erase(platform::CredentialStore::kIdentityName).ok());
    // Erasing the pair alone would leave the name in the local store. The flush is needed as well,
    // or the new run could read the old name back.
    shO->data.erase("uname2");
    ASSERT_TRUE(shO->flush());
    newRun();
    fire();
    fire();
    scene.frame();
    EXPECT_EQ(lastRequest()["userNou"], "1");
    EXPECT_NE(lastRequest()["cod"], "kept7");
}

TEST_F(StartupTest, TheStartActionStopsAtStepFiveWhileThePlayIdIsUnset) {
    // Set by hand, this skips the sign-in that gives playId its "0", so the start action meets a
    // signed-in player without a play id.
    start->gotLogin = true;  // signed in, but no play id came
    fire();
    fire();
    EXPECT_EQ(scene.cleanVarsCalls, 0);
    EXPECT_TRUE(scene.pending.empty());
    EXPECT_EQ(scene.startActionMs, 0) << "the timer was stopped";
}

TEST_F(StartupTest, TheFourthRequestOfASequenceBringsTheInformationWindow) {
    fire();  // sign-in
    // No request is answered, so the sequence goes on: requests 1 to 3 bring no window, the fourth
    // brings one and the fifth another, since request - 3 gives 1 and then 2.
    for (int request = 1; request <= 5; ++request) {
        fire();
        scene.frame();
        EXPECT_EQ(http.sent().size(), static_cast<std::size_t>(request));
        EXPECT_EQ(scene.info.size(), request < 4 ? 0u : static_cast<std::size_t>(request - 3)) << "request " << request;
    }
    const auto& m = scene.info.back();
    EXPECT_EQ(m.text.toText(), app::kNoServersText);
    EXPECT_EQ(m.id.toNumber(), 9595959);
    EXPECT_EQ(m.link1.toNumber(), 0);
    EXPECT_EQ(m.link2.toNumber(), 3);
    EXPECT_EQ(m.closePossible.toNumber(), 0);
    EXPECT_EQ(m.text1.toNumber(), 0);
    EXPECT_EQ(m.text2.toText(), "OK");
    EXPECT_FALSE(scene.loading) << "the window replaces the overlay";
    EXPECT_GT(scene.exitShown, 0);
}

TEST_F(StartupTest, ATransportFailureShowsTheStatusLineAndRetriesAfterThreeSeconds) {
    fire();
    fire();
    scene.frame();
    ASSERT_TRUE(http.fail("connection refused"));
    // The failure is handled in the next frame, as a reply would be.
    scene.frame();
    EXPECT_EQ(scene.status, app::kNoServersText);
    EXPECT_FALSE(scene.loading);
    EXPECT_EQ(scene.exitShown, 1);
    // The failure replaces the 5000 ms that were set when the request was prepared.
    EXPECT_EQ(scene.startActionMs, 3000);
    // The next retry keeps the overlay hidden while the status line holds the message.
    fire();
    scene.frame();
    EXPECT_FALSE(scene.loading);
}

TEST_F(StartupTest, AFailedRefreshAfterAReplayStaysSilent) {
    launchAndAnswer(with(goodReply(), "parola", "9z8y7x6w"));
    // Past the ten-second gate, so that the return sends a refresh that can fail.
    clock.advance(11000);
    flow->mobilInit();  // replay, then the refresh request
    scene.frame();
    ASSERT_EQ(http.open().size(), 1u);
    // The replay has already put the menu up, so the player has something to use and the failure
    // needs no message.
    ASSERT_TRUE(menu.present);
    http.fail("timed out");
    EXPECT_EQ(scene.status, "");
    EXPECT_TRUE(menu.present);
}

TEST_F(StartupTest, TwoReturnsWithinTenSecondsRebuildTwiceAndRefreshOnce) {
    launchAndAnswer(with(goodReply(), "parola", "9z8y7x6w"));
    ASSERT_EQ(menu.builds, 1);
    // Counted from the first reply, the returns come at 11 s, 15 s and 22 s. The second is only 4
    // s after the refresh of the first and sends nothing; the third is 11 s after it and sends
    // again.
    clock.advance(11000);
    flow->mobilInit();
    scene.frame();
    clock.advance(4000);
    flow->mobilInit();
    scene.frame();
    // One build from the launch and one from each of the two returns.
    EXPECT_EQ(menu.builds, 3) << "each return rebuilds the menu from the kept reply at once";
    EXPECT_EQ(http.sent().size(), 2u) << "only the first return sends a refresh";
    clock.advance(7000);
    flow->mobilInit();
    scene.frame();
    EXPECT_EQ(http.sent().size(), 3u) << "more than 10 s after the last refresh";
}

TEST_F(StartupTest, TheProfilePageWaitsForAFreshReply) {
    launchAndAnswer(with(goodReply(), "parola", "9z8y7x6w"));
    // A waiting page switches off the replay that a return would otherwise do, so the menu count
    // stays at 1 and the page opens from the new reply.
    state->navigation.pageIsWating = "profil";
    flow->mobilInit();
    EXPECT_TRUE(scene.loading) << "no replay: the overlay shows until the reply";
    EXPECT_EQ(menu.builds, 1);
    scene.frame();
    answer(goodReply());
    EXPECT_EQ(windows.profilePages, 1);
    // Cleared once the page has opened, or the next return would open it again.
    EXPECT_EQ(state->navigation.pageIsWating, "");
    EXPECT_EQ(menu.builds, 1) << "the profile page opens instead of the menu";
}

TEST_F(StartupTest, TheDeviceKeyIsSentInItsRunOnly) {
    launchAndAnswer(with(with(goodReply(), "parola", "9z8y7x6w"), "authKey", "k-123456"));
    flow->mobilInit();
    clock.advance(11000);
    flow->mobilInit();
    scene.frame();
    EXPECT_EQ(lastRequest()["uniqueid"], "k-123456");
    // The key is left out of the stored reply, so it lives only as long as the run that received
    // it. That is why the request after newRun falls back to "nu".
    EXPECT_FALSE(store.flushed("tolvarinec2")["lastReplyFromHandler2"]["dt"].has("authKey"));
    newRun();
    fire();
    fire();
    scene.frame();
    EXPECT_EQ(lastRequest()["uniqueid"], "nu");
}

TEST_F(StartupTest, ASecondLaunchReplaysTheStoredReplyAtOnceThenRefreshes) {
    launchAndAnswer(with(goodReply(), "parola", "9z8y7x6w"));
    newRun();
    // The new run has found the reply kept by the first one, which is the condition for a replay
    // before any request.
    ASSERT_TRUE(state->flags.GOTDATA);
    fire();
    fire();
    EXPECT_EQ(menu.builds, 1) << "built from the stored reply before any request";
    EXPECT_EQ(menu.bar1, "play1a2b3c4d");
    // 25000 comes from the stored reply, and the 26000 checked at the end from the refresh, so the
    // two sources cannot be confused.
    EXPECT_EQ(state->balances.credits, 25000) << "the first replay of a run takes the balances";
    scene.frame();
    EXPECT_FALSE(scene.loading);
    ASSERT_EQ(http.open().size(), 1u);
    answer(with(goodReply(), "credits", "26000"));
    EXPECT_EQ(menu.refreshes, 1) << "the refresh is handled in refresh mode";
    EXPECT_EQ(menu.builds, 1);
    EXPECT_EQ(state->balances.credits, 26000);
}

TEST_F(StartupTest, TwoCompletionsInOneFrameLeaveOnlyTheLaterReply) {
    fire();
    fire();
    scene.frame();
    fire();  // a retry: a second request in flight
    scene.frame();
    ASSERT_EQ(http.open().size(), 2u);
    http.respondBody(200, encodeReply(with(goodReply(), "credits", "1")));
    http.respondBody(200, encodeReply(with(goodReply(), "credits", "2")));
    // This is the check that counts: a balance of 2 would also result if both replies were handled
    // in turn, but a single waiting entry shows that the later one took the place of the earlier.
    ASSERT_EQ(scene.pending.size(), 1u);
    scene.frame();
    EXPECT_EQ(state->balances.credits, 2);
}

TEST_F(StartupTest, TheSharedFailureRuleAlwaysShowsTheMessage) {
    // No request has put the overlay up here, so it is set by hand. Otherwise the check that it
    // gets hidden would prove nothing.
    scene.loading = true;
    flow->onIOError();
    scene.frame();
    EXPECT_EQ(state->switches.errorNumber, 11);
    EXPECT_EQ(scene.status, app::kNoServersText);
    EXPECT_FALSE(scene.loading);
    EXPECT_EQ(scene.exitShown, 1);
}

TEST_F(StartupTest, LogStatusNeverWritesThePasswordOrTheDeviceKey) {
    std::vector<std::string> lines;
    platform::log::setLevel(platform::log::Level::Debug);
    // Installed before the launch, so that the lines of the whole start-up are searched for the
    // two secrets, debug lines included.
    platform::log::setSink([&](platform::log::Level, std::string_view line) { lines.emplace_back(line); });
    // Only a listed account gets its trace on the status line, and play1a2b3c4d is the name that
    // the good reply carries.
    config.debugAccounts = {"play1a2b3c4d"};
    newRun();
    launchAndAnswer(with(with(goodReply(), "parola", "9z8y7x6w"), "authKey", "devkey-77"));
    // Emptied so that the whole line can be compared: logStatus puts " #" before its text and
    // masks both values.
    scene.status.clear();
    flow->logStatus("sent parola=9z8y7x6w uniqueid=devkey-77");
    // The sink holds a reference to the local vector, and both the sink and the level outlast the
    // test, so they are put back before it ends.
    platform::log::resetSink();
    platform::log::setLevel(platform::log::Level::Info);
    EXPECT_EQ(scene.status, " #sent parola=*** uniqueid=***");
    for (const auto& l : lines) {
        EXPECT_EQ(l.find("9z8y7x6w"), std::string::npos) << l;
        EXPECT_EQ(l.find("devkey-77"), std::string::npos) << l;
    }
}

TEST_F(StartupTest, LogStatusLeavesTheStatusLineAloneForOtherAccounts) {
    launchAndAnswer(goodReply());
    scene.status = "x";
    flow->logStatus("trace");
    EXPECT_EQ(scene.status, "x");
}

TEST_F(StartupTest, ATournamentBalanceIsRestoredByTheRestart) {
    state->balances.credits = 40;
    // A value other than kNoTourCredits marks a balance set aside for a tournament. The restart
    // moves it back into both credit fields and then resets the mark, so a later restart does not
    // restore 5000 over a newer balance.
    state->balances.creditsBeforeTour = 5000;
    flow->mobilInit();
    EXPECT_EQ(state->balances.credits, 5000);
    EXPECT_EQ(state->balances.creditsBefore, 5000);
    EXPECT_EQ(state->balances.creditsBeforeTour, app::kNoTourCredits);
}

TEST_F(StartupTest, EveryRestartReloadsTheInventoryOfTheAndroidStoreTheClientSpeaks) {
    // The fixture's device is no Android device: the store routines decide, not the maker.
    flow->mobilInit();
    // The second call comes with no reply in between and still has to reload, so the count follows
    // the restarts and not the replies.
    flow->mobilInit();
    EXPECT_EQ(online.inventoryReloads, 2);
}

}  // namespace
}  // namespace services::testing
