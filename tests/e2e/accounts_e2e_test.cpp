// The account screens against the test peer, with the whole client headless in this process
// and every step a tap or typing on the stage: a new user name reloads the start-up data into
// the profile page under the new name, a log-in to another account brings that account's
// balance, the main menu's language, top and friends buttons reach their windows and lists,
// and the start-up's prompts open the log-in and e-mail dialogs.
#include <gtest/gtest.h>

#include <chrono>

#include "app/Scene.h"
#include "e2e/support/ClientFixture.h"
#include "lobby/main_menu/MainMenu.h"
#include "platform/display/Stage.h"
#include "services/account/AccountWindows.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using platform::Value;
using Mode = services::AccountDialog::Mode;

// Helpers for the account tests. The client runs in this process and advances while runUntil
// waits, so the waits below go through it. The peer's records are handed out one by one, and a
// test has to take or discard them in order.
class AccountsE2ETest : public ClientFixture {
protected:
    services::AccountWindows& account() { return client->account(); }
    // Typed text goes to the field that has the focus, so the focus is set first.
    void type(const platform::TextFieldPtr& field, const std::string& text) {
        runtime->stage().setFocus(field);
        runtime->stage().textInput(text);
    }
    // Launches and waits for the main menu of the first reply, the overlay gone.
    void toTheMenu() {
        launch();
        ASSERT_TRUE(runUntil([&] { return menuShown() && scene().navigation.NEXT_STEP.empty(); }, 20s)) << peerOutput();
        // A condition that stays false makes runUntil run the client for the full 300 ms, which
        // gives the overlay time to go.
        runUntil([] { return false; }, 300ms);
        // Takes the start-up requests received so far out of the record. Otherwise a later
        // nextStartup would return one from the launch instead of the one the test caused.
        while (waitForRequest("/gatewaypoker.php", 1ms)) {
        }  // the requests so far are handed out
    }
    // The settings page, as the profile page opens it; then one of its buttons.
    void settingsButton(const std::shared_ptr<app::ui::Button> services::AccountSettingsPage::*button) {
        account().addSetariCont();
        ASSERT_TRUE(account().setariCont.shown());
        click(*(account().setariCont.get().get()->*button));
    }
    // Waits for a remoting call of the given method and returns an empty value on timeout. Each
    // look at the record waits 1 ms, so that the client gets to run in between; one long wait
    // would hold up the very client that has to send the call.
    std::optional<Value> nextRemoting(const std::string& method, std::chrono::milliseconds timeout = 10s) {
        std::optional<Value> call;
        runUntil([&] {
            return (call = waitForEntry("remoting", [&](const Value& e) { return e.text("method") == method; }, 1ms))
                .has_value();
        }, timeout);
        return call;
    }
    // Works like nextRemoting, but for the next start-up request not yet handed out.
    std::optional<Value> nextStartup(std::chrono::milliseconds timeout = 15s) {
        std::optional<Value> r;
        runUntil([&] { return (r = waitForRequest("/gatewaypoker.php", 1ms)).has_value(); }, timeout);
        return r;
    }
};

TEST_F(AccountsE2ETest, ANewUserNameReloadsIntoTheProfilePageUnderTheNewName) {
    toTheMenu();
    settingsButton(&services::AccountSettingsPage::b1);
    auto* dialog = account().emailWIN.get().get();
    ASSERT_TRUE(dialog && dialog->mode() == Mode::UserName);
    type(dialog->txt3, "Ana Nou_7.x");
    // The field drops the underscore and keeps the space and the dot. The checks below therefore
    // use the shortened name, not the typed one.
    EXPECT_EQ(dialog->firstInput(), "Ana Nou7.x");
    click(*dialog->but);

    // The success reloads for the profile page; the reply of the reload opens it.
    bool awaitedProfile = false;
    std::optional<Value> request;
    // The waiting page is a passing state, set to profil for the reload and emptied when the reply
    // is handled. It is noted on each look, because an empty value at the end could also mean that
    // no reload was awaited. The first request is kept and not overwritten by a later one.
    ASSERT_TRUE(runUntil([&] {
        awaitedProfile = awaitedProfile || scene().navigation.pageIsWating == "profil";
        if (!request) request = waitForRequest("/gatewaypoker.php", 1ms);
        return request && awaitedProfile && scene().navigation.pageIsWating.empty();
    }, 20s)) << peerOutput();
    EXPECT_EQ(request->text("cod"), "Ana Nou7.x") << "the reload signs in under the new name";
    // The name change was sent before the reload it led to, so the call is already on record and a
    // short wait is enough.
    auto call = nextRemoting("schimbaNume", 1s);
    ASSERT_TRUE(call);
    EXPECT_EQ((*call)["args"][0].text("email"), "Ana Nou7.x");
    EXPECT_EQ(scene().identity.username, "Ana Nou7.x");
    EXPECT_FALSE(account().emailWIN.shown()) << "the reload closed the windows";
    // The new name must also be in the stored identity, not just in the scene.
    EXPECT_EQ(credentials.loadIdentity().identity.username, "Ana Nou7.x");
}

TEST_F(AccountsE2ETest, ALogInToAnotherAccountReplacesTheBalance) {
    toTheMenu();
    const std::string otherName = scene().identity.username;
    const std::string otherPassword = scene().identity.pass2;
    // Gives the first guest a balance that can be recognised. It is set on the peer, so the client
    // can learn of it only by signing in to that account.
    ASSERT_TRUE(control().post("/world/account", Value::object({{"username", otherName}, {"credits", 123456}})))
        << control().lastError();

    // Another device: a new guest of its own.
    ASSERT_TRUE(credentials.erase(platform::CredentialStore::kIdentityName).ok());
    // With the stored identity erased and the saved data replaced by an empty object, the second
    // launch finds nothing of the first guest.
    store.preset("tolvarinec2", Value::object());
    toTheMenu();
    // These two conditions make the end of the test meaningful: if the second launch had kept the
    // first guest, the name and balance would match without any log-in.
    ASSERT_NE(scene().identity.username, otherName);
    ASSERT_NE(scene().balances.credits, 123456);

    settingsButton(&services::AccountSettingsPage::b4);
    auto* dialog = account().emailWIN.get().get();
    ASSERT_TRUE(dialog && dialog->mode() == Mode::LogIn);
    type(dialog->txt3, otherName);
    type(dialog->txt5, otherPassword);
    click(*dialog->but);
    ASSERT_TRUE(nextRemoting("login")) << peerOutput();
    ASSERT_TRUE(runUntil([&] { return scene().balances.credits == 123456; }, 20s))
        << scene().balances.credits << "\n" << peerOutput();
    EXPECT_EQ(scene().identity.username, otherName);
    // Name and password must both be replaced in the store; keeping the second guest's password
    // would pair it with the wrong account.
    EXPECT_EQ(credentials.loadIdentity().identity, (platform::Identity{otherName, otherPassword}));
}

TEST_F(AccountsE2ETest, TheMenusButtonsReachTheirWindowsAndLists) {
    toTheMenu();
    clickMenu("btop");
    auto top = nextRemoting("getTop");
    ASSERT_TRUE(top) << peerOutput();
    EXPECT_EQ((*top)["args"][0].text("tip"), "zilnic");
    // The top list and the friends list share this one scene list. Filling it here first is what
    // gives the later check for an empty list its meaning.
    ASSERT_TRUE(runUntil([&] { return scene().lists.prieteni.size() > 0; }, 10s)) << "the top list fills the scene's list";

    runUntil([] { return false; }, 300ms);  // the overlay goes
    clickMenu("bfriends");
    ASSERT_TRUE(nextRemoting("getFriends")) << peerOutput();
    ASSERT_TRUE(runUntil([&] { return scene().lists.prieteni.size() == 0; }, 10s)) << "a new guest has no friends yet";

    // The overlay catches taps on what lies below it, so the next menu button is pressed after it
    // has gone.
    runUntil([] { return false; }, 300ms);
    clickMenu("b1");
    ASSERT_TRUE(account().langWin.shown());
    click(*account().langWin->b1);
    // A new language is fetched with a whole start-up request. The request is checked for the
    // language code first, then the scene for the texts that the reply brings.
    auto request = nextStartup();
    ASSERT_TRUE(request) << peerOutput();
    EXPECT_EQ(request->text("lang"), "ro");
    ASSERT_TRUE(runUntil([&] { return menuShown() && scene().lists.langs[235] == "Alege limba"; }, 15s))
        << "the reply brings the Romanian texts";
}

TEST_F(AccountsE2ETest, TheSocialLoginSignsTheLinkedAccountInWithItsNewPassword) {
    toTheMenu();
    const std::string name = scene().identity.username;
    // Kept to show below that the sign-in uses another password than the guest's first one.
    const std::string before = scene().identity.pass2;
    settingsButton(&services::AccountSettingsPage::bFace);
    EXPECT_TRUE(account().setariCont->over->visible());
    std::optional<Value> login;
    // This request goes to a path of its own, so nextStartup would not find it.
    runUntil([&] { return (login = waitForRequest("/php/gatewaydunevomobilf.php", 1ms)).has_value(); }, 15s);
    ASSERT_TRUE(login) << peerOutput();
    EXPECT_EQ(login->text("cod").size(), 5u);
    EXPECT_FALSE(login->text("credits").empty()) << "a guest brings its balance";
    auto request = nextStartup();
    // The start-up request that follows the social login keeps the name but carries the new
    // password.
    ASSERT_TRUE(request) << peerOutput();
    EXPECT_EQ(request->text("cod"), name);
    EXPECT_NE(request->text("parola"), before) << "the linked account's new password signs in";
    ASSERT_TRUE(runUntil([&] { return scene().navigation.pageIsWating.empty() && scene().balances.credits > 0.1; }, 15s));
    EXPECT_EQ(status(), "") << "the new password was taken";
    // The test cannot know the new password beforehand, so the stored one is compared with the one
    // the client sent.
    EXPECT_EQ(credentials.loadIdentity().identity, (platform::Identity{name, request->text("parola")}));
}

TEST_F(AccountsE2ETest, ARejectedPasswordOpensTheLogInDialog) {
    // The scenario is loaded before the launch, because the reply to the first sign-in is the one
    // that has to be a rejection.
    ASSERT_TRUE(control().loadScenarioFile(std::string(POKER_SOURCE_DIR) + "/tools/testpeer/scenarios/startup-wrong-password.json"))
        << control().lastError();
    launch();
    ASSERT_TRUE(runUntil([&] { return account().emailWIN.shown(); }, 20s)) << peerOutput();
    EXPECT_EQ(account().emailWIN->mode(), Mode::LogIn);
    EXPECT_EQ(account().emailWIN->txt1->text(), scene().lists.langs[74]);
    screenshot("account-rejected-password-login-en.png");
}

TEST_F(AccountsE2ETest, TheEmailQuestionOfAPlayerOfManyGamesOpensTheEmailDialog) {
    // The count of 150 has to be in the store before the launch, since the dialog is opened by the
    // start-up without a tap.
    store.preset("tolvarinec2", Value::object({{"jocuri", 150}}));
    launch();
    ASSERT_TRUE(runUntil([&] { return account().emailWIN.shown(); }, 20s)) << peerOutput();
    EXPECT_EQ(account().emailWIN->mode(), Mode::Email);
}

}  // namespace
}  // namespace e2e
