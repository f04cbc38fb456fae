// A headless app frame on the manual clock for tests: the runtime, fake device services,
// store, credential storage and sound players, recording stand-ins for the links upward (the
// start-up and the table), and a root started on the stage. Probe is a display target whose
// named methods record their calls; FakeConnection an RTMP connection without a network.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppRoot.h"
#include "app/ClientLinks.h"
#include "app/Scene.h"
#include "app/SceneServices.h"
#include "app/connection/RtmpConnection.h"
#include "app/Timers.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "platform/device/FakeDeviceServices.h"
#include "platform/media/SoundPlayer.h"
#include "platform/standins/Vibrator.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/LocalStore.h"

namespace apptest {

struct Call {
    std::string method;
    platform::Value args;
};

// Records every call as "name:tag"; "boom" throws, "again" queues "m" on the same target.
class Probe : public platform::Sprite, public platform::NamedMethods {
public:
    explicit Probe(std::string tag, std::vector<std::string>* log = nullptr) : tag_(std::move(tag)), log_(log) {}
    bool invoke(std::string_view name, const platform::Value& args) override;

    std::vector<Call> calls;
    app::AppRoot* root = nullptr;  // for "again"

private:
    std::string tag_;
    std::vector<std::string>* log_;
};

// The RTMP environment of a connection on the test's clock (TCP for rtmp:// addresses).
inline platform::RtmpEnvironment rtmpOn(platform::Clock& clock) {
    platform::RtmpEnvironment env;
    env.clock = &clock;
    return env;
}

// A connection without a network: it records the calls it is asked to send and comes up or
// drops when the test feeds it the status events a server would cause.
class FakeConnection : public app::RtmpConnection {
public:
    struct Sent {
        std::string method;
        platform::ValueArray args;
        std::int64_t atMs;
    };
    FakeConnection(std::string name, platform::Clock& clock, platform::TimerQueue& timers)
        : app::RtmpConnection(std::move(name), rtmpOn(clock), timers), clock_(clock) {}
    bool call(std::string_view method, std::optional<platform::NetConnection::Responder> responder,
              platform::ValueArray args) override {
        if (!sendsWhileDown && !connected()) return false;
        sent.push_back({std::string(method), args, clock_.nowMs()});
        last = responder.value_or(platform::NetConnection::Responder{});
        return true;
    }
    void up() { handleStatus(platform::Value::object({{"code", "NetConnection.Connect.Success"}})); }
    void drop() { handleStatus(platform::Value::object({{"code", "NetConnection.Connect.Closed"}})); }

    bool sendsWhileDown = true;
    std::vector<Sent> sent;
    platform::NetConnection::Responder last;

private:
    platform::Clock& clock_;
};

// The start-up exchange as the app frame calls it; `onStartAction` may stand in for it.
struct RecordingStartup : app::StartupLink {
    void startActionF() override {
        ++startActions;
        if (onStartAction) onStartAction();
    }
    void mobilInit() override { ++mobilInits; }
    void onIOError() override { ++ioErrors; }
    int startActions = 0, mobilInits = 0, ioErrors = 0;
    std::function<void()> onStartAction;
};

// The table as the app frame calls it.
struct RecordingTable : app::TableLink {
    struct Join {
        double table;
        std::string password;
        bool direct;
    };
    void gotoTable(double table, const std::string& password, bool direct) override {
        joins.push_back({table, password, direct});
    }
    void stopReconnectInterval() override { ++reconnectStops; }
    void buildTableCallbacks() override { ++callbackBuilds; }
    void returnToLastTable() override { ++returns; }
    void lastGameEndedFunc() override { ++gamesEnded; }
    std::vector<Join> joins;
    int reconnectStops = 0, callbackBuilds = 0, returns = 0, gamesEnded = 0;
};

// A path under the build folder's screenshots/ for a picture named `name` (".png" added).
std::string screenshotPath(const std::string& name);

// A window of a part that is not built yet, made with the scene's kit.
inline std::shared_ptr<app::Window> plainWindow(app::WindowKit& kit) { return std::make_shared<app::Window>(kit); }

// How many characters of the visible text fields below `node` found no glyph in the fonts.
int unknownGlyphs(const platform::DisplayObject& node);

class AppFixture : public ::testing::Test {
protected:
    AppFixture();
    // The root leaves the stage first, so it goes before the stand-ins it was given.
    ~AppFixture() override;
    // Makes the root, installs the recording links and runs its start-up; `screen` is the device's.
    void start(platform::ScreenSize screen = {1088, 640}) {
        make(screen);
        startRoot();
    }
    // The two halves, for parts that join the root before its start-up (the online services).
    void make(platform::ScreenSize screen = {1088, 640});
    void startRoot();
    // Takes away the start-up's loading overlay, which would catch the taps.
    void dropLoadingOverlay() { scene().loading().removeNow(); }
    // A window put into a slot and attached to the scene.
    template <class W>
    std::shared_ptr<W> show(app::WindowSlot<W>& slot, std::shared_ptr<W> window) {
        slot.set(window);
        scene().addChild(window);
        return window;
    }
    // A probe attached to the scene.
    std::shared_ptr<Probe> probe(const std::string& tag);
    void frames(int n = 1) { runtime.step(n); }
    // Advances the clock by `ms` in 1 ms steps of the timers only (no frames).
    void advanceTimers(std::int64_t ms);
    app::Scene& scene() { return *root->scena(); }
    app::WindowKit& kit() { return scene().kit(); }

    platform::ManualClock clock{0};
    platform::Runtime runtime{platform::Runtime::Options{}, clock};
    platform::Settings settings;
    platform::FakeDeviceServices device;
    platform::FakeVibrator vibrator;
    platform::FakeLocalStore store;
    platform::FakeCredentialStore credentials;
    platform::CredentialStore* creds = &credentials;  // the storage the root is given
    std::map<std::string, std::string> launch;
    platform::FakeSoundPlayer sounds;
    RecordingStartup startup;
    RecordingTable table;
    std::shared_ptr<app::AppRoot> root;
    std::vector<std::string> log;  // probe calls in order
};

}  // namespace apptest
