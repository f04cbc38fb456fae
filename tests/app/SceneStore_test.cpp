// The scene's start: field defaults, the local store `tolvarinec2` with its defaults and
// checks, the password kept only in the protected storage, the stored reply and call queue.
#include <gtest/gtest.h>

#include "app/SceneStore.h"
#include "app/support/AppFixture.h"
#include "platform/Log.h"

using namespace apptest;
using platform::Value;

namespace {

// Keeps the log lines of a run so that tests can check what was reported and what must stay out of
// the log. Starting the scene is left to each test, because the store has to be preset before
// start() reads it.
class SceneStoreTest : public AppFixture {
protected:
    void SetUp() override {
        platform::log::setSink([this](platform::log::Level, std::string_view line) { lines.emplace_back(line); });
    }
    // The sink captures this fixture, so it has to go before the fixture is destroyed; a later log
    // line would otherwise write into a dead object.
    void TearDown() override { platform::log::resetSink(); }
    // Reads what has reached the storage, which can differ from the values in memory after a
    // failed flush.
    Value flushed() const { return store.flushed(app::Scene::kStoreName); }
    bool logged(std::string_view part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // Has the shape of a stored start-up reply: the variables sit under "dt", and errortxt tells
    // whether the request succeeded.
    static Value reply(const char* errortxt) {
        return Value::object({{"dt", Value::object({{"errortxt", errortxt}, {"credits", "500"}})}, {"fromCache", false}});
    }
    std::vector<std::string> lines;
};

TEST_F(SceneStoreTest, FreshDeviceStoresTheDefaults) {
    start();
    Value data = flushed();
    EXPECT_EQ(data["snd"], Value(true));
    EXPECT_EQ(data["vibrate"], Value(true));
    EXPECT_EQ(data["chatMuted"], Value(false));
    EXPECT_EQ(data["rtmpPort"], Value("rtmp://"));
    EXPECT_EQ(data["rtmpPort2"], Value(""));
    EXPECT_EQ(data["firstEverRun"], Value(true));
    EXPECT_EQ(data["jocuriRateNr"], Value(20));
    EXPECT_EQ(data["creditsBefore"], Value(0));
    EXPECT_EQ(data["callsToPHP"], Value::array());
    // Only the beginning is compared: rfind with position 0 finds a match at the start or nowhere.
    EXPECT_EQ(data.text("infoReclama").rfind("#init@", 0), 0u);
    for (const char* absent : {"pass2", "uname2", "lastReplyFromHandler2", "informationID", "limba2"})
        EXPECT_FALSE(data.has(absent)) << absent;

    auto& s = scene();
    EXPECT_FALSE(s.flags.GOTDATA);
    EXPECT_EQ(s.balances.credits, 0.1);
    EXPECT_TRUE(s.flags.activeWindow);
    EXPECT_EQ(s.lists.langs.size(), 410u);
    // Index 409 is the last valid slot of the 410, and it exists even before any language text is
    // loaded.
    EXPECT_EQ(s.lists.langs[409], "");
    EXPECT_EQ(s.lists.emoticons.at(11), ">:(");
    EXPECT_EQ(s.lists.emoticons.at(20), ":strong2");
    EXPECT_EQ(s.lists.emoticons.size(), 21u);
    EXPECT_EQ(s.navigation.lastCameraSelected, 1);
    EXPECT_EQ(s.table.tourId, -1);
    // Only the range is checked, both ends included, not one particular value.
    EXPECT_GE(s.table.tourNcIdent, 0);
    EXPECT_LE(s.table.tourNcIdent, 100000);
    EXPECT_EQ(s.requestURL1, "https://services.test/gatewaypoker.php?rand=");
    // Without a stored password the start must not write anything to the protected storage.
    EXPECT_TRUE(credentials.entries().empty());
}

TEST_F(SceneStoreTest, UnknownSchemeOrSuffixIsUsedAsTheDefaultWhileTheStoreKeepsIt) {
    struct Case {
        const char* port;
        const char* port2;
        const char* usedPort;
        const char* usedPort2;
    };
    for (Case c : {Case{"rtmpt://", ":80", "rtmpt://", ":80"}, Case{"rtmps://", ":443", "rtmp://", ""},
                   Case{"file://", "x", "rtmp://", ""}}) {
        SCOPED_TRACE(c.port);
        store.restart();
        store.preset(app::Scene::kStoreName, Value::object({{"rtmpPort", c.port}, {"rtmpPort2", c.port2}}));
        start();
        EXPECT_EQ(scene().table.rtmpPort, c.usedPort);
        EXPECT_EQ(scene().table.rtmpPort2, c.usedPort2);
        // Falling back must not overwrite the stored choice.
        EXPECT_EQ(flushed()["rtmpPort"], Value(c.port));
        EXPECT_EQ(flushed()["rtmpPort2"], Value(c.port2));
        // Each round starts a new scene, so the old root is taken off the stage first.
        runtime.stage().removeChild(root);
    }
}

TEST_F(SceneStoreTest, StoredValuesReachTheSceneFields) {
    // Nearly every value differs from its default, so a field that was never read from the store
    // would show up.
    store.preset(app::Scene::kStoreName,
                 Value::object({{"snd", false}, {"vibrate", false}, {"chatMuted", true}, {"uname2", "play1a2b3c4d"},
                                {"firstEverRun", false}, {"jocuriRateNr", 70}, {"creditsBefore", 1234},
                                {"lastCameraSelected", 3}, {"vazutDemo", true}, {"bonusTime", 29000000},
                                {"lastGameEnded", false}, {"lastGameCnr", 2}, {"lastGameTable", 14},
                                {"informationID", Value::array({5, 9})}, {"amjucatcu", Value::array({"x"})}}));
    start();
    auto& s = scene();
    EXPECT_FALSE(s.flags.sndAllow);
    EXPECT_FALSE(s.flags.vibrateAllow);
    EXPECT_TRUE(s.flags.chatMuted);
    EXPECT_EQ(s.identity.username, "play1a2b3c4d");
    EXPECT_FALSE(s.flags.firstEverRun);
    EXPECT_EQ(s.balances.jocuriRateNr, 70);
    EXPECT_EQ(s.balances.creditsBefore, 1234);
    EXPECT_EQ(s.navigation.lastCameraSelected, 3);
    EXPECT_TRUE(s.flags.vazutDemo);
    EXPECT_EQ(s.balances.bonusTime, 29000000);
    EXPECT_FALSE(s.flags.lastGameEnded);
    EXPECT_EQ(s.table.lastGameTable, 14);
    EXPECT_EQ(s.lists.informationID, Value::array({5, 9}));
    EXPECT_EQ(s.lists.amjucatcu, Value::array({"x"}));
}

TEST_F(SceneStoreTest, CachedReplySetsGotDataBeforeAnyRequest) {
    struct Case {
        Value stored;
        bool gotData;
    };
    // Only an object whose "dt" carries errortxt "ok" counts as data. The bare text "ok" has the
    // right word but the wrong shape.
    const Case cases[] = {
        {reply("ok"), true},
        {reply("error"), false},
        {Value::object({{"fromCache", false}}), false},  // no variables
        {Value("ok"), false},
    };
    for (const Case& c : cases) {
        store.restart();
        store.preset(app::Scene::kStoreName, Value::object({{"lastReplyFromHandler2", c.stored}}));
        start();
        EXPECT_EQ(scene().flags.GOTDATA, c.gotData);
        // The stored value is kept in memory as it is, even when it does not count as data.
        EXPECT_EQ(scene().lists.lastReplyFromHandler1, c.stored);
        runtime.stage().removeChild(root);
    }
}

TEST_F(SceneStoreTest, PlainPasswordMovesToProtectedStorageAndTheReplyLosesItsSecrets) {
    Value stored = reply("ok");
    // The variables are taken out, changed and put back, so that the stored reply carries both
    // secrets.
    Value dt = stored["dt"];
    dt.set("parola", "s3cretpw");
    dt.set("authKey", "devkey42");
    stored.set("dt", dt);
    store.preset(app::Scene::kStoreName, Value::object({{"pass2", "s3cretpw"}, {"lastReplyFromHandler2", stored}}));
    start();
    EXPECT_EQ(credentials.entries().at("pass2"), "s3cretpw");
    EXPECT_EQ(scene().identity.pass2, "s3cretpw");
    // The plain copy may go only after the password has arrived in the protected storage;
    // otherwise the player would lose it.
    EXPECT_FALSE(flushed().has("pass2"));
    EXPECT_FALSE(flushed()["lastReplyFromHandler2"]["dt"].has("parola"));
    EXPECT_FALSE(flushed()["lastReplyFromHandler2"]["dt"].has("authKey"));
    // Only the secrets are cut out; the rest of the reply survives and still sets GOTDATA.
    EXPECT_EQ(flushed()["lastReplyFromHandler2"]["dt"].text("credits"), "500");
    EXPECT_TRUE(scene().flags.GOTDATA);
    // Start-up also registers the password with the log, so any line containing it is masked.
    EXPECT_EQ(platform::log::scrub("pw s3cretpw"), "pw ***");
    // The next run finds it where it was moved.
    store.restart();
    runtime.stage().removeChild(root);
    start();
    EXPECT_EQ(scene().identity.pass2, "s3cretpw");
}

// A storage whose writes do not take: they report success, but nothing reads back.
class ForgetfulCredentialStore : public platform::CredentialStore {
public:
    platform::CredentialResult save(const std::string&, const std::string&) override {
        return platform::CredentialResult::success();
    }
    // Reading back is the only way to notice the loss, since save has already reported success.
    platform::CredentialResult load(const std::string&) override { return platform::CredentialResult::missing(); }
    platform::CredentialResult erase(const std::string&) override { return platform::CredentialResult::success(); }
    std::string backend() const override { return "forgetful"; }
};

TEST_F(SceneStoreTest, PlainPasswordStaysWhenTheProtectedWriteDidNotTake) {
    ForgetfulCredentialStore forgetful;
    // Covers both ways a write can go wrong: the first round reports success but stores nothing,
    // the second fails openly with "locked".
    for (bool failing : {false, true}) {
        SCOPED_TRACE(failing);
        store.restart();
        credentials.setFailure(failing ? "locked" : "");
        // The scene is given a plain pointer, so forgetful is declared outside the loop and
        // outlives every scene started here.
        creds = failing ? static_cast<platform::CredentialStore*>(&credentials) : &forgetful;
        store.preset(app::Scene::kStoreName, Value::object({{"pass2", "s3cretpw"}}));
        start();
        EXPECT_EQ(flushed()["pass2"], Value("s3cretpw"));
        EXPECT_EQ(scene().identity.pass2, "s3cretpw");  // still sent with the start-up request
        // The two kinds of failure may be worded differently, so either message will do.
        EXPECT_TRUE(logged("plain copy kept") || logged("not moved"));
        EXPECT_FALSE(logged("s3cretpw"));
        runtime.stage().removeChild(root);
    }
}

TEST_F(SceneStoreTest, KeptReplyIsStoredWithoutPasswordAndDeviceKey) {
    start();
    Value record = Value::object(
        {{"dt", Value::object({{"errortxt", "ok"}, {"parola", "pw123456"}, {"authKey", "k9"}})}, {"fromCache", false}});
    scene().keepStartupReply(record);
    EXPECT_EQ(scene().lists.lastReplyFromHandler1, record);  // the device key stays in memory
    Value kept = flushed()["lastReplyFromHandler2"];
    // Comparing the whole object proves that both secrets are gone and that nothing else was
    // added.
    EXPECT_EQ(kept["dt"], Value::object({{"errortxt", "ok"}}));
}

TEST_F(SceneStoreTest, StoredCallsNamingOtherHandlersAreDropped) {
    // The one call in this test whose funct and functionHandler are both accepted. The two
    // variants below change one field each, so each check is tested by itself.
    Value claim = Value::object({{"variables", Value::object({{"callId", 1}})},
                                 {"remoting", true},
                                 {"callId", 1},
                                 {"funct", "UsersService.consumaBonus"},
                                 {"functionHandler", "completeHandlerConsumaBonus"}});
    Value other = claim;
    other.set("funct", "UsersService.deleteAccount");
    Value otherHandler = claim;
    otherHandler.set("functionHandler", "goExit");
    store.preset(app::Scene::kStoreName,
                 Value::object({{"callsToPHP", Value::array({other, claim, otherHandler, Value("junk")})}}));
    // The accepted call sits between the rejected ones, so a filter that stops at the first bad
    // entry would lose it. The text "junk" is not a call at all and is dropped too.
    start();
    EXPECT_EQ(scene().lists.callsToPHP, Value::array({claim}));
    // The shortened queue is also written back, so dropped calls do not return on the next run.
    EXPECT_EQ(flushed()["callsToPHP"], scene().lists.callsToPHP);
    EXPECT_TRUE(logged("UsersService.deleteAccount"));
    EXPECT_TRUE(logged("goExit"));
}

TEST_F(SceneStoreTest, LaunchHoursAreWholeHoursOrZero) {
    struct Case {
        const char* text;
        int hour;
    };
    // Accepts one or two digits from 0 to 23 and turns everything else into 0: "07" gives 7, while
    // "24", "7.5" and " 7" with its space give 0.
    for (Case c : {Case{"0", 0}, Case{"7", 7}, Case{"07", 7}, Case{"23", 23}, Case{"24", 0}, Case{"-1", 0},
                   Case{"7.5", 0}, Case{" 7", 0}, Case{"", 0}, Case{"<b>1</b>", 0}, Case{"100", 0}}) {
        EXPECT_EQ(app::scene_store::wholeHour(c.text), c.hour) << c.text;
    }
    // The whole text must be an hour. The closing time begins with 22 but has markup after it, so
    // it becomes 0 and not 22.
    launch = {{"oradestart", "21"}, {"oradeinchidere", "22\"><script>"}};
    start();
    EXPECT_EQ(scene().table.oradestart, 21);
    EXPECT_EQ(scene().table.oradeinchidere, 0);
}

TEST_F(SceneStoreTest, FailedFlushIsLoggedAndTheValuesStayInMemory) {
    start();
    // Makes just the next flush fail. The new value must remain usable in memory although the
    // storage never received it.
    store.failFlushes(1);
    scene().writeKey("vazutDemo", true);
    EXPECT_TRUE(logged("flush failed"));
    EXPECT_EQ(scene().shO->data["vazutDemo"], Value(true));
    EXPECT_FALSE(flushed().has("vazutDemo"));
    // A failure the store has logged itself (once a run) is not logged again here.
    lines.clear();
    // The last argument marks the failure as already logged by the store, so writeKey has to stay
    // quiet while still keeping the value.
    store.failFlushes(1, "read-only", true);
    scene().writeKey("vazutDemo", false);
    EXPECT_FALSE(logged("flush failed"));
    EXPECT_EQ(scene().shO->data["vazutDemo"], Value(false));
}

TEST(DiagnosticsTimeStamp, HasNoLeadingZeros) {
    // 5 March 2026 09:07:03 local time.
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so month 2 is March and must print as 3.
    t.tm_year = 126;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 7;
    t.tm_sec = 3;
    // Lets mktime work out daylight saving time itself; a fixed value could shift the hour in some
    // time zones.
    t.tm_isdst = -1;
    // mktime reads the fields as local time and returns seconds, hence the factor 1000. The
    // expected text therefore holds in any time zone.
    double ms = static_cast<double>(std::mktime(&t)) * 1000;
    EXPECT_EQ(app::scene_store::diagnosticsTimeStamp(ms), "3/5 9:7:3");
}

}  // namespace
