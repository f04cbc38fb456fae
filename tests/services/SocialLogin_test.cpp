// The social login: the login page opens in a hidden web view with the attempt's client id and
// the player's name and id in its address, the view shows once it reaches the social network,
// only a completion location on the media host itself hands its code to the login script, and
// the script's answer signs the new identity in (or, for a wrong code, changes nothing). Every
// load error ends the view; only an https page opens in the browser.
#include "services/SocialLogin.h"

#include <gtest/gtest.h>

#include "app/support/AppFixture.h"
#include "app/windows/LoadingOverlay.h"
#include "platform/net/FormCodec.h"
#include "platform/standins/FakeWebView.h"

namespace services::testing {
namespace {

using platform::Value;

// Keeps the last wrong-code text and counts how often the cover was hidden. Nothing resets either,
// so a test with several cases sees the sum of them.
struct RecordingScreens final : SocialLoginScreens {
    void showWrongCode(const std::string& text) override { wrongCode = text; }
    void hideCover() override { ++coverHidden; }
    std::string wrongCode;
    int coverHidden = 0;
};

// Drives the login on a started app with a fake web view, a fake HTTP client and fixed random
// bytes, so that page addresses, attempt ids and requests can be compared exactly.
class SocialLoginTest : public apptest::AppFixture {
protected:
    void SetUp() override {
        // Both hosts are set before the app starts and before the login is built, so neither can
        // meet them unset.
        settings.set("mediaHost", "media.test");
        settings.set("socialLoginDomain", "social.test");
        start();
        dropLoadingOverlay();
        auto& id = scene().identity;
        // The space and the ampersand cannot stand in an address as they are, which makes this
        // name a test of the escaping.
        id.username = "Ana b&c";
        id.useru = "77";
        id.pass2 = "oldpass1";
        scene().balances.credits = 2500;
        backdrop = std::make_shared<platform::Sprite>();
        backdrop->setVisible(false);
        social = std::make_shared<SocialLogin>(
            scene(), SocialLogin::Platform{gateway, settings,
                                           [this] {
                                               auto view = std::make_unique<platform::FakeWebView>();
                                               view_ = view.get();
                                               ++views;
                                               return view;
                                           },
                                           [this](std::uint8_t* out, std::size_t n) {
                                               // Repeats the four bytes for whatever length is
                                               // asked for, so the attempt's id is known
                                               // beforehand.
                                               for (std::size_t i = 0; i < n; ++i) out[i] = randomBytes[i % 4];
                                               return true;
                                           }});
        social->install(screens);
        social->setBackdrop(backdrop);
    }
    // The login refers to the scene, the gateway and the screens, so it goes first, while they are
    // still there.
    void TearDown() override { social.reset(); }
    // The view of the open attempt.
    platform::FakeWebView& view() { return static_cast<platform::FakeWebView&>(*social->webView); }
    void reach(const std::string& location) {
        view().navigate(location);
        // Gives the login a frame to react to the new location before the test looks at the
        // result.
        runtime.step();
    }
    std::map<std::string, std::string> loginFields() {
        // Takes the newest request that is still open, so there has to be one. A body that does
        // not decode gives an empty map, and the comparison in the test then fails with a readable
        // difference.
        auto decoded = platform::form::decode(http.open().back().request.body);
        return decoded.data ? decoded.data->values : std::map<std::string, std::string>{};
    }
    bool answerLogin(const platform::FormPairs& reply) {
        // The result goes back to the caller, which can stop when the answer was not delivered.
        // The step after it lets the reply be handled.
        bool ok = http.respondBody(200, platform::form::encode(reply));
        runtime.step();
        return ok;
    }
    bool loadingShown() { return scene().loading().shown(); }

    platform::FakeHttpClient http;
    platform::Gateway gateway{http, std::string("services.test")};
    RecordingScreens screens;
    std::shared_ptr<platform::Sprite> backdrop;
    std::shared_ptr<SocialLogin> social;
    // Read with the highest byte first, these bytes make 0xA42F, that is 41984 + 47 = 42031.
    std::uint8_t randomBytes[4] = {0x00, 0x00, 0xA4, 0x2F};  // 42031
    platform::FakeWebView* view_ = nullptr;
    int views = 0;
};

TEST_F(SocialLoginTest, TheLoginPageOpensHiddenWithTheAttemptAndThePlayerInItsAddress) {
    social->gogoFace();
    EXPECT_TRUE(loadingShown());
    ASSERT_TRUE(social->webViewOpened);
    EXPECT_EQ(social->ssj, 42031);
    // The space becomes %20 and the ampersand %26. A bare ampersand would end the username early
    // and begin another field.
    EXPECT_EQ(social->sdu, "https://media.test/php/facebookNew.php?clientId=42031&lang=en&username=Ana%20b%26c&uid=77");
    EXPECT_EQ(view().loads, std::vector<std::string>{social->sdu});
    const auto& fit = root->fitting;
    // The view is centred in the fitted area. A tenth of the width stays free on each side, as
    // 1/10 + 4/5 leaves 1/10, and a fourteenth of the height above and below: a height of 1400
    // gives a top margin of 100, a view of 1200 and 100 left at the bottom.
    EXPECT_EQ(view().viewport(), (platform::ViewRect{fit.currentX + fit.currentWidth / 10, fit.currentY + fit.currentHeight / 14,
                                                     fit.currentWidth * 4 / 5, fit.currentHeight - fit.currentHeight / 7}));
    EXPECT_FALSE(view().attached());
    reach("https://media.test/php/facebookNew.php?step=2");
    EXPECT_FALSE(view().attached()) << "still on its way to the social network";
    reach("https://social.test/social/login?state=x");
    EXPECT_TRUE(view().attached());
    EXPECT_TRUE(backdrop->visible());
    // One more frame passes before the loading overlay has to be gone.
    runtime.step();
    EXPECT_FALSE(loadingShown());
}

// The code is the five characters after the first equals sign, whatever the field is called:
// AB3CDEF is cut to AB3CD, and state=QQ7QQ wins over the later cod. The word Complet may stand
// anywhere after the host, even in the query.
TEST_F(SocialLoginTest, OnlyTheMediaHostItselfCompletesAndTheCodeFollowsTheFirstEquals) {
    // The refused locations each break one rule: a foreign host, a host that merely begins with
    // the media host, the media host in the path only, a user part before the host, plain http, no
    // Complet, and no code at all.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"https://media.test/php/facebookNewComplet.php?cod=AB3CD", "AB3CD"},
        {"https://MEDIA.test/php/facebookNewComplet.php?cod=AB3CDEF", "AB3CD"},
        {"https://media.test/x?state=QQ7QQ&cod=AB3CD&Complet=1", "QQ7QQ"},
        {"https://other.test/php/facebookNewComplet.php?cod=AB3CD", std::nullopt},
        {"https://media.test.evil.test/php/facebookNewComplet.php?cod=AB3CD", std::nullopt},
        {"https://evil.test/media.test/Complet?cod=AB3CD", std::nullopt},
        {"https://user@media.test/Complet?cod=AB3CD", std::nullopt},
        {"http://media.test/php/facebookNewComplet.php?cod=AB3CD", std::nullopt},
        {"https://media.test/php/facebookNew.php?cod=AB3CD", std::nullopt},
        {"https://media.test/php/facebookNewComplet.php", std::nullopt},
    };
    for (const auto& [location, code] : cases)
        EXPECT_EQ(SocialLogin::completionCode(location, "media.test"), code) << location;
}

TEST_F(SocialLoginTest, TheCompletionSendsTheCodeAndClosesTheView) {
    social->gogoFace();
    reach("https://social.test/social/login?state=x");
    reach("https://evil.test/php/facebookNewComplet.php?cod=EVIL1");
    EXPECT_TRUE(http.open().empty()) << "a look-alike completion is no completion";
    reach("https://media.test/php/facebookNewComplet.php?cod=AB3CD");
    EXPECT_FALSE(social->webViewOpened);
    EXPECT_FALSE(social->webView);
    EXPECT_FALSE(backdrop->visible());
    EXPECT_TRUE(loadingShown());
    runtime.step();  // the request goes on the next frame
    ASSERT_EQ(http.open().size(), 1u);
    // The value of rand is left out of the comparison. rfind with start position 0 can match only
    // at the beginning, so this tests a prefix.
    EXPECT_EQ(http.open()[0].request.url.rfind("https://services.test/php/gatewaydunevomobilf.php?rand=", 0), 0u);
    // The credits field is not the plain balance: the scene holds 2500 here and 2000 is sent. The
    // clientId is the id of the attempt that opened the page, so the script can match the code to
    // it.
    EXPECT_EQ(loginFields(), (std::map<std::string, std::string>{{"credits", "2000"}, {"clientId", "42031"}, {"cod", "AB3CD"}}));
}

TEST_F(SocialLoginTest, APlayerWhoChoseANameSendsNoCredits) {
    // This entry in the local store makes the difference: the completion test above has the same
    // balance without it and does send credits.
    scene().shO->data.set("unamechange", "1");
    // Called directly, without any web view, so the 5 given here has to come out as clientId.
    social->flogin("AB3CD", 5);
    runtime.step();
    ASSERT_EQ(http.open().size(), 1u);
    EXPECT_EQ(loginFields(), (std::map<std::string, std::string>{{"clientId", "5"}, {"cod", "AB3CD"}}));
}

TEST_F(SocialLoginTest, TheAnswerSignsTheNewIdentityIn) {
    ASSERT_TRUE(credentials.saveIdentity({"Ana b&c", "oldpass1"}, platform::IdentitySave::ReplaceOnPurpose).ok());
    // Here stored is the pair expected in the protected storage after the reply, and reloads tells
    // whether the start-up has to run again with the profile page waiting.
    struct Case {
        const char* what;
        platform::FormPairs reply;
        platform::Identity stored;
        bool reloads;
    };
    // The order matters, as the cases share one identity. The second reply brings no parola and
    // keeps newpw77 from the first, and the last three must leave Social2 as it is. The text
    // "ok,cod" counts as success, so ok wins when both words appear.
    const Case cases[] = {
        {"ok", {{"errortxt", "ok"}, {"username", "Social1"}, {"thumb", "t.jpg"}, {"userid", "901"}, {"premium", "1"},
                {"parola", "newpw77"}, {"silent", "1"}},
         {"Social1", "newpw77"}, true},
        {"ok without parola keeps the password", {{"errortxt", "ok,cod"}, {"username", "Social2"}, {"userid", "902"}},
         {"Social2", "newpw77"}, true},
        {"ok without a name", {{"errortxt", "ok"}, {"parola", "x"}}, {"Social2", "newpw77"}, false},
        {"wrong code", {{"errortxt", "cod"}}, {"Social2", "newpw77"}, false},
        {"anything else", {{"errortxt", "nope"}}, {"Social2", "newpw77"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter runs on through all cases, so only its growth within one case is compared.
        const int before = startup.mobilInits;
        // Without this, the "profil" left by a successful case would still be there in the cases
        // that must not set it.
        scene().navigation.pageIsWating.clear();
        social->flogin("AB3CD", 5);
        runtime.step();
        ASSERT_TRUE(answerLogin(c.reply));
        EXPECT_EQ(credentials.loadIdentity().identity, c.stored);
        EXPECT_EQ(startup.mobilInits - before, c.reloads ? 1 : 0);
        EXPECT_EQ(scene().navigation.pageIsWating, c.reloads ? "profil" : "");
    }
    const auto& id = scene().identity;
    // The identity in memory is still that of the second case, after three replies that were not
    // to change it.
    EXPECT_EQ(id.username, "Social2");
    EXPECT_EQ(id.useru.toText(), "902");
    EXPECT_EQ(id.pass2, "newpw77");
    EXPECT_EQ(store.flushed("tolvarinec2")["uname2"].toText(), "Social2");
    // The text comes from the fourth case, and the unknown answer of the fifth has not put another
    // one in its place.
    EXPECT_EQ(screens.wrongCode, SocialLogin::kWrongCodeText);
    EXPECT_TRUE(scene().uexit->visible());
}

TEST_F(SocialLoginTest, ALoadErrorEndsTheViewAndOnlyAnHttpsPageOpensInTheBrowser) {
    struct Case {
        std::string failed;
        bool opened;
    };
    const Case cases[] = {
        {"https://help.social.test/blocked", true},
        {"http://help.social.test/blocked", false},
        {"localsocial://login?x=1", false},
        {"", false},
        {"first page", false},  // the first page itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failed);
        // The device keeps the links of earlier cases too, so the test compares the growth of the
        // list.
        const std::size_t before = device.openedLinks().size();
        social->gogoFace();
        // The address of the first page is known only after gogoFace has built it, so the table
        // holds a marker that is exchanged here.
        view().failLoad(c.failed == "first page" ? social->sdu : c.failed);
        runtime.step();
        EXPECT_FALSE(social->webViewOpened);
        EXPECT_EQ(device.openedLinks().size() - before, c.opened ? 1u : 0u);
        runtime.step();
        EXPECT_FALSE(loadingShown()) << "nothing waits on a closed view";
    }
    // Five cases and five calls: every load error takes the cover away, whether or not the browser
    // opens.
    EXPECT_EQ(screens.coverHidden, 5);
}

TEST_F(SocialLoginTest, ANewAttemptReplacesAnOpenView) {
    social->gogoFace();
    // Raising the last byte by one gives the second attempt its own id, 0xA430 = 42032, so the two
    // can be told apart.
    randomBytes[3] = 0x30;
    social->gogoFace();
    EXPECT_EQ(views, 2);
    EXPECT_EQ(social->ssj, 42032);
    // This is the second view, which has loaded its page once. The first view was not used again.
    EXPECT_EQ(view().loads.size(), 1u);
    social->disposed();
    EXPECT_FALSE(social->webView);
    runtime.step();
    // A stopped thread may still be in the list with its removed mark set, so only an unmarked
    // sdaa thread would mean that the poll goes on.
    EXPECT_TRUE(root->threads().empty() || std::none_of(root->threads().begin(), root->threads().end(),
                                                        [](const auto& t) { return t->functionA == "sdaa" && !t->removed; }))
        << "the poll stops";
}

}  // namespace
}  // namespace services::testing
