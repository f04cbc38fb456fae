// The account the start-up signs in with when the local store or the protected storage is new,
// damaged or unreadable, what a reply's password may replace, and replies without a name.
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "services/support/StartupFakes.h"

namespace services::testing {
namespace {

using platform::Identity;

struct Logged : StartupTest {
    Logged() {
        platform::log::setSink([this](platform::log::Level, std::string_view line) { lines.emplace_back(line); });
    }
    ~Logged() override { platform::log::resetSink(); }
    bool logged(std::string_view part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

using StartupIdentityTest = Logged;

TEST_F(StartupIdentityTest, TheStoredIdentityOutlivesTheStoreAndANewGuestReplacesNothing) {
    const Identity kept{"playkept", "keptpass"};
    struct Case {
        const char* what;
        const char* uname2;         // nullptr: a new or damaged store
        std::optional<Identity> pair;
        const char* passwordAlone;  // the earlier format
        bool unreadable;
        // The request, and what is stored after it.
        std::string cod, parola, userNou;
        std::optional<Identity> pairAfter;
        const char* uname2After;
    } cases[] = {
        {"a new store: the pair's name, put back into the store", nullptr, kept, nullptr, false,
         "playkept", "keptpass", "0", kept, "playkept"},
        {"a damaged store's name gives way to the pair's", "playother", kept, nullptr, false,
         "playkept", "keptpass", "0", kept, "playkept"},
        {"a password stored alone gets the store's name", "playkept", std::nullopt, "keptpass", false,
         "playkept", "keptpass", "0", kept, "playkept"},
        {"nothing stored anywhere: a guest, stored as a pair", nullptr, std::nullopt, nullptr, false,
         "play1a2b3c4d", "1a2b3c4d", "1", Identity{"play1a2b3c4d", "1a2b3c4d"}, nullptr},
        {"a password without its name: a guest for the run, the password kept", nullptr, std::nullopt,
         "keptpass", false, "play1a2b3c4d", "1a2b3c4d", "1", std::nullopt, nullptr},
        {"an unreadable storage with the store's name: that name", "playkept", kept, nullptr, true,
         "playkept", "", "0", kept, "playkept"},
        {"an unreadable storage and no name: a guest for the run, nothing replaced", nullptr, kept, nullptr,
         true, "play1a2b3c4d", "1a2b3c4d", "1", kept, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        credentials = platform::FakeCredentialStore{};
        store = platform::FakeLocalStore{};
        newRun();
        if (c.uname2) shO->data.set("uname2", c.uname2);
        if (c.pair) credentials.saveIdentity(*c.pair, platform::IdentitySave::ReplaceOnPurpose);
        if (c.passwordAlone) credentials.save(platform::CredentialStore::kPasswordOnlyName, c.passwordAlone);
        if (c.unreadable) credentials.setFailure("no keyring");
        fire();
        fire();
        scene.frame();
        auto f = lastRequest();
        EXPECT_EQ(f["cod"], c.cod);
        EXPECT_EQ(f["parola"], c.parola);
        EXPECT_EQ(f["userNou"], c.userNou);
        credentials.setFailure("");
        auto after = credentials.loadIdentity();
        if (c.pairAfter)
            EXPECT_EQ(after.identity, *c.pairAfter);
        else
            EXPECT_EQ(after.identity, (Identity{"", c.passwordAlone ? c.passwordAlone : ""}));
        if (c.uname2After)
            EXPECT_EQ(shO->data.text("uname2"), c.uname2After);
        else
            EXPECT_FALSE(shO->data.has("uname2"));
    }
}

// The server names the account that signed in (a guest's name taken, a rename): its pair
// follows the reply, so the next start signs in to the account the server knows.
TEST_F(StartupIdentityTest, AReplyNamingTheSignedInAccountAnewReplacesItsPair) {
    credentials.saveIdentity({"playkept", "keptpass"}, platform::IdentitySave::ReplaceOnPurpose);
    shO->data.set("uname2", "playkept");
    newRun();
    launchAndAnswer(with(goodReply(), "parola", "otherpass"));  // the reply names play1a2b3c4d
    EXPECT_EQ(credentials.loadIdentity().identity, (Identity{"play1a2b3c4d", "otherpass"}));
    EXPECT_EQ(shO->data.text("uname2"), "play1a2b3c4d");
    for (const auto& l : lines) EXPECT_EQ(l.find("otherpass"), std::string::npos) << l;
}

// A guest made for this run beside a password stored without its name (the account of that
// password is not known): the reply's pair does not replace it, and the store keeps no name.
TEST_F(StartupIdentityTest, AReplyForAGuestOfThisRunLeavesAPasswordStoredAloneAndLogsNoSecret) {
    credentials.save(platform::CredentialStore::kPasswordOnlyName, "keptpass");
    newRun();
    launchAndAnswer(with(goodReply(), "parola", "otherpass"));
    EXPECT_EQ(credentials.loadIdentity().identity, (Identity{"", "keptpass"}));
    EXPECT_FALSE(shO->data.has("uname2"));
    EXPECT_EQ(state->identity.pass2, "otherpass") << "this run goes on as the reply says";
    EXPECT_TRUE(logged("is kept"));
    for (const auto& l : lines) {
        EXPECT_EQ(l.find("keptpass"), std::string::npos) << l;
        EXPECT_EQ(l.find("otherpass"), std::string::npos) << l;
    }
}

TEST_F(StartupIdentityTest, AGoodReplyWithoutItsUserNameIsDroppedAsIfItNeverCame) {
    launchAndAnswer(with(goodReply(), "credits", "700"));
    ASSERT_EQ(menu.builds, 1);
    const auto kept = state->lists.lastReplyFromHandler1;
    for (const auto& bad : {without(goodReply(), "username"), with(goodReply(), "username", "")}) {
        clock.advance(11000);
        flow->mobilInit();  // a replay, then a refresh request
        scene.frame();
        const int builds = menu.builds, refreshes = menu.refreshes;
        scene.status = "before";
        answer(with(bad, "credits", "999999"));
        scene.frame();
        EXPECT_EQ(menu.builds, builds);
        EXPECT_EQ(menu.refreshes, refreshes);
        EXPECT_EQ(scene.status, "before");
        EXPECT_EQ(state->identity.username, "play1a2b3c4d");
        EXPECT_EQ(state->balances.credits, 700);
        EXPECT_EQ(state->lists.lastReplyFromHandler1, kept);
        EXPECT_EQ(store.flushed("tolvarinec2")["lastReplyFromHandler2"]["dt"].text("credits"), "700");
    }
    EXPECT_TRUE(logged("without its user name"));

    // On a first start the start action goes on asking.
    newRun();
    store = platform::FakeLocalStore{};
    newRun();
    fire();
    fire();
    scene.frame();
    answer(without(goodReply(), "username"));
    EXPECT_EQ(scene.startActionMs, 5000) << "the start action still repeats the request";
    EXPECT_TRUE(scene.loading);
    EXPECT_EQ(menu.builds, 0);
}

TEST_F(StartupIdentityTest, FlushFailuresTheStoreLoggedAreNotLoggedAgain) {
    for (bool storeLogged : {true, false}) {
        lines.clear();
        store.failFlushes(100, "read-only", storeLogged);
        flow->mobilInit();
        scene.frame();
        EXPECT_EQ(logged("store flush failed"), !storeLogged);
    }
}

}  // namespace
}  // namespace services::testing
