/*
 * Builds a complete headless client for a test and drives it frame by frame from the test's own
 * thread. launch() must come first, as nearly all the helpers reach through `runtime` or `client`,
 * which are null until then. Tests then tap, type and wait with runUntil(), which moves the client
 * on by running frames. The store and credentials are plain members of the fixture, so they
 * outlast a relaunch, while the services and the client are built anew.
 */
#include "e2e/support/ClientFixture.h"

#include <filesystem>
#include <thread>

#include "app/Scene.h"
#include "app/back/BackNavigation.h"
#include "app/notices/Notice2Window.h"
#include "lobby/main_menu/MainMenu.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/render/Renderer.h"
#include "table/screen/TableScreen.h"

namespace e2e {

using namespace std::chrono_literals;

void ClientFixture::TearDown() {
    shutDown();
    PeerFixture::TearDown();
}

// The client goes first because it was built over the services released after it, and the runtime
// goes last. Resetting a null pointer does nothing, so this also works before the first launch and
// when called twice.
void ClientFixture::shutDown() {
    client.reset();
    gallery.reset();
    billing.reset();
    ads.reset();
    tunnel.reset();
    http.reset();
    device.reset();
    runtime.reset();
}

void ClientFixture::launch() {
    shutDown();
    store.restart();
    std::string error;
    auto loaded = platform::Settings::loadFile(clientSettingsFile(), &error);
    ASSERT_TRUE(loaded) << error;
    settings = std::make_unique<platform::Settings>(std::move(*loaded));
    // Runs after the file is loaded and before any service is built, so a test's overrides reach
    // all of them.
    configure(*settings);
    platform::Runtime::Options options;
    options.headless = true;
    runtime = std::make_unique<platform::Runtime>(options, clock);
    device = std::make_unique<platform::DesktopDeviceServices>(platform::ScreenSize{1088, 640}, *settings, clock);
    http = std::make_unique<platform::CurlHttpClient>(platform::CurlHttpClient::optionsFrom(*settings));
    // A second HTTP client, so that plain HTTP is allowed for the tunnel alone.
    auto tunnelOptions = platform::CurlHttpClient::optionsFrom(*settings);
    tunnelOptions.allowPlainHttp = true;
    tunnel = std::make_unique<platform::CurlHttpClient>(tunnelOptions);
    ads = std::make_unique<platform::LocalAdMediation>(*settings);
    billing = std::make_unique<platform::SandboxBilling>(*settings, clock, tempDir() + "/store-sandbox.txt");
    gallery = std::make_unique<platform::FolderGallery>(*settings);
    client = lobby::buildClient({*runtime, *settings, *device, vibrator, store, credentials, *http, *tunnel, *ads,
                                 *billing, push, *gallery, {}, {}});
}

// The frame runs before the test, so the condition sees its effects. With the 10 ms pause, a 1500
// ms wait runs at most about 150 frames. A condition that is never true makes this a plain wait,
// and a zero timeout returns false without running a frame.
bool ClientFixture::runUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        runtime->runFrame();
        if (condition()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

bool ClientFixture::menuShown() const { return client && client->mainMenu().shown(); }

void ClientFixture::click(const platform::DisplayObject& object) {
    // The bounds are taken in stage coordinates, as the pointer calls need: x 100 and width 40
    // give a tap at x 120.
    auto b = object.getBounds(&runtime->stage());
    runtime->stage().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
    runtime->stage().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    runtime->runFrame();
}

void ClientFixture::clickMenu(const std::string& element) {
    auto e = client->mainMenu().firstwin->element(element);
    ASSERT_TRUE(e) << element;
    click(*e);
}

app::Scene& ClientFixture::scene() const { return client->scene(); }

// Gives empty text both when the status line is absent and when it is blank.
std::string ClientFixture::status() const {
    auto& s = scene();
    return s.statInfo ? s.statInfo->text() : "";
}

void ClientFixture::type(const platform::TextFieldPtr& field, const std::string& text) {
    // textInput() names no field, so the focus has to be set first.
    runtime->stage().setFocus(field);
    runtime->stage().textInput(text);
}

// Presses the button but runs no frame, so the caller must run frames to see the table close.
bool ClientFixture::leaveTable() {
    if (app::uExitFrame(scene()) != 8) return false;
    std::shared_ptr<app::Notice2Window> confirmation;
    // The loop doesn't stop at a match: if several such windows are open, the last child is the
    // one used.
    for (const auto& c : client->tableScreen().tableWin->children())
        if (auto n = std::dynamic_pointer_cast<app::Notice2Window>(c)) confirmation = n;
    if (!confirmation) return false;
    confirmation->b1->press();
    return true;
}

void ClientFixture::screenshot(const std::string& name) {
    std::filesystem::create_directories(std::string(POKER_BINARY_DIR) + "/screenshots");
    std::string path = std::string(POKER_BINARY_DIR) + "/screenshots/" + name;
    std::string error;
    // Drawn now: a headless run draws no frames of its own, so a saved frame could be an old one.
    EXPECT_TRUE(platform::writePng(runtime->renderToImage(), path, &error)) << error;
}

}  // namespace e2e
