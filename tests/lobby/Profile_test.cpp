// The profile page: what it shows of the account, its picture (address, fitting, fade), its
// links and buttons, the blocked-players list with the unblock request and its answers, the
// picture upload through the gallery's every outcome to the request and its answers, and the
// lines the account windows write on it. Headless pictures of the page and of the list are
// written under the build folder (screenshots/) to be looked at.
#include "lobby/profile/Profile.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>

#include "app/support/AppFixture.h"
#include "app/windows/LoadingOverlay.h"
#include "lobby/profile/BlockedPlayers.h"
#include "lobby/profile/UploadPicture.h"
#include "lobby/support/ProfileParts.h"
#include "platform/Base64.h"
#include "platform/display/TextField.h"
#include "platform/net/FormCodec.h"
#include "platform/pictures/PictureDecoder.h"
#include "platform/render/Renderer.h"
#include "platform/support/TestPictures.h"
#include "services/account/AccountDialog.h"

namespace lobby {
namespace {

using platform::GalleryChoice;
using platform::GalleryPermission;

struct ProfileTest : apptest::AppFixture {
    void SetUp() override {
        settings.set("imagesHost", "img.test");
        settings.set("socialPictureHost", "social.test");
        start();
        dropLoadingOverlay();
        // Each text carries its own index, so an expected "L72" names the exact entry of the
        // language list that the page must have used.
        for (int i = 0; i < app::kLangCount; ++i) scene().lists.langs[static_cast<std::size_t>(i)] = "L" + std::to_string(i);
        auto& s = scene();
        s.identity.username = "ana b";
        s.identity.useru = 77;
        s.identity.pass2 = "secret";
        s.identity.thumb = "p5.png";
        s.identity.stamp = 3;
        s.identity.blocked_users = "bob,cris,dan";
        s.balances.credits = 1234567;
        s.balances.creditsazi = 2500;
        s.balances.numarJOCURI = 1200;
        s.balances.biggestWIN = 50000;
        s.switches.rezultateTurnee = "Express: 2nd place";
        // The shop and the account windows come first because Profile is built from both.
        // install() then ties the account windows back to the finished profile, which lets them
        // write on its page.
        shop = std::make_unique<services::Shop>(kit(), parts.purchases);
        account = std::make_unique<services::AccountWindows>(kit());
        profile = std::make_unique<Profile>(kit(), parts.platform(), parts.screens(*shop, *account));
        account->install(*profile);
    }
    void TearDown() override {
        // The page goes while the picture loader it may still be waiting on exists.
        profile->infoWin.remove();
        profile->profil.remove();
        // This is the reverse of the order in SetUp: the profile was built from references to the
        // other two, so it goes before them.
        profile.reset();
        account.reset();
        shop.reset();
    }
    // The pointer is not checked, so this may be called only once loadProfilPage() has opened the
    // page. list() needs openBlockedList() in the same way.
    ProfileWindow& page() { return *profile->profil.get(); }
    BlockedListWindow& list() { return *profile->infoWin.get(); }
    // Presses and releases at the centre of the object's bounds on the stage, so the tap takes the
    // pointer's normal way in. The page's buttons act on the next frame, so a caller runs frames
    // before checking their effect.
    void tap(const platform::DisplayObject& o) {
        auto b = o.getBounds(&runtime.stage());
        runtime.stage().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        runtime.stage().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    }
    // Sends the link event straight to the field, with no need to find the link's position in the
    // laid-out text. The text is what follows "event:" in the href: "premium", "lista" or a name's
    // number.
    void link(const platform::TextFieldPtr& field, const std::string& text) {
        platform::Event e(platform::events::kLink, true);
        e.text = text;
        field->dispatchEvent(e);
    }
    // The gallery's answers and the frames after them.
    void settle(int n = 3) {
        // The gallery is polled before the frame in each round, so work that its answer leaves for
        // a later frame gets frames to run in.
        for (int i = 0; i < n; ++i) {
            parts.gallery.poll();
            frames();
        }
    }
    // The upload button pressed, the gallery answering, the picture decoded and 800 ms waited.
    void pressUpload() {
        tap(*page().b32);
        // Forty frames are about 1300 ms, at the rate where 12 frames take 400 ms, so the 800 ms
        // wait is well over.
        settle(40);
    }
    // Decodes the body of request i, counted from the start of the test. The result is
    // dereferenced unchecked, so the request must have been sent and must carry a form.
    platform::FormData sentForm(std::size_t i) {
        return *platform::form::decode(parts.http.sent().at(i).body).data;
    }
    bool loading() { return scene().loading().shown(); }

    lobbytest::ProfileParts parts;
    std::unique_ptr<services::Shop> shop;
    std::unique_ptr<services::AccountWindows> account;
    std::unique_ptr<Profile> profile;
};

// --- the page ---------------------------------------------------------------------------------

TEST_F(ProfileTest, OpeningShowsTheAccountWithItsPasswordMaskedAndThePointsGroupedUnlessPremium) {
    // The mask has one star per character, six for "secret", but the text "* hidden *" is shown as
    // it stands. The vip flag changes only how the points are written.
    struct Case {
        bool vip;
        const char* password;
        const char* points;
        const char* parola;
    } cases[] = {
        {false, "secret", "1.234.567", "L72: ******"},
        {true, "secret", "1234567", "L72: ******"},
        {false, "* hidden *", "1.234.567", "L72: * hidden *"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        scene().identity.isVip = c.vip;
        scene().identity.pass2 = c.password;
        // The overlay is put up first, so finding it gone after the load shows that opening the
        // page took it down.
        scene().showLoading();
        profile->loadProfilPage();
        frames(2);
        EXPECT_FALSE(loading());
        auto& p = page();
        EXPECT_EQ(p.txt->text(), "L17: ana b");
        EXPECT_EQ(p.parola->text(), c.parola);
        EXPECT_EQ(p.txt5->text(), "");
        EXPECT_EQ(p.txtb1()->text(), "L349");
        EXPECT_EQ(p.txt32()->text(), "L122");
        EXPECT_EQ(p.pcte->htmlText(), std::string("L44 <b>") + c.points +
                                          " [ <a href='event:premium'><font color='#ffee00'>L177</font></a> ]");
        // Only the points lose their grouping for a premium account. Today's winnings, the games
        // played and the biggest win keep their dots in all three cases.
        EXPECT_EQ(p.pcte2->htmlText(), "L121 <b>2.500");
        EXPECT_EQ(p.premium->text(), "L291: 1.200");
        EXPECT_EQ(p.ej->htmlText(), "L292: 50.000");
        EXPECT_EQ(p.turnee->text(), "L208");
        EXPECT_EQ(p.turnee2->text(), "Express: 2nd place");
        EXPECT_EQ(p.blocked->htmlText(), "<a href='event:lista'>[ <font color='#ffee00'>L173</font> ]</a>");
        EXPECT_EQ(p.blockedArray, (std::vector<std::string>{"bob", "cris", "dan"}));
        ASSERT_TRUE(p.stamp);
        EXPECT_EQ(p.stamp->parent(), profile->profil.get());
    }
    EXPECT_EQ(parts.online.inventoryReloads, 3) << "the store's purchases are asked for each time";
    // A stamp of 0 makes no stamp object, and an empty blocked string gives an empty list rather
    // than a list holding one empty name.
    scene().identity.stamp = 0;
    scene().identity.blocked_users = "";
    profile->loadProfilPage();
    EXPECT_FALSE(page().stamp);
    EXPECT_TRUE(page().blockedArray.empty());
}

TEST_F(ProfileTest, ThePictureLoadsHalfASecondLaterFromTheAccountsPictureAddress) {
    // fromFacebook counts only when the account has no picture of its own: the first case sets it
    // and still gets p5.png. An empty thumb becomes "default.jpg" in the identity itself, and with
    // fromFacebook at 1 that name leads to the social address built from id 123.
    struct Case {
        const char* thumb;
        double fromFacebook;
        const char* url;
    } cases[] = {
        {"p5.png", 1, "https://img.test/usr/fotos/p5.png"},
        {"", 0, "https://img.test/usr/gallery/default.jpg"},
        {"default.jpg", 1, "https://social.test/123/picture?width=110&height=76"},
    };
    scene().shO->data.set("faceBookId", 123);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        scene().identity.thumb = c.thumb;
        scene().shO->data.set("fromFacebook", c.fromFacebook);
        // The loader's list of requests grows from case to case, so each case compares with the
        // length it started from.
        const std::size_t before = parts.pictures.requested().size();
        profile->loadProfilPage();
        EXPECT_EQ(scene().identity.thumb, std::string(c.thumb).empty() ? "default.jpg" : c.thumb);
        frames(12);  // 400 ms
        EXPECT_EQ(parts.pictures.requested().size(), before);
        // Six more frames make 600 ms in all, past the half second, and exactly one request may
        // have gone out by then.
        frames(6);
        ASSERT_EQ(parts.pictures.requested().size(), before + 1);
        EXPECT_EQ(parts.pictures.requested().back(), c.url);
    }
}

TEST_F(ProfileTest, ThePanelFitsThePictureInItsBoxAndFadesItIn) {
    auto panel = PicturePanel::create(runtime.timers(), &parts.pictures);
    // The box is 110 by 76, and the smaller of 110/w and 76/h is the scale. A 50 by 50 picture is
    // enlarged by 1.52 to 76 by 76 and centred at x = (110 - 76) / 2 = 17. A 300 by 100 picture is
    // limited by its width: 110 wide, 36.67 high, and centred at y = 19.67.
    struct Case {
        int w, h;
        double width, height, x, y;
    } cases[] = {
        {50, 50, 76, 76, 17, 0},
        {300, 100, 110, 110.0 / 3, 0, (76 - 110.0 / 3) / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        // The same panel loads again for the second case, so that case also covers a new picture
        // taking the place of one already faded in.
        panel->loadPic("https://img.test/p");
        ASSERT_TRUE(parts.pictures.succeed("https://img.test/p", testsupport::gradient(c.w, c.h)));
        const auto& bitmap = panel->picture();
        ASSERT_TRUE(bitmap);
        EXPECT_NEAR(bitmap->width(), c.width, 0.01);
        EXPECT_NEAR(bitmap->height(), c.height, 0.01);
        EXPECT_NEAR(bitmap->x(), c.x, 0.01);
        EXPECT_NEAR(bitmap->y(), c.y, 0.01);
        EXPECT_TRUE(bitmap->smoothing());
        EXPECT_EQ(panel->imageHolder->alpha(), 0);
        // The fade starts from 0 and gains 0.05 in 100 ms, so it takes 2000 ms. The 1900 ms that
        // follow bring it to its end, which must be exactly 1 and not just close to it.
        advanceTimers(100);
        EXPECT_NEAR(panel->imageHolder->alpha(), 0.05, 1e-9);
        advanceTimers(1900);
        EXPECT_EQ(panel->imageHolder->alpha(), 1);
    }
    // The panel still holds the second picture at this point. A failed load must leave the holder
    // empty, not showing the previous picture under a new address.
    panel->loadPic("https://img.test/gone");
    ASSERT_TRUE(parts.pictures.fail("https://img.test/gone"));
    EXPECT_FALSE(panel->picture());
    EXPECT_EQ(panel->imageHolder->numChildren(), 0);
}

TEST_F(ProfileTest, ARefreshWritesThePointsPlainAndTakesTheNewBlockedNames) {
    profile->loadProfilPage();
    // A refresh works on the page that is already open. The points come out as 5000 without a dot
    // or the premium link, the games and biggest-win lines are emptied, and "eve" replaces all
    // three earlier names instead of being added to them.
    scene().balances.credits = 5000;
    scene().identity.blocked_users = "eve";
    profile->refreshProfilePage();
    auto& p = page();
    EXPECT_EQ(p.pcte->htmlText(), "L44 <b>5000");
    EXPECT_EQ(p.pcte2->htmlText(), "L121 <b>2500");
    EXPECT_EQ(p.txtf->text(), "L127");
    EXPECT_EQ(p.premium->text(), "");
    EXPECT_EQ(p.ej->htmlText(), "");
    EXPECT_EQ(p.blockedArray, std::vector<std::string>{"eve"});
}

TEST_F(ProfileTest, TheLinksOpenTheShopAndTheBlockedPlayersAndTheButtonsActOnTheNextFrame) {
    profile->loadProfilPage();
    frames(40);
    link(page().pcte, "premium");
    EXPECT_TRUE(shop->shopWin.shown());
    shop->remove();

    scene().identity.blocked_users = "bob,<i>x</i>";
    profile->loadProfilPage();
    frames(40);
    link(page().blocked, "lista");
    ASSERT_TRUE(profile->infoWin.shown());
    EXPECT_FALSE(page().visible());
    EXPECT_EQ(list().txt->text(), "L173:");
    EXPECT_EQ(list().status->text(), "L176");
    EXPECT_EQ(list().info->htmlText(), blocked::listHtml({"bob", "<i>x</i>"}, "L175"));
    // The line above builds its expected text with the same function as the page, so it cannot
    // show that names are escaped. This literal piece does, and it also fixes the second name's
    // link number at 1.
    EXPECT_NE(list().info->htmlText().find("&lt;i&gt;x&lt;/i&gt; [ <a href='event:1'>"), std::string::npos)
        << "a name is text, never markup";
    profile->infoWin.remove();
    // Opening the list hid the page. The taps that follow need its buttons visible, so the test
    // shows it again by hand after taking the list away.
    page().setVisible(true);

    // An unsupported gallery is answered without any choice by the player, so the status text
    // alone tells on which frame the press was handled.
    parts.gallery.setSupported(false);
    tap(*page().b32);
    EXPECT_EQ(page().txt5->text(), "") << "not on the frame of the press";
    frames();
    EXPECT_EQ(page().txt5->text(), PhotoUpload::kNotSupportedText);
    tap(*page().b1);
    EXPECT_FALSE(account->setariCont.shown());
    frames();
    EXPECT_TRUE(account->setariCont.shown());
    EXPECT_FALSE(page().visible()) << "the settings page hides the profile";
}

// --- unblocking ---------------------------------------------------------------------------------

TEST_F(ProfileTest, UnblockingSendsTheNamesLeftAndOnSuccessListsThemWithTheirOwnNumbers) {
    // Taking number 1 from "bob,cris,dan" sends "bob,dan" with count 2, and dan keeps event:2
    // although he is now second in the list. Removing the last name still sends a request, with an
    // empty list and count 0.
    struct Case {
        const char* blocked;
        int unblock;
        const char* sent;
        const char* count;
        std::vector<const char*> links;  // the links left in the list
    } cases[] = {
        {"bob,cris,dan", 1, "bob,dan", "2", {"event:0", "event:2"}},
        {"bob", 0, "", "0", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocked);
        scene().identity.blocked_users = c.blocked;
        // A value other than 0 is stored beforehand, so the 0 expected after the reply must come
        // from the successful unblock.
        scene().switches.lastCallToGateway = 1000;
        profile->loadProfilPage();
        profile->openBlockedList();
        const std::size_t sent = parts.http.sent().size();
        link(list().info, std::to_string(c.unblock));
        ASSERT_EQ(parts.http.sent().size(), sent + 1);
        // The value of rand differs from call to call, so the address is compared only up to it.
        EXPECT_NE(parts.http.sent().back().url.find("https://services.test/php/gatewayremoveblocked.php?rand="),
                  std::string::npos);
        auto form = sentForm(sent);
        EXPECT_EQ(form.get("useru"), "77");
        EXPECT_EQ(form.get("blocked"), c.sent);
        EXPECT_EQ(form.get("blockednr"), c.count);
        EXPECT_TRUE(loading());
        ASSERT_TRUE(parts.http.respondBody(200, "errortxt=ok"));
        frames(2);
        EXPECT_FALSE(loading());
        EXPECT_EQ(scene().switches.lastCallToGateway, 0) << "the next menu fetches fresh data";
        const std::string shown = list().info->htmlText();
        for (const char* l : c.links) EXPECT_NE(shown.find(l), std::string::npos) << l;
        // The closing quote belongs to the search: without it "event:1" would also match a link
        // such as event:10.
        EXPECT_EQ(shown.find("event:" + std::to_string(c.unblock) + "'"), std::string::npos);
        EXPECT_EQ(list().status->text(), page().playerToRemoveBlockFrom + ": L174");
        // The scene keeps the full string even after a success. The shortened list lives on the
        // page until new account data arrives, so the two may differ for a while.
        EXPECT_EQ(scene().identity.blocked_users, c.blocked) << "the next start-up reply brings the new list";
    }
}

TEST_F(ProfileTest, AnUnblockThatWasNotCarriedOutKeepsTheNameForTheNextOne) {
    struct Case {
        const char* what;
        bool refused;  // else the network fails
    } cases[] = {{"refused", true}, {"network failure", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        profile->loadProfilPage();
        profile->openBlockedList();
        const std::string listed = list().info->htmlText();
        link(list().info, "1");
        if (c.refused) ASSERT_TRUE(parts.http.respondBody(200, "errortxt=notok"));
        else ASSERT_TRUE(parts.http.fail("connection refused"));
        frames(2);
        EXPECT_EQ(list().info->htmlText(), listed) << "the list stays as shown";
        // A refusal is an ordinary reply and is not counted as an input/output error; the failed
        // connection is reported once.
        EXPECT_EQ(startup.ioErrors, c.refused ? 0 : 1);
        const std::size_t sent = parts.http.sent().size();
        // Now bob is unblocked. The form must still hold cris, whose removal did not go through;
        // had the failed attempt dropped him, it would carry "dan" and count 1.
        link(list().info, "0");
        EXPECT_EQ(sentForm(sent).get("blocked"), "cris,dan");
        EXPECT_EQ(sentForm(sent).get("blockednr"), "2");
        ASSERT_TRUE(parts.http.respondBody(200, "errortxt=ok"));
        startup.ioErrors = 0;
    }
}

// A start-up refresh renumbers the names while the list is open: each link shown must still
// unblock the name written beside it.
TEST_F(ProfileTest, ARefreshWhileTheListIsOpenKeepsEachLinkOnItsName) {
    profile->loadProfilPage();
    profile->openBlockedList();
    scene().identity.blocked_users = "cris,dan";  // bob was unblocked elsewhere
    profile->refreshProfilePage();
    const std::string shown = list().info->htmlText();
    const std::size_t dan = shown.find("dan [ <a href='event:");
    ASSERT_NE(dan, std::string::npos);
    // The number is read from the text on show, from the end of the href's start to the closing
    // quote. The test therefore fixes no numbering of its own and demands only that the link
    // beside dan removes dan and leaves cris.
    const std::size_t number = dan + std::string("dan [ <a href='event:").size();
    const std::size_t sent = parts.http.sent().size();
    link(list().info, shown.substr(number, shown.find('\'', number) - number));
    ASSERT_EQ(parts.http.sent().size(), sent + 1);
    EXPECT_EQ(sentForm(sent).get("blocked"), "cris") << "dan's link unblocks dan";
    EXPECT_EQ(sentForm(sent).get("blockednr"), "1");
    ASSERT_TRUE(parts.http.respondBody(200, "errortxt=ok"));
}

TEST_F(ProfileTest, AReplyAfterTheListClosedChangesNothingButTheOverlay) {
    profile->loadProfilPage();
    profile->openBlockedList();
    link(list().info, "2");
    // The window goes while the request is still open, so the reply's handler finds no list to
    // write its status or names on. It still has to take down the overlay that the request put up.
    profile->infoWin.remove();
    ASSERT_TRUE(parts.http.respondBody(200, "errortxt=ok"));
    frames(2);
    EXPECT_FALSE(loading());
    EXPECT_FALSE(profile->infoWin.shown());
}

// --- the picture upload -------------------------------------------------------------------------

TEST_F(ProfileTest, TheGallerysRefusalsCancelsAndErrorsEndInTheirStatusWithNothingLoading) {
    const std::string jpeg = testsupport::jpegOf(testsupport::quarters(40, 30));
    // "now" is the permission when the button is pressed, and afterRequest is what asking for it
    // yields. Permission given on asking does not open the gallery: browses stays 0 and the player
    // presses again. The two gallery errors ask for permission once although it was already
    // granted, while a cancel asks for nothing.
    struct Case {
        const char* what;
        bool supported;
        GalleryPermission now, afterRequest;
        GalleryChoice choice;
        const char* status;
        int browses, requests;
    } cases[] = {
        {"unsupported", false, GalleryPermission::Granted, GalleryPermission::Granted, {}, PhotoUpload::kNotSupportedText, 0, 0},
        {"denied", true, GalleryPermission::Denied, GalleryPermission::Denied, {}, PhotoUpload::kAccessDeniedText, 0, 1},
        {"given on asking: pressed again", true, GalleryPermission::Denied, GalleryPermission::Granted, {}, "", 0, 1},
        {"cancelled", true, GalleryPermission::Granted, GalleryPermission::Granted, GalleryChoice::cancelled(), "", 1, 0},
        {"gallery error", true, GalleryPermission::Granted, GalleryPermission::Granted, GalleryChoice::failed("gone"),
         PhotoUpload::kGalleryErrorText, 1, 1},
        {"no picture", true, GalleryPermission::Granted, GalleryPermission::Granted,
         GalleryChoice::chosen("x.jpg", jpeg.substr(0, 40)), PhotoUpload::kGalleryErrorText, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh gallery is assigned into the same object, so its call counters restart at 0 for
        // each case while its address stays the same.
        parts.gallery = platform::FakeGallery();
        parts.gallery.setSupported(c.supported);
        parts.gallery.setPermission(c.now, c.afterRequest);
        parts.gallery.setNextChoice(c.choice);
        profile->loadProfilPage();
        // The old text must be gone in every case, including those that expect an empty status.
        page().txt5->setText("old");
        pressUpload();
        EXPECT_EQ(page().txt5->text(), c.status);
        EXPECT_EQ(parts.gallery.browseCalls(), c.browses);
        EXPECT_EQ(parts.gallery.permissionRequests(), c.requests);
        EXPECT_FALSE(loading());
        EXPECT_TRUE(parts.http.sent().empty());
    }
}

TEST_F(ProfileTest, TheUploadedPictureIsTurnedUprightByItsOrientationAndReducedTo400) {
    const platform::Image photo = testsupport::gradient(4000, 3000);
    // Only orientations 3, 6 and 8 turn the picture. The mirrored ones, 2, 4, 5 and 7, are sent as
    // stored, so 5 and 7 stay 400 by 300 while 6 and 8 swap the sides. The long side goes from
    // 4000 to 400, and the short side from 3000 to 300.
    struct Case {
        int orientation;
        int width, height;
    } cases[] = {{1, 400, 300}, {2, 400, 300}, {3, 400, 300}, {4, 400, 300},
                 {5, 400, 300}, {6, 300, 400}, {7, 400, 300}, {8, 300, 400}};
    // The unturned result is the reference, not the photo itself, because reducing may mix
    // neighbouring pixels and both sides of the comparison should have gone through it.
    const platform::Image upright = uploadPicture(photo, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        const platform::Image sent = uploadPicture(photo, c.orientation);
        ASSERT_EQ(sent.width, c.width);
        ASSERT_EQ(sent.height, c.height);
        // The stored top-left corner: where the turn takes it.
        const std::uint32_t corner = upright.at(0, 0);
        // A half turn takes the top-left corner to the bottom right. Orientation 6 is a quarter
        // turn clockwise and takes it to the top right, at x = 299; orientation 8 turns the other
        // way and takes it to the bottom left, at y = 399.
        switch (c.orientation) {
        case 3: EXPECT_EQ(sent.at(399, 299), corner); break;
        case 6: EXPECT_EQ(sent.at(299, 0), corner); break;
        case 8: EXPECT_EQ(sent.at(0, 399), corner); break;
        default: EXPECT_EQ(sent.at(0, 0), corner); break;
        }
    }
    // A picture already within 400 is not enlarged: 200 by 100 stays as it is. For 401 by 300 the
    // height is 300 * 400 / 401 = 299.25, which becomes 299.
    for (auto [w, h, ww, wh] : {std::array{200, 100, 200, 100}, std::array{401, 300, 400, 299}}) {
        const platform::Image sent = uploadPicture(testsupport::gradient(w, h), 1);
        EXPECT_EQ(sent.width, ww);
        EXPECT_EQ(sent.height, wh);
    }
}

TEST_F(ProfileTest, TheRequestCarriesThePictureInBase64WithItsSignsPercentEncoded) {
    // These bytes give "+/+/+/+/+/8=" in Base64.
    const auto r = uploadRequest({"img.test", "ana b", "77"}, std::string("\xfb\xff\xbf\xfb\xff\xbf\xfb\xff", 8));
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.url.rfind("https://img.test/usr/uploadfotomobilDirect.php?username=ana%20b&r=", 0), 0u) << r.url;
    // The number after r= varies, so only its upper bound is checked; stod also throws if no
    // number stands there.
    EXPECT_LT(std::stod(r.url.substr(r.url.find("&r=") + 3)), 100000);
    EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
    // In a form body a bare "+" is read as a space, which would spoil the Base64 text. So "+" goes
    // as %2B, "/" as %2F and the closing "=" as %3D.
    EXPECT_EQ(r.body, "img=%2B%2F%2B%2F%2B%2F%2B%2F%2B%2F8%3D&uid=77");
}

TEST_F(ProfileTest, AnUploadCountsAsDoneOnlyOnA2xxAnswerWhichReloadsIntoTheProfile) {
    // The photo is stored 800 by 600 with orientation 6. Reduced to 400 by 300 and turned upright
    // it must arrive as 300 by 400, which the decoded request shows further down.
    const std::string photo = testsupport::withExif(testsupport::jpegOf(testsupport::quarters(800, 600)), 6);
    struct Case {
        const char* what;
        int status;  // 0: no answer (the network failed)
        const char* text;
        int reloads;
    } cases[] = {
        {"done", 200, PhotoUpload::kUploadedText, 1},
        {"refused", 500, PhotoUpload::kUploadErrorText, 0},
        {"bad request", 400, PhotoUpload::kUploadErrorText, 0},
        {"network", 0, PhotoUpload::kUploadErrorText, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startup.mobilInits = 0;
        // The first case succeeds and leaves "profil" here. Without this reset the failing cases
        // would find that value and not their own empty one.
        scene().navigation.pageIsWating = "";
        parts.gallery.setNextChoice(GalleryChoice::chosen("photo.jpg", photo));
        profile->loadProfilPage();
        const std::size_t sent = parts.http.sent().size();
        tap(*page().b32);
        // Four frames are about 130 ms, enough for the gallery's answer but short of the 800 ms.
        // The 30 frames after the check add a full second.
        settle(4);
        EXPECT_TRUE(loading()) << "while the picture is made ready";
        EXPECT_EQ(parts.http.sent().size(), sent) << "the upload waits 800 ms";
        settle(30);
        ASSERT_EQ(parts.http.sent().size(), sent + 1);
        const auto& request = parts.http.sent().back();
        EXPECT_EQ(request.url.rfind("https://img.test/usr/uploadfotomobilDirect.php?username=ana%20b&r=", 0), 0u);
        const auto form = sentForm(sent);
        EXPECT_EQ(form.get("uid"), "77");
        const auto jpeg = platform::base64Decode(form.get("img"));
        ASSERT_TRUE(jpeg);
        const auto decoded = platform::decodePicture(std::string(jpeg->begin(), jpeg->end()));
        ASSERT_TRUE(decoded.ok()) << decoded.error;
        EXPECT_EQ(decoded.image.width, 300);
        EXPECT_EQ(decoded.image.height, 400);
        // All HTTP answers carry the same body, "errortxt=ok", even those with status 500 and 400.
        // Success is thus decided by the status alone.
        if (c.status) ASSERT_TRUE(parts.http.respondBody(c.status, "errortxt=ok"));
        else ASSERT_TRUE(parts.http.fail("timed out"));
        frames(2);
        EXPECT_EQ(page().txt5->text(), c.text);
        EXPECT_EQ(startup.mobilInits, c.reloads);
        EXPECT_EQ(scene().navigation.pageIsWating, c.reloads ? "profil" : "");
        if (!c.reloads) {
            EXPECT_FALSE(loading());
        }
    }
}

// --- what the account windows write -------------------------------------------------------------

TEST_F(ProfileTest, ANewPasswordAndTheSocialLoginsWrongCodeShowOnThePage) {
    profile->loadProfilPage();
    account->showWrongCode("Cod gresit (Wrong Code). Incearca din nou:");
    EXPECT_EQ(page().txt5->text(), "Cod gresit (Wrong Code). Incearca din nou:");

    account->addPassWin();
    ASSERT_TRUE(account->emailWIN.shown());
    // The reply handler is called directly, with the reply and a record of the window, the old
    // password and the new one. The page must then show nine stars for "newpass12", where "secret"
    // had six, and the account data is loaded again once.
    account->changes().completeHandlerParola(platform::Value(4), {account->emailWIN.get(), "secret", "newpass12"});
    EXPECT_EQ(page().parola->text(), "L72: *********");
    EXPECT_EQ(startup.mobilInits, 1);
}

// --- the look -----------------------------------------------------------------------------------

TEST_F(ProfileTest, ThePageAndTheBlockedListDrawEveryTextWithinItsBox) {
    // The short "L" texts would fit in any box, so texts of realistic length replace them for the
    // measurements and the pictures.
    const std::map<int, std::string> texts = {
        {17, "Username"},        {72, "Password"},     {44, "Points:"},         {177, "Get more points"},
        {121, "Won today:"},     {291, "Games played"}, {292, "Biggest win"},   {208, "Tournament results"},
        {173, "Blocked players"}, {175, "Unblock"},    {174, "unblocked"},      {349, "Account settings"},
        {122, "Upload a picture"}, {176, "Unblock a player to see his chat and items again."}};
    for (const auto& [i, text] : texts) scene().lists.langs[static_cast<std::size_t>(i)] = text;
    scene().identity.username = "play7f3a9c2d";
    scene().identity.stamp = 7;
    scene().switches.rezultateTurnee = "Express 21:00 - 2nd place, 4.500 points\nDaily Freeroll - 7th place";
    scene().identity.blocked_users = "Radu.Marin,Elena-23,bogdan99,Ioana.S,Mihai.T,Ana_Pop,vlad.c,Cristina7,"
                                     "Stan.Dumitru,Maria.F,Bogdan.X,ion.tudor";
    profile->loadProfilPage();
    page().txt5->setText(PhotoUpload::kAccessDeniedText);
    // Eighteen frames are 600 ms, past the half-second delay before the picture is asked for;
    // requested().back() needs that request to exist. The 70 frames after the answer outlast the
    // two-second fade.
    frames(18);
    ASSERT_TRUE(parts.pictures.succeed(parts.pictures.requested().back(), testsupport::quarters(300, 250)));
    frames(70);
    const auto dir = std::filesystem::path(POKER_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    // Writes what is on the stage now and also counts the characters in the scene for which there
    // is no glyph. Both checks are non-fatal, so the test goes on to the second picture.
    auto shot = [&](const char* name) {
        std::string error;
        EXPECT_TRUE(platform::writePng(runtime.renderToImage(), (dir / name).string(), &error)) << error;
        EXPECT_EQ(apptest::unknownGlyphs(scene()), 0);
    };
    // These fields are checked by the width of their text. The status and tournament texts below
    // may take several lines, so they are checked by height, less the gutter above and below.
    for (const auto& f : {page().parola, page().pcte, page().pcte2, page().premium, page().ej, page().blocked})
        EXPECT_LE(f->textWidth(), f->width()) << f->text();
    for (const auto& f : {page().txt5, page().turnee2})
        EXPECT_LE(f->textHeight(), f->height() - 2 * platform::TextField::kGutter) << f->text();
    for (const auto& b : {page().b1, page().b32}) EXPECT_LE(b->labelField()->textWidth(), b->buttonWidth());
    shot("profile.png");
    link(page().blocked, "lista");
    // Eleven of the twelve names remain after this unblock, still enough to overflow the area and
    // bring up the scroll arrows.
    link(list().info, "1");
    ASSERT_TRUE(parts.http.respondBody(200, "errortxt=ok"));
    frames(40);
    EXPECT_TRUE(list().arrows->visible()) << "a list longer than its area scrolls";
    shot("profile-blocked.png");
    // Scrolling down moves the text up, so its y falls below this starting value. The arrows act
    // at once, without a frame between tap and check. Three taps down must leave the text's end at
    // the bottom of the 400-high area, within one pixel, and three taps up must return it exactly
    // to the start.
    const double top = list().info->y();
    tap(*list().down);
    EXPECT_LT(list().info->y(), top);
    tap(*list().down);
    tap(*list().down);
    EXPECT_GE(list().info->y() + list().info->height(), top + 400 - 1) << "it stops at the list's end";
    tap(*list().up);
    tap(*list().up);
    tap(*list().up);
    EXPECT_EQ(list().info->y(), top);
}

}  // namespace
}  // namespace lobby
