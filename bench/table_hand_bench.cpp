// Frames of the real table screen in the middle of a hand: nine seats with names, chips and
// pictures, the own cards and the board, bet chips and the main pot, chat bubbles and the
// log, built by the table's windows on the application's scene. Drawn the way the runtime
// draws, only what changed: a frame in which nothing changed, one in which only the turn's
// time bar moved, and one in which a new street was dealt with the bets flying to the pot;
// each beside a copy of the frame's pixels, the cost of touching them once.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "app/AppRoot.h"
#include "app/ClientLinks.h"
#include "app/Scene.h"
#include "app/ShortAmount.h"
#include "app/windows/LoadingOverlay.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "platform/device/FakeDeviceServices.h"
#include "platform/media/SoundPlayer.h"
#include "platform/pictures/PictureLoader.h"
#include "platform/render/Renderer.h"
#include "platform/standins/Vibrator.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/LocalStore.h"
#include "table/connection/TableConnection.h"
#include "table/effects/ThrownItems.h"
#include "table/protocol/TableCallbacks.h"
#include "table/screen/TableScreen.h"
#include "table/screen/TableWindows.h"
#include "table/view/HandView.h"

#include "FrameTiming.h"

namespace {

using platform::Value;

struct NoStartup : app::StartupLink {
    void startActionF() override {}
    void mobilInit() override {}
    void onIOError() override {}
};

struct NoTable : app::TableLink {
    void gotoTable(double, const std::string&, bool) override {}
    void stopReconnectInterval() override {}
    void buildTableCallbacks() override {}
    void returnToLastTable() override {}
    void lastGameEndedFunc() override {}
};

struct NoCards : table::PlayerCardPort {
    void addPlayerInfo(const std::string&) override {}
    void reportUser(const Value&, const std::string&) override {}
};

Value seat(const std::string& name, int loc, double credits, double idu) {
    return Value::object({{"name", name}, {"loc", loc}, {"credits", credits}, {"totalpoints", 5000},
                          {"stamp", 0}, {"ready", 1}, {"inJoc", 1}, {"user_id", 9000 + idu}, {"idu", idu},
                          {"thumb", name + ".jpg"}, {"faceBookId", 0}});
}

constexpr double kMe = 1;

// The application's scene with a table in the middle of a hand, settled (nothing moving but
// what a benchmark moves).
struct HandScene {
    platform::ManualClock clock{0};
    platform::Runtime runtime{platform::Runtime::Options{}, clock};
    platform::Settings settings = platform::Settings::parse("servicesHost = services.test\nimagesHost = img.test\n");
    platform::FakeDeviceServices device;
    platform::FakeVibrator vibrator;
    platform::FakeLocalStore store;
    platform::FakeCredentialStore credentials;
    platform::FakeSoundPlayer sounds;
    platform::FakePictureLoader pictures;
    NoStartup startup;
    NoTable tableLink;
    NoCards cards;
    std::shared_ptr<app::AppRoot> root;
    std::shared_ptr<table::TableConnection> mnc;
    std::unique_ptr<table::TableScreen> screen;
    std::unique_ptr<table::TableWindows> windows;
    std::shared_ptr<table::view::HandView> hand;
    platform::Renderer renderer{1088, 640};

    HandScene() {
        device.setScreenSize({1088, 640});
        root = app::AppRoot::create(app::AppEnvironment{runtime.timers(), clock, settings, device, vibrator, store,
                                                        credentials, app::SoundPlayers{nullptr, &sounds, ""}, {}});
        scene().links().install(static_cast<app::StartupLink&>(startup));
        scene().links().install(static_cast<app::TableLink&>(tableLink));
        runtime.stage().addChild(root);
        root->start();
        scene().loading().removeNow();
        auto& s = scene();
        s.identity.username = "me";
        s.lists.langs[26] = "Chips";
        s.table.betting.uid = kMe;
        s.table.betting.suntInJoc = true;
        platform::RtmpEnvironment rtmp;
        rtmp.clock = &clock;
        mnc = std::make_shared<table::TableConnection>(std::move(rtmp), runtime.timers(), s);
        screen = std::make_unique<table::TableScreen>(s.kit(), *mnc);
        windows = std::make_unique<table::TableWindows>(
            s.kit(), *screen, table::TableWindows::Ports{*mnc, cards, &pictures, table::effects::playThrownItem});
        windows->openTableScreen(false);
        windows->showTableScreen(false);
        seatEveryone();
        dealHand();
        settle();
    }
    ~HandScene() {
        windows.reset();
        root->removeFromParent();
    }
    app::Scene& scene() { return *root->scena(); }

    void seatEveryone() {
        const char* names[] = {"me", "ana", "dan", "ion", "maria", "radu", "elena", "paul", "vlad"};
        Value users = Value::object();
        for (int loc = 0; loc < 9; ++loc)
            users.set(std::to_string(loc), seat(names[loc], loc, 1000 + 37 * loc, kMe + loc));
        windows->onUsersSync(users);
        step(20);
        for (const auto& load : std::vector(pictures.open()))
            if (load.done) load.done(platform::PictureResult{picture(load.url.size()), {}});
    }
    static std::shared_ptr<const platform::Image> picture(std::size_t seed) {
        auto img = std::make_shared<platform::Image>();
        img->width = img->height = 110;
        img->pixels.resize(110 * 110);
        for (std::size_t i = 0; i < img->pixels.size(); ++i)
            img->pixels[i] = 0xFF000000u | static_cast<std::uint32_t>((seed * 2654435761u + i * 40503u) & 0xFFFFFF);
        return img;
    }
    void feed(const std::string& name, const Value& args) {
        auto decoded = table::protocol::decodeTableCallback(name, args);
        if (decoded.ok()) windows->onCallback(decoded.value());
    }
    void dealHand() {
        hand = windows->newHandView();
        hand->populate(table::protocol::CardRecord{14, 1}, table::protocol::CardRecord{10, 3});
        hand->showBoard({{2, 4}, {13, 2}, {7, 1}});
        for (int spot = 0; spot < 9; ++spot) hand->addPot(spot, 40 + 10 * spot, 1 + spot % 3);
        hand->addDealerBut(3);
        scene().table.potBet = 1999;
        hand->mainPotText->setText(app::shortAmount(1999));
        hand->mainPot->setVisible(true);
        auto& b = scene().table.betting;
        b.credits2 = 1000;
        b.bigBLIND = 20;
        b.actualbet = b.minimbet = b.bsum = 40;
        b.turnId = kMe;
        hand->buttons.showButtons({0, 1, 1}, b);
        hand->refreshButtons();
        for (int i = 0; i < 7; ++i) windows->addLogLine("ana calls 40 <b>and</b> dan raises to " + std::to_string(80 + i));
        feed("sendTXT", Value::array({Value::object({{"username", "ana"}, {"txt", "nice hand :)"}, {"uid", 2}})}));
        feed("sendTXT", Value::array({Value::object({{"username", "ion"}, {"txt", "gl"}, {"uid", 4}})}));
        screen->tableWin->u->addTime(30);
    }
    void step(int frames) { runtime.step(frames); }
    void settle() {
        step(90);  // the flights and drop-ins end
        for (int i = 0; i < 4; ++i) renderer.renderChanges(runtime.stage());
    }
    std::size_t frame() { return static_cast<std::size_t>(renderer.renderChanges(runtime.stage()).area()); }
};

void BM_HandFramePixelCopy(benchmark::State& state) { benchframes::timePixelCopy(state, 1088, 640); }
BENCHMARK(BM_HandFramePixelCopy)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_HandFrameUnchanged(benchmark::State& state) {
    HandScene table;
    benchframes::timeFrames(state, [&] { benchmark::DoNotOptimize(table.frame()); });
}
BENCHMARK(BM_HandFrameUnchanged)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The own time bar shrinks every 200 ms through its 30 s, started again when it ran out; the
// frame timed is the one after a shrink.
void BM_HandFrameTurnBarMoved(benchmark::State& state) {
    HandScene table;
    int shrinks = 0;
    double pixels = 0;
    for (auto _ : state) {
        if (++shrinks % 140 == 0) {
            table.screen->tableWin->u->addTime(30);
            table.step(1);
            table.frame();
        }
        table.step(6);
        auto start = std::chrono::steady_clock::now();
        pixels += static_cast<double>(table.frame());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["damaged_px"] = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HandFrameTurnBarMoved)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A new street: the bets fly to the pot and the turn card drops in; the frame timed is one a
// few frames into the flights.
void BM_HandFrameStreetDealt(benchmark::State& state) {
    HandScene table;
    auto& hand = *table.hand;
    double pixels = 0;
    for (auto _ : state) {
        hand.removePots();
        for (int spot = 0; spot < 9; ++spot) hand.addPot(spot, 40 + 10 * spot, 2, true);
        hand.showBoard({{2, 4}, {13, 2}, {7, 1}, {12, 3}});
        table.scene().kit().dropIn(hand.flop[3]);
        table.step(3);
        table.frame();
        table.step(1);
        auto start = std::chrono::steady_clock::now();
        pixels += static_cast<double>(table.frame());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        table.step(60);
        table.frame();
        hand.showBoard({{2, 4}, {13, 2}, {7, 1}});
    }
    state.counters["damaged_px"] = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HandFrameStreetDealt)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
