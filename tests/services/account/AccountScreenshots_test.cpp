// Headless renders of the account windows in both languages, written under the build folder
// (screenshots/) to be looked at: the settings page, the dialog in each of its modes and the
// language window. The test checks that every shown text found its glyphs and that no
// password shows in the clear.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/display/TextField.h"
#include "platform/render/TextLayout.h"
#include "services/support/AccountFixture.h"

namespace services::testing {
namespace {

using Texts = std::map<int, std::string>;

// The code ends up in the identity, the picture's file name and the test's name; the texts are
// keyed by their slot in the scene's text table.
struct Language {
    const char* code;
    Texts texts;
};

// Only the listed slots are replaced, and the others keep what the base fixture put there. Both
// languages list the same numbers, so a new text has to be added to both or one language renders
// the fixture's text. Letters such as Ș, ț and ă put the glyph check to work in the Romanian half.
const Language kLanguages[] = {
    {"en",
     {{1, "Delete account"}, {18, "Choose a user name"}, {72, "Password"}, {74, "Wrong user name or password."},
      {75, "Log in"}, {169, "Continue"}, {170, "At most 12 characters: letters, digits, space, - and ."},
      {210, "User name"}, {211, "Password"}, {235, "Choose your language"},
      {323, "To delete your account, enter your password."}, {325, "Change password"}, {327, "New password"},
      {328, "Current password"}, {332, "Enter your e-mail address"}, {333, "E-mail"},
      {334, "Repeat the e-mail address"}, {336, "Messages: friends only"}, {337, "Messages: everyone"},
      {338, "Forgot password"}, {340, "Log in"}, {341, "Change"}, {342, "Rules"}, {343, "Who can send you messages"},
      {344, "Delete your account"}, {345, "Forgot your password?"}, {346, "Connect your social account"},
      {347, "E-mail"}, {348, "User name"}, {349, "Account settings"}}},
    {"ro",
     {{1, "Șterge contul"}, {18, "Alege un nume de utilizator"}, {72, "Parolă"},
      {74, "Nume de utilizator sau parolă greșită."}, {75, "Autentificare"}, {169, "Continuă"},
      {170, "Maxim 12 caractere: litere, cifre, spațiu, - și ."}, {210, "Nume de utilizator"}, {211, "Parolă"},
      {235, "Alege limba"}, {323, "Ca să ștergi contul, introdu parola."}, {325, "Schimbă parola"},
      {327, "Parola nouă"}, {328, "Parola actuală"}, {332, "Introdu adresa de e-mail"}, {333, "E-mail"},
      {334, "Repetă adresa de e-mail"}, {336, "Mesaje: doar de la prieteni"}, {337, "Mesaje: de la toți"},
      {338, "Am uitat parola"}, {340, "Autentificare"}, {341, "Schimbă"}, {342, "Regulament"},
      {343, "Cine îți poate trimite mesaje"}, {344, "Șterge-ți contul"}, {345, "Ți-ai uitat parola?"},
      {346, "Conectează contul social"}, {347, "E-mail"}, {348, "Nume de utilizator"}, {349, "Setări cont"}}},
};

// One value serves as the stored password and as the typed one, so a single search finds either.
// It must not occur inside a normal text, or the search would report that text.
constexpr const char* kPassword = "s3cret-Pw";

// Whether any shown text holds the password in the clear.
bool showsPassword(const platform::DisplayObject& node) {
    // The search looks at the text as shown and not as typed, so a masked field passes although it
    // holds the password. Fields that are themselves invisible are skipped.
    if (auto* t = dynamic_cast<const platform::TextField*>(&node); t && t->visible() && t->shownText().find(kPassword) != std::string::npos)
        return true;
    // Containers are searched to their full depth, and the first hit ends the search.
    if (auto* c = dynamic_cast<const platform::DisplayObjectContainer*>(&node))
        for (const auto& child : c->children())
            if (showsPassword(*child)) return true;
    return false;
}

class AccountShots : public AccountTest, public ::testing::WithParamInterface<Language> {
protected:
    // The base SetUp runs first, since the language's texts are written over the table it
    // prepared. The address holds angle brackets, which the settings page has to show as plain
    // characters.
    void SetUp() override {
        AccountTest::SetUp();
        for (const auto& [index, text] : GetParam().texts) scene().lists.langs[static_cast<std::size_t>(index)] = text;
        auto& id = scene().identity;
        id.username = "Ana-Maria 7";
        id.adresaEmail = "ana<maria>@mail.test";
        id.pass2 = kPassword;
        id.limba = GetParam().code;
    }
    // The step comes first so that the picture and both checks see the window after its latest
    // changes. A name such as "account-login" becomes account-login-ro.png. The checks are not
    // fatal, so one bad window does not stop the later pictures of the same test.
    void shoot(const std::string& name) {
        runtime.step();
        std::filesystem::path dir = std::filesystem::path(POKER_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        std::string file = (dir / (name + "-" + GetParam().code + ".png")).string();
        std::string error;
        EXPECT_TRUE(runtime.saveScreenshot(file, &error)) << error;
        EXPECT_EQ(apptest::unknownGlyphs(scene()), 0) << name;
        EXPECT_FALSE(showsPassword(scene())) << name;
    }
    void closeDialog() { account->emailWIN.remove(); }
};

TEST_P(AccountShots, SettingsPage) {
    account->addSetariCont();
    shoot("account-settings");
}

// The password is typed into each dialog that asks for one, since an empty field could not reveal
// it. Every dialog is closed before the next opens, so that each picture shows a single mode.
TEST_P(AccountShots, DialogInEveryMode) {
    account->addSetariCont();
    account->addEmailWin();
    type(dialog()->txt3, "ana@mail.test");
    shoot("account-email");
    closeDialog();
    account->addChangeUserWin();
    type(dialog()->txt3, "Ana-Maria 7");
    shoot("account-username");
    closeDialog();
    account->addPassWin();
    type(dialog()->txt3, kPassword);
    type(dialog()->txt5, kPassword);
    shoot("account-password");
    closeDialog();
    // Passing text 74 opens the log-in window with the message for a wrong name or password in
    // place of its usual prompt.
    account->addLoginWin(scene().lists.langs[74]);
    type(dialog()->txt3, "Ana-Maria 7");
    type(dialog()->txt5, kPassword);
    shoot("account-login");
    closeDialog();
    account->addDeleteWin();
    type(dialog()->txt3, kPassword);
    shoot("account-delete");
}

TEST_P(AccountShots, LanguageWindow) {
    account->addLangWin();
    shoot("account-language");
}

// The last argument names each case after its language code, so a failure reads as /en or /ro
// instead of a bare index. Test names allow only letters, digits and underscores, and the codes
// have to stay unique.
INSTANTIATE_TEST_SUITE_P(BothLanguages, AccountShots, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace services::testing
