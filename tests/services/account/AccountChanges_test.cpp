// The account changes as the player makes them: the dialog's confirm sends its call with the
// record's keys, and every reply code of every call does what it stands for (a message in the
// dialog's first line, a reload into the profile page with the new identity stored, the
// deletion forgetting the identity); a reply that finds its dialog gone changes nothing, the
// e-mail change reloads on any reply, and the messages switch follows the server's state.
#include "services/account/AccountChanges.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/windows/LoadingOverlay.h"
#include "services/support/AccountFixture.h"

namespace services::testing {
namespace {

using platform::Value;
using Mode = AccountDialog::Mode;

// The old identity is put in three places: the scene, the local store (the name only) and the
// credentials. A test can then check each copy and notice one that was left behind or changed too
// early.
class AccountChangesTest : public AccountTest {
protected:
    // The base SetUp comes first because the scene, the account and the credentials are used right
    // after it. The settings page is opened last; tests read its infotxt and txt2 and tap its b8
    // button.
    void SetUp() override {
        AccountTest::SetUp();
        auto& id = scene().identity;
        id.username = "oldname";
        id.pass2 = "oldpass1";
        id.useru = "77";
        scene().balances.credits = 5000;
        scene().shO->data.set("uname2", "oldname");
        ASSERT_TRUE(credentials.saveIdentity({"oldname", "oldpass1"}, platform::IdentitySave::ReplaceOnPurpose).ok());
        account->addSetariCont();
    }
    // Opens the dialog in `mode`, fills its inputs and presses its confirm button.
    void confirm(Mode mode, const std::string& first, const std::string& second = {}) {
        // The mode decides which opener runs, and after that each dialog is driven alike: txt3
        // takes the first input, txt5 the second, and but confirms. An empty second input leaves
        // txt5 untouched. A failing ASSERT_TRUE ends only this helper, and the calling test
        // carries on.
        switch (mode) {
        case Mode::Email: account->addEmailWin(); break;
        case Mode::UserName: account->addChangeUserWin(); break;
        case Mode::Password: account->addPassWin(); break;
        case Mode::LogIn: account->addLoginWin(); break;
        case Mode::Delete: account->addDeleteWin(); break;
        }
        ASSERT_TRUE(dialog());
        type(dialog()->txt3, first);
        if (!second.empty()) type(dialog()->txt5, second);
        tap(*dialog()->but);
    }
    // Loads the identity from the credentials at each call, so it shows what was really saved and
    // not what the scene holds.
    platform::Identity stored() { return credentials.loadIdentity().identity; }
    bool loadingShown() { return scene().loading().shown(); }
};

TEST_F(AccountChangesTest, EachConfirmSendsItsCallWithTheRecordsKeys) {
    struct Case {
        Mode mode;
        std::string first, second;
        const char* target;
        std::vector<std::pair<std::string, std::string>> keys;
    };
    // The same key carries different things in different calls. A rename sends the new name as
    // email; a password change sends the new password as email and the current one as email2; a
    // log-in sends the name as email, its password as email2 and the present name as oldusername.
    const Case cases[] = {
        {Mode::UserName, "Newname 1", "", "UsersService.schimbaNume", {{"email", "Newname 1"}}},
        {Mode::Password, "oldpass1", "newpass2", "UsersService.schimbaParola", {{"email2", "oldpass1"}, {"email", "newpass2"}}},
        {Mode::LogIn, "other", "otherpw", "UsersService.login",
         {{"email", "other"}, {"email2", "otherpw"}, {"oldusername", "oldname"}}},
        {Mode::Delete, "oldpass1", "", "UsersService.deleteAccount", {{"email", "oldpass1"}}},
        {Mode::Email, "a@b.test", "a@b.test", "UsersService.schimbaEmail", {{"email", "a@b.test"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // No reply is sent in this test, so the dialog and the overlay of the previous row are
        // still up. Both have to go before the next confirm, since the overlay would take the tap.
        account->emailWIN.remove();
        dropLoadingOverlay();
        confirm(c.mode, c.first, c.second);
        const auto call = remoting->sent().back();
        EXPECT_EQ(call.target, c.target);
        EXPECT_EQ(call.record.text("uid"), "77");
        EXPECT_EQ(call.record.text("joc"), "dunevo");
        EXPECT_EQ(call.record.text("cod"), "code777");
        EXPECT_TRUE(call.record["callId"].isNumber());
        EXPECT_EQ(call.record.number("version"), 144);
        for (const auto& [key, value] : c.keys) EXPECT_EQ(call.record.text(key), value) << key;
        // Five keys are common to the calls: uid, joc, cod, callId and version. A log-in adds
        // three and so has to count eight; the exact size catches a key that nobody listed.
        EXPECT_EQ(call.record.size(), 5 + c.keys.size());
        EXPECT_EQ(loadingShown(), c.mode != Mode::Email) << "the e-mail change is a background request";
    }
}

TEST_F(AccountChangesTest, EveryReplyCodeOfEveryCall) {
    // Message puts a text into the dialog's first line, Reload starts the game data anew, Deleted
    // closes the dialog and writes to the settings page, and Nothing leaves the prompt as it was.
    enum class Then { Message, Reload, Deleted, Nothing };
    struct Case {
        Mode mode;
        Value code;
        Then then;
        int text = 0;
    };
    // A code has meaning only together with its call: 1 is success for a log-in and a deletion but
    // message 171 for a rename or a new password, where 4 is success. Codes without a meaning, and
    // an undefined reply, must leave the dialog alone. The last row sends "1" as text, which has
    // to work like the number.
    const Case cases[] = {
        {Mode::UserName, 0, Then::Message, 330}, {Mode::UserName, 2, Then::Message, 330},
        {Mode::UserName, 1, Then::Message, 171}, {Mode::UserName, 3, Then::Message, 329},
        {Mode::UserName, 5, Then::Message, 20},  {Mode::UserName, 4, Then::Reload},
        {Mode::UserName, 9, Then::Nothing},      {Mode::UserName, Value(), Then::Nothing},
        {Mode::Password, 0, Then::Message, 324}, {Mode::Password, 2, Then::Message, 324},
        {Mode::Password, 1, Then::Message, 171}, {Mode::Password, 3, Then::Message, 329},
        {Mode::Password, 4, Then::Reload},       {Mode::Password, 7, Then::Nothing},
        {Mode::Delete, 0, Then::Message, 74},    {Mode::Delete, 2, Then::Message, 74},
        {Mode::Delete, 1, Then::Deleted},        {Mode::Delete, 4, Then::Nothing},
        {Mode::LogIn, 0, Then::Message, 74},     {Mode::LogIn, 2, Then::Message, 74},
        {Mode::LogIn, 1, Then::Reload},          {Mode::LogIn, 4, Then::Nothing},
        {Mode::LogIn, "1", Then::Reload},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 100 + static_cast<int>(c.code.toNumber()));
        // The rows share one fixture, so what the row before left is cleared: its dialog, and the
        // settings page line into which a deletion writes text 322.
        account->emailWIN.remove();
        account->setariCont->infotxt->setText("");
        // The reload counter runs on across the rows, so each row compares its own difference.
        const int reloadsBefore = startup.mobilInits;
        confirm(c.mode, "abc", "defgh");
        // The dialog and its prompt are taken before the reply, because a deletion removes the
        // dialog from emailWIN and its first line is still compared afterwards.
        auto shown = account->emailWIN.get();
        const std::string prompt = shown->txt1->text();
        ASSERT_TRUE(remoting->answer(c.code));
        runtime.step();
        EXPECT_FALSE(loadingShown()) << "every reply hides the overlay";
        EXPECT_EQ(startup.mobilInits - reloadsBefore, c.then == Then::Reload ? 1 : 0);
        EXPECT_EQ(shown->txt1->text(), c.then == Then::Message ? text(c.text) : prompt);
        EXPECT_EQ(account->emailWIN.shown(), c.then != Then::Deleted);
        EXPECT_EQ(account->setariCont->infotxt->text(), c.then == Then::Deleted ? text(322) : "");
        if (c.then == Then::Reload) {
            EXPECT_EQ(scene().navigation.pageIsWating, "profil");
        }
        // A reload leaves "profil" waiting. It is cleared so that the next Reload row has to set
        // it again to pass.
        scene().navigation.pageIsWating.clear();
    }
}

// The name that counts is the one sent with the call. After the field is changed to "X" the reply
// must still store "Newname 1", in the scene, the local store and the credentials alike. The
// password is not part of this call, so the saved identity keeps "oldpass1".
TEST_F(AccountChangesTest, ANewNameIsStoredAndSignsInAfterTheReload) {
    confirm(Mode::UserName, "Newname 1");
    type(dialog()->txt3, "X");  // edited while the reply is on its way
    ASSERT_TRUE(remoting->answer(4));
    EXPECT_EQ(scene().identity.username, "Newname 1") << "the name the server took";
    EXPECT_EQ(store.flushed("tolvarinec2")["uname2"].toText(), "Newname 1");
    EXPECT_TRUE(store.flushed("tolvarinec2")["unamechange"].looseEquals(Value(1)));
    EXPECT_EQ(stored(), (platform::Identity{"Newname 1", "oldpass1"}));
}

// The credits start at 5000 from SetUp, so the 0 after the reply shows that they were cleared. The
// new password goes to the scene and the credentials, with the name unchanged.
TEST_F(AccountChangesTest, ANewPasswordIsStoredAndTheBalancesWaitForTheReload) {
    confirm(Mode::Password, "oldpass1", "newpass2");
    ASSERT_TRUE(remoting->answer(4));
    EXPECT_EQ(scene().identity.pass2, "newpass2");
    EXPECT_EQ(stored(), (platform::Identity{"oldname", "newpass2"}));
    EXPECT_EQ(scene().balances.credits, 0);
    EXPECT_EQ(scene().balances.creditsazi, 0);
    EXPECT_TRUE(store.flushed("tolvarinec2")["unamechange"].looseEquals(Value(1)));
    EXPECT_FALSE(store.flushed("tolvarinec2").has("pass2")) << "the password stays out of the local store";
}

// Both halves of the identity change together: a new name saved with the old password could not
// sign in. The one reload then runs for the new account.
TEST_F(AccountChangesTest, ALogInReplacesTheStoredIdentityOnPurpose) {
    confirm(Mode::LogIn, "other", "otherpw");
    ASSERT_TRUE(remoting->answer(1));
    EXPECT_EQ(scene().identity.username, "other");
    EXPECT_EQ(scene().identity.pass2, "otherpw");
    EXPECT_EQ(stored(), (platform::Identity{"other", "otherpw"}));
    EXPECT_EQ(store.flushed("tolvarinec2")["uname2"].toText(), "other");
    EXPECT_EQ(scene().balances.credits, 0) << "until the new account's reply brings its balance";
    EXPECT_EQ(startup.mobilInits, 1);
}

TEST_F(AccountChangesTest, AConfirmedDeletionForgetsTheIdentity) {
    // A kept reply in memory, its copy in the store and GOTDATA are set up first. Without them the
    // checks below would pass even if the deletion cleared nothing.
    scene().lists.lastReplyFromHandler1 = Value::object({{"dt", Value::object({{"errortxt", "ok"}})}});
    scene().shO->data.set("lastReplyFromHandler2", scene().lists.lastReplyFromHandler1);
    scene().flags.GOTDATA = true;
    confirm(Mode::Delete, "oldpass1");
    ASSERT_TRUE(remoting->answer(1));
    EXPECT_TRUE(credentials.loadIdentity().notFound());
    const Value kept = store.flushed("tolvarinec2");
    EXPECT_FALSE(kept.has("uname2")) << "the next start begins a new guest";
    EXPECT_FALSE(kept.has("lastReplyFromHandler2"));
    EXPECT_FALSE(scene().flags.GOTDATA);
}

TEST_F(AccountChangesTest, ASuccessAfterItsDialogClosedDoesNothing) {
    // These are the success codes of the three calls, the replies that would otherwise store an
    // identity and reload.
    for (auto [mode, code] : {std::pair{Mode::UserName, 4}, {Mode::Password, 4}, {Mode::LogIn, 1}}) {
        confirm(mode, "abc", "defgh");
        dropLoadingOverlay();  // it would take the tap
        tap(*dialog()->xbut);
        EXPECT_FALSE(account->emailWIN.shown());
        // An open dialog is not enough for a reply to act; it has to be the one that asked. In the
        // LogIn row the new dialog even has the same mode, so comparing modes would not tell the
        // two apart.
        account->addLoginWin();  // another dialog in its place
        ASSERT_TRUE(remoting->answer(code));
        EXPECT_EQ(startup.mobilInits, 0);
        EXPECT_EQ(scene().identity.username, "oldname");
        EXPECT_EQ(stored(), (platform::Identity{"oldname", "oldpass1"}));
        EXPECT_EQ(dialog()->txt1->text(), text(75)) << "no message in a dialog that did not ask";
        account->emailWIN.remove();
    }
}

TEST_F(AccountChangesTest, TheEmailChangeShowsTheAddressAndReloadsOnAnyReply) {
    // The address contains <b> because it is shown as HTML text: it has to appear escaped inside
    // the font tag, not act as markup.
    confirm(Mode::Email, "me<b>@mail.test", "me<b>@mail.test");
    EXPECT_FALSE(account->emailWIN.shown()) << "the e-mail dialog closes itself after the call";
    EXPECT_EQ(account->setariCont->txt2->htmlText(), text(347) + ": <font color='#ffee00'>me&lt;b&gt;@mail.test</font>");
    // 0 means a failure message in the other dialogs' calls; here it still leads to the reload.
    ASSERT_TRUE(remoting->answer(0));
    EXPECT_EQ(startup.mobilInits, 1);
    EXPECT_EQ(scene().navigation.pageIsWating, "profil");
    // The call is made directly, without a dialog. The count stays at the 1 from the first reply,
    // so the fault caused no second reload.
    account->changes().changeEmail("x@y.test");
    ASSERT_TRUE(remoting->fault());
    EXPECT_EQ(startup.mobilInits, 1) << "a fault is ignored";
}

// The label follows the number in the reply and not the tap: 0 gives text 336 and 1 gives text
// 337. The step between the two taps is needed because the overlay of the first call would take
// the second one.
TEST_F(AccountChangesTest, TheMessagesSwitchMirrorsTheServersState) {
    tap(*account->setariCont->b8);
    EXPECT_EQ(remoting->sent().back().target, "UsersService.changeMsgFromAll");
    ASSERT_TRUE(remoting->answer(0));
    EXPECT_EQ(scene().identity.msgFromAll, 0);
    EXPECT_EQ(account->setariCont->b8->label(), text(336));
    runtime.step();  // the overlay goes
    tap(*account->setariCont->b8);
    ASSERT_TRUE(remoting->answer(1));
    EXPECT_EQ(account->setariCont->b8->label(), text(337));
}

}  // namespace
}  // namespace services::testing
