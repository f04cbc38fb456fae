// The account windows as the player uses them: the dialog's inputs keep to their limits and
// hide passwords, its confirm checks them before any call, the openers open one dialog at a
// time, the settings page shows the account (the password masked, player-written values
// escaped) and leads to every change, and the language window reloads in the chosen language.
#include "services/account/AccountWindows.h"

#include <gtest/gtest.h>

#include "app/AdvertObject.h"
#include "app/back/BackNavigation.h"
#include "app/windows/LoadingOverlay.h"
#include "services/support/AccountFixture.h"

namespace services::testing {
namespace {

using platform::Value;
using Mode = AccountDialog::Mode;

// Counts the calls to gogoFace, so a test can tell that the Facebook button reached the advert
// object without any real login.
struct RecordingAdvert : app::AdvertObject {
    void gogoFace() override { ++opened; }
    int opened = 0;
};

class AccountWindowsTest : public AccountTest {
protected:
    void SetUp() override {
        settings.set("siteHost", "site.test");
        AccountTest::SetUp();
        scene().identity.username = "ana";
        scene().identity.pass2 = "pw-9x8y";
    }
};

TEST_F(AccountWindowsTest, TheUserNameTakesTwelveLettersDigitsSpacesDashesAndDots) {
    account->addChangeUserWin();
    // Sixteen characters are typed. The underscore is refused and takes up no place, which leaves
    // "AnaMaria-7.x Yz" with 15; the limit of 12 then cuts just before the space.
    type(dialog()->txt3, "Ana_Maria-7.x Yz");
    EXPECT_EQ(dialog()->firstInput(), "AnaMaria-7.x") << "no \"_\" and no 13th character";
    EXPECT_FALSE(dialog()->input2->visible());
    EXPECT_EQ(dialog()->txt1->text(), text(18));
    EXPECT_EQ(dialog()->txt2->text(), text(170));
    EXPECT_EQ(dialog()->but->label(), text(169));
    // An opener leaves a dialog that is already shown as it is, so the user name dialog has to go
    // before the login dialog can appear.
    account->emailWIN.remove();
    account->addLoginWin();
    type(dialog()->txt3, "abcdefghijklmn");
    EXPECT_EQ(dialog()->firstInput(), "abcdefghijkl");
    // The second input has a longer limit than the first: 40 characters typed, 30 kept.
    type(dialog()->txt5, std::string(40, 'p'));
    EXPECT_EQ(dialog()->secondInput(), std::string(30, 'p'));
}

TEST_F(AccountWindowsTest, EveryPasswordInputHidesItsCharactersAndStartsEmpty) {
    // One real password and two placeholder texts that can stand in its place. None of them may be
    // filled in for the player, so the first input has to be empty in all three rounds.
    for (const char* stored : {"pw-9x8y", "* hidden *", "* ascunsa *"}) {
        SCOPED_TRACE(stored);
        scene().identity.pass2 = stored;
        account->addPassWin();
        EXPECT_EQ(dialog()->firstInput(), "") << "the player types the current password";
        EXPECT_TRUE(dialog()->txt3->displayAsPassword());
        EXPECT_TRUE(dialog()->txt5->displayAsPassword());
        EXPECT_EQ(dialog()->txt1->text(), text(325));
        // Without this the next round would get the same dialog back, built while the previous
        // value was stored.
        account->emailWIN.remove();
    }
    account->addLoginWin();
    // In the login dialog the first input takes the user name and stays readable; the second one
    // is the password.
    EXPECT_FALSE(dialog()->txt3->displayAsPassword());
    EXPECT_TRUE(dialog()->txt5->displayAsPassword());
    account->emailWIN.remove();
    account->addDeleteWin();
    EXPECT_TRUE(dialog()->txt3->displayAsPassword());
    EXPECT_FALSE(dialog()->input2->visible());
    EXPECT_FALSE(dialog()->txt4->visible());
    type(dialog()->txt3, "pw-9x8y");
    // The mask has one asterisk per character: "pw-9x8y" has seven characters and shows seven
    // asterisks.
    EXPECT_EQ(dialog()->txt3->shownText(), "*******");
}

TEST_F(AccountWindowsTest, TheEmailDialogSendsOnlyTwoEqualAddresses) {
    account->addEmailWin();
    type(dialog()->txt3, "ana@mail.test");
    tap(*dialog()->but);
    EXPECT_TRUE(remoting->sent().empty()) << "nothing while the second input is empty";
    // The dialog reports a problem in its own first line and stays open: text 332 for the empty
    // input here, text 335 for two addresses that differ.
    EXPECT_EQ(dialog()->txt1->text(), text(332));
    type(dialog()->txt5, "ana@mail.tst");
    tap(*dialog()->but);
    EXPECT_TRUE(remoting->sent().empty());
    EXPECT_EQ(dialog()->txt1->text(), text(335));
    // setText replaces the mistyped address as a whole, so the two inputs are now equal.
    dialog()->txt5->setText("ana@mail.test");
    tap(*dialog()->but);
    ASSERT_EQ(remoting->sent().size(), 1u);
    EXPECT_EQ(remoting->sent()[0].record.text("email"), "ana@mail.test");
    // The dialog closes as soon as the call is sent; no reply has been given at this point.
    EXPECT_FALSE(account->emailWIN.shown());
}

TEST_F(AccountWindowsTest, AConfirmWithAnEmptyInputSendsNothing) {
    // The e-mail mode is left out because the test above covers its empty input.
    for (Mode mode : {Mode::UserName, Mode::Password, Mode::LogIn, Mode::Delete}) {
        if (mode == Mode::UserName) account->addChangeUserWin();
        if (mode == Mode::Password) account->addPassWin();
        if (mode == Mode::LogIn) account->addLoginWin();
        if (mode == Mode::Delete) account->addDeleteWin();
        // Password and LogIn need both inputs, so the first is filled to show that one alone is
        // not enough. The other two modes use a single input, which stays empty.
        if (mode == Mode::Password || mode == Mode::LogIn) type(dialog()->txt3, "only-the-first");
        tap(*dialog()->but);
        EXPECT_TRUE(account->emailWIN.shown());
        account->emailWIN.remove();
    }
    // Checked once after the loop: the connection keeps its calls across the rounds, so a call
    // from any of the four modes would show up here.
    EXPECT_TRUE(remoting->sent().empty());
}

TEST_F(AccountWindowsTest, OneDialogAtATimeWhateverItsMode) {
    account->addLoginWin(text(74));
    // Holding the dialog itself lets the checks below compare identity, and not just the mode,
    // after the other openers have run.
    auto first = account->emailWIN.get();
    EXPECT_EQ(first->mode(), Mode::LogIn);
    EXPECT_EQ(first->txt1->text(), text(74)) << "the rejected password's line";
    account->addEmailWin();
    account->addDeleteWin();
    EXPECT_EQ(account->emailWIN.get(), first);
    EXPECT_EQ(first->mode(), Mode::LogIn);
    tap(*first->xbut);
    EXPECT_FALSE(account->emailWIN.shown());
    account->addLoginWin();
    // Opened without an argument, the login dialog shows its default line, text 75, and nothing of
    // the line passed to the earlier one.
    EXPECT_EQ(dialog()->txt1->text(), text(75));
}

TEST_F(AccountWindowsTest, ATapOnAnInputOpensTheTextInputOnAndroid) {
    // The device maker is set before the dialog is built, and the tap then has to open the text
    // input window.
    device.setDeviceMaker("Android Test");
    account->addChangeUserWin();
    tap(*dialog()->txt3);
    EXPECT_TRUE(scene().windows.textd.shown());
}

TEST_F(AccountWindowsTest, TheSettingsPageShowsTheAccountMaskedAndEscaped) {
    auto& id = scene().identity;
    // A name with markup in it: it has to come out as &lt;b&gt;ana&lt;/b&gt; inside the font tag,
    // or the player's own text would format the page.
    id.username = "<b>ana</b>";
    id.adresaEmail = "a&b@mail.test";
    id.msgFromAll = 0;
    account->addSetariCont();
    auto& page = *account->setariCont.get();
    EXPECT_EQ(page.txt->text(), text(349));
    EXPECT_EQ(page.txt1->htmlText(), text(348) + ": <font color='#ffee00'>&lt;b&gt;ana&lt;/b&gt;</font>");
    EXPECT_EQ(page.txt2->htmlText(), text(347) + ": <font color='#ffee00'>a&amp;b@mail.test</font>");
    EXPECT_EQ(page.txt3->htmlText(), text(72) + ": <font color='#ffee00'>*******</font>");
    EXPECT_EQ(page.b8->label(), text(336));
    EXPECT_EQ(page.bFace->label(), "Facebook Login");
    EXPECT_EQ(page.txt9->htmlText(), "<a href='https://site.test/regulament'>" + text(342) + "</a>");
    EXPECT_FALSE(page.over->visible());
    // The page is built from the identity when it opens, so a changed password text needs a fresh
    // page. The reference `page` belongs to the removed one, which is why the last check goes
    // through setariCont again.
    account->setariCont.remove();
    id.pass2 = "* hidden *";
    account->addSetariCont();
    // A placeholder is shown word for word; only a real password is turned into asterisks.
    EXPECT_EQ(account->setariCont->txt3->htmlText(), text(72) + ": <font color='#ffee00'>* hidden *</font>");
}

TEST_F(AccountWindowsTest, TheSettingsButtonsLeadToEveryChange) {
    auto advert = std::make_shared<RecordingAdvert>();
    root->setAdvertObject(advert);
    account->addSetariCont();
    auto& page = *account->setariCont.get();
    const std::pair<std::shared_ptr<app::ui::Button>, Mode> dialogs[] = {
        {page.b1, Mode::UserName}, {page.b2, Mode::Email}, {page.b3, Mode::Password},
        {page.b4, Mode::LogIn},    {page.b7, Mode::Delete},
    };
    for (const auto& [button, mode] : dialogs) {
        tap(*button);
        // Asserted and not just expected, because the next line would dereference a null dialog.
        ASSERT_TRUE(dialog());
        EXPECT_EQ(dialog()->mode(), mode);
        // If it stayed open, the next button would leave this dialog in place and the mode check
        // would fail.
        account->emailWIN.remove();
    }
    tap(*page.b6);
    ASSERT_EQ(device.openedLinks().size(), 1u);
    EXPECT_EQ(device.openedLinks()[0], "https://site.test/?page=parolauitata");
    tap(*page.bFace);
    EXPECT_EQ(advert->opened, 1);
    EXPECT_TRUE(page.over->visible());
    // The cover takes the first back step: the call reports 1, the cover goes and the settings
    // page stays open beneath it.
    EXPECT_EQ(app::uExitFrame(scene()), 1) << "the back button first hides the cover";
    EXPECT_FALSE(page.over->visible());
    EXPECT_TRUE(account->setariCont.shown());
}

TEST_F(AccountWindowsTest, ALanguageButtonStoresTheChoiceAndReloadsEvenForTheSameLanguage) {
    // The second round picks the language that is already set, and has to reload all the same.
    for (const char* chosen : {"ro", "ro"}) {
        // Both values are set away from their reset state in each round, so the checks below prove
        // that this tap cleared them.
        scene().flags.GOTDATA = true;
        scene().switches.lastCallToGateway = 99;
        const int before = startup.mobilInits;
        account->addLangWin();
        auto window = account->langWin.get();
        EXPECT_EQ(window->txt->text(), text(235));
        account->addLangWin();
        EXPECT_EQ(account->langWin.get(), window) << "one language window at a time";
        tap(*window->b1);
        EXPECT_EQ(scene().identity.limba, chosen);
        // The choice has to be in the flushed store as well as in the scene, or the next launch
        // would not know it.
        EXPECT_EQ(store.flushed("tolvarinec2")["limba2"].toText(), chosen);
        EXPECT_FALSE(scene().flags.GOTDATA);
        EXPECT_EQ(scene().switches.lastCallToGateway, 0);
        EXPECT_TRUE(scene().loading().shown());
        EXPECT_EQ(startup.mobilInits, before + 1);
        account->langWin.remove();
        // The overlay of this round is dropped so that the next round's check cannot pass on a
        // leftover one.
        dropLoadingOverlay();
    }
    account->addLangWin();
    tap(*account->langWin->b2);
    EXPECT_EQ(scene().identity.limba, "en");
    account->langWin.remove();
    account->addLangWin();
    tap(*account->langWin->xbut);
    EXPECT_FALSE(account->langWin.shown());
}

}  // namespace
}  // namespace services::testing
