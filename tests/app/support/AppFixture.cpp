#include "app/support/AppFixture.h"

#include <filesystem>
#include <stdexcept>

#include "platform/display/TextField.h"
#include "platform/render/TextLayout.h"

namespace apptest {

bool Probe::invoke(std::string_view name, const platform::Value& args) {
    if (name == "boom") throw std::runtime_error("boom");
    if (name != "m" && name != "n" && name != "again") return false;
    calls.push_back({std::string(name), args});
    if (log_) log_->push_back(std::string(name) + ":" + tag_);
    // The queued "m" arrives later as a call of its own, so the log shows when the queue ran it.
    if (name == "again" && root) root->addthread(self(), "m");
    return true;
}

int unknownGlyphs(const platform::DisplayObject& node) {
    int n = 0;
    if (auto* t = dynamic_cast<const platform::TextField*>(&node); t && t->visible()) n += t->layout().unknownGlyphs();
    if (auto* c = dynamic_cast<const platform::DisplayObjectContainer*>(&node))
        for (const auto& child : c->children()) n += unknownGlyphs(*child);
    return n;
}

std::string screenshotPath(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(POKER_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    return (dir / (name + ".png")).string();
}

AppFixture::AppFixture()
    : settings(platform::Settings::parse("servicesHost = services.test\n"
                                         "PLAY_APP_ID = app.test\n"
                                         "serviceAccessCode = code777\n")) {}

AppFixture::~AppFixture() {
    // The root is still empty if a test never called make.
    if (root) root->removeFromParent();
}

void AppFixture::make(platform::ScreenSize screen) {
    // The screen size has to be set before the root is created from this device.
    device.setScreenSize(screen);
    app::AppEnvironment env{runtime.timers(), clock, settings, device, vibrator, store, *creds,
                            app::SoundPlayers{nullptr, &sounds, ""}, launch};
    root = app::AppRoot::create(env);
    scene().links().install(static_cast<app::StartupLink&>(startup));
    scene().links().install(static_cast<app::TableLink&>(table));
}

void AppFixture::startRoot() {
    runtime.stage().addChild(root);
    root->start();
}

std::shared_ptr<Probe> AppFixture::probe(const std::string& tag) {
    auto p = std::make_shared<Probe>(tag, &log);
    p->root = root.get();
    scene().addChild(p);
    return p;
}

void AppFixture::advanceTimers(std::int64_t ms) {
    // Single steps let each timer fire at its own due time, including one set again during the
    // same advance.
    for (std::int64_t i = 0; i < ms; ++i) {
        clock.advance(1);
        runtime.timers().runDue();
    }
}

}  // namespace apptest
