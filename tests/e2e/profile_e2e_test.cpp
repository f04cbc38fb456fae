// The profile page against the test peer, with the whole client headless in this process and
// every step a tap on the stage: the menu's profile button opens the page with the account's
// picture and blocked players, a link of the blocked list unblocks one of them on the server,
// the back key returns to the page, and a picture of the gallery folder goes up upright and
// reduced, after which the start-up data reloads into a new page that shows it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/Scene.h"
#include "e2e/support/ClientFixture.h"
#include "lobby/main_menu/MainMenu.h"
#include "lobby/profile/PhotoUpload.h"
#include "lobby/profile/Profile.h"
#include "platform/display/Event.h"
#include "platform/display/Stage.h"
#include "platform/support/TestPictures.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using platform::Value;

class ProfileE2ETest : public ClientFixture {
protected:
    void configure(platform::Settings& s) override { s.set("galleryFolder", galleryFolder()); }
    std::string galleryFolder() const { return tempDir() + "/gallery"; }
    lobby::Profile& profile() { return client->profile(); }
    void tapAt(platform::Point p) {
        runtime->stage().pointerDown(p.x, p.y);
        runtime->stage().pointerUp(p.x, p.y);
        runtime->runFrame();
    }
    void click(const platform::DisplayObject& object) {
        auto b = object.getBounds(&runtime->stage());
        tapAt({b.x + b.width / 2, b.y + b.height / 2});
    }
    // Where on the stage the link of `field` whose event text is `event` is drawn.
    static std::optional<platform::Point> linkPoint(const platform::TextField& field, const std::string& event) {
        for (double y = 2; y < field.height(); y += 3) {
            for (double x = 2; x < field.width(); x += 3) {
                const auto* link = field.linkAt({x, y});
                if (link && link->eventText() == event) return field.localToGlobal({x, y});
            }
        }
        return std::nullopt;
    }
    bool clickLink(const platform::TextField& field, const std::string& event) {
        auto at = linkPoint(field, event);
        if (at) tapAt(*at);
        return at.has_value();
    }
    // Launches and waits for the main menu, its overlay gone.
    void toTheMenu() {
        launch();
        ASSERT_TRUE(runUntil([&] { return menuShown() && scene().navigation.NEXT_STEP.empty(); }, 20s)) << peerOutput();
        runUntil([] { return false; }, 300ms);
    }
    // The page, opened from the main menu, with its picture shown.
    std::shared_ptr<lobby::ProfileWindow> openProfile() {
        auto button = client->mainMenu().firstwin->element("b4");
        if (!button) return nullptr;
        click(*button);
        return pageWithPicture();
    }
    std::shared_ptr<lobby::ProfileWindow> pageWithPicture() {
        auto ready = [&] { return profile().profileShown() && profile().profil->upanel->picture(); };
        runUntil(ready, 15s);
        runUntil([] { return false; }, 2500ms);  // dropped in, the picture faded in
        return ready() ? profile().profil.get() : nullptr;
    }
};

TEST_F(ProfileE2ETest, TheProfileUnblocksAPlayerAndUploadsAPictureUprightThenReloadsWithIt) {
    // A camera's landscape picture stored sideways: upright it is a portrait.
    std::filesystem::create_directories(galleryFolder());
    std::ofstream(galleryFolder() + "/photo.jpg", std::ios::binary)
        << testsupport::withExif(testsupport::jpegOf(testsupport::quarters(1600, 1200)), 6);
    // A first run makes the account; the second brings its blocked players.
    toTheMenu();
    const std::string me = scene().identity.username;
    ASSERT_TRUE(control().post("/world/account",
                               Value::object({{"username", me},
                                              {"blocked", Value::array({"MariaP", "Bogdan_K", "Elena22"})}})))
        << control().lastError();
    toTheMenu();
    const std::string before = scene().identity.thumb;

    auto page = openProfile();
    ASSERT_TRUE(page) << peerOutput();
    screenshot("profile-e2e.png");

    // The middle one of three goes; the list keeps the others with their own numbers.
    ASSERT_TRUE(clickLink(*page->blocked, "lista"));
    ASSERT_TRUE(profile().infoWin.shown());
    EXPECT_FALSE(page->visible());
    runUntil([] { return false; }, 1s);
    screenshot("profile-e2e-blocked.png");
    ASSERT_TRUE(clickLink(*profile().infoWin->info, "1"));
    std::optional<Value> unblock;
    runUntil([&] { return (unblock = waitForRequest(lobby::Profile::kUnblockPath, 1ms)).has_value(); }, 10s);
    ASSERT_TRUE(unblock) << peerOutput();
    EXPECT_EQ(unblock->text("blocked"), "MariaP,Elena22");
    EXPECT_EQ(unblock->text("blockednr"), "2");
    ASSERT_TRUE(runUntil([&] { return profile().infoWin->status->text() == "Bogdan_K: " + scene().lists.langs[174]; }, 10s))
        << profile().infoWin->status->text();
    const std::string listed = profile().infoWin->info->text();
    EXPECT_EQ(listed.find("Bogdan_K"), std::string::npos) << listed;
    EXPECT_NE(listed.find("Elena22"), std::string::npos) << listed;
    EXPECT_TRUE(linkPoint(*profile().infoWin->info, "2")) << "the last name keeps its number";
    EXPECT_FALSE(linkPoint(*profile().infoWin->info, "1"));
    runtime->stage().keyDown(platform::keys::kBack);
    runUntil([] { return false; }, 300ms);
    ASSERT_FALSE(profile().infoWin.shown());
    ASSERT_TRUE(page->visible());

    // The picture goes up; the page says so and the start-up data reloads into a new page.
    click(*page->b32);
    ASSERT_TRUE(runUntil([&] { return page->txt5->text() == lobby::PhotoUpload::kUploadedText; }, 15s))
        << page->txt5->text() << peerOutput();
    ASSERT_TRUE(runUntil([&] { return profile().profileShown() && profile().profil.get() != page; }, 20s))
        << peerOutput();
    EXPECT_NE(scene().identity.thumb, before);
    auto reloaded = pageWithPicture();
    ASSERT_TRUE(reloaded) << peerOutput();
    const auto& shown = *reloaded->upanel->picture()->image();
    EXPECT_EQ(shown.width, 300);
    EXPECT_EQ(shown.height, 400);
    EXPECT_TRUE(waitForEntry("gateway", [&](const Value& e) { return e.text("path") == "/usr/fotos/" + scene().identity.thumb; }, 1s));
    auto received = control().post("/world/pictures", Value::object());
    ASSERT_TRUE(received) << control().lastError();
    ASSERT_EQ(received->size(), 1u);
    const Value& upload = (*received)[0];
    EXPECT_EQ(upload.text("username"), me);
    EXPECT_EQ(upload["width"].toNumber(), 300);
    EXPECT_EQ(upload["height"].toNumber(), 400);
    EXPECT_EQ(upload["orientation"].toNumber(), 1) << "sent upright, with no turn left to make";
    screenshot("profile-e2e-reloaded.png");
}

}  // namespace
}  // namespace e2e
