/*
 * Puts a table and a tournament connection on a started scene and lets a test play the server. A
 * connect passes through the transport factory, which records the address and hands out a
 * transport that stays silent; the connection comes up only when the test feeds a status event.
 * The helpers build on each other: joining starts a connect, seating adds the Success event, and
 * time moves only through the timer calls.
 */
#include "table/support/TablePlayFixture.h"

#include <algorithm>

#include "platform/rtmp/RtmpTransport.h"
#include "platform/rtmp/RtmpUrl.h"

namespace tabletest {

namespace {

// A server that never answers: the connect stays under way until it is dropped.
class SilentTransport final : public platform::RtmpTransport {
public:
    void poll(std::vector<std::uint8_t>&) override {}
    void send(const std::uint8_t*, std::size_t) override {}
    void close() override { state_ = State::Closed; }
    State state() const override { return state_; }
    const std::string& error() const override { return error_; }

private:
    // Only close() changes this, so the transport never reports an established connection by
    // itself.
    State state_ = State::Connecting;
    std::string error_;
};

}  // namespace

TablePlayFixture::TablePlayFixture() {
    settings.set("tableAuthCode", kAuth);
    settings.set("imagesHost", "img.test");
    settings.set("socialPictureHost", "pic.test");
}

platform::RtmpEnvironment TablePlayFixture::environment() {
    platform::RtmpEnvironment env = apptest::rtmpOn(clock);
    env.transportFactory = [this](const platform::RtmpUrl& url, int) {
        // Recorded when the connect is attempted, so connects() and connectsTo() also count
        // attempts that no status event ever answers.
        urls_.push_back(url.toString());
        return std::make_unique<SilentTransport>();
    };
    return env;
}

void TablePlayFixture::SetUp() {
    start();
    dropLoadingOverlay();
    resetting.scene = &scene();
    scene().links().install(static_cast<app::StartupLink&>(resetting));
    // Well past the start of the clock, so the first retry step is not within the debounce.
    advanceTimers(10000);

    // Both connections are created before either is wired, since each wire() call takes the other
    // one by reference.
    mnc = std::make_shared<ScriptedTable>(environment(), runtime.timers(), scene(), clock);
    tournc = std::make_shared<ScriptedTournament>(environment(), runtime.timers(), scene(), clock);
    scene().connections.mnc = mnc;
    scene().connections.tournc = tournc;
    fanout.add(events);
    mnc->wire(screens, lobby, fanout, *tournc);
    tournc->wire(*mnc, screens, lobby);

    auto& s = scene();
    s.switches.rtmpHost = "game.test";
    s.identity.username = "ana";
    s.identity.useru = 501;
    s.balances.credits = 1200;
    s.lists.langs[69] = "The table refused you";
    s.lists.langs[105] = "Reconnecting...";
}

void TablePlayFixture::joinCashTable(double table) {
    scene().table.cnr = 2;
    scene().navigation.NEXT_STEP = "lamasa";
    mnc->gotoTable(table, "", true);
}

void TablePlayFixture::seatAtCashTable(double table) {
    joinCashTable(table);
    mnc->status(kSuccess);
}

void TablePlayFixture::enterTournament() {
    auto& s = scene();
    s.flags.thisisTournament = true;
    s.table.tourId = 7;
    s.flags.justSendStartAction = true;
    // The connect is not immediate: it follows kEntryConnectMs later, so the clock has to move
    // before the Success event is fed.
    tournc->getTourCredits();
    advanceTimers(table::TournamentConnection::kEntryConnectMs);
    tournc->status(kSuccess);
}

// Splits the time into steps of at most 1000 ms and answers a ping after each one while the table
// is up. For 2500 ms the steps are 1000, 1000 and 500. A single large jump would let the whole
// span pass without an answer.
void TablePlayFixture::advanceAnsweringPings(std::int64_t ms) {
    for (std::int64_t done = 0; done < ms;) {
        const std::int64_t step = std::min<std::int64_t>(1000, ms - done);
        advanceTimers(step);
        done += step;
        if (mnc->connected()) serverCalls(mnc->ncObj(), "pingReceived");
    }
}

// Matches any part of the address: "/turneu/7" counts the tournament's own address but not
// "/turneu_c1/c7m3", and it would also count "/turneu/70".
std::size_t TablePlayFixture::connectsTo(std::string_view pathPart) const {
    std::size_t n = 0;
    for (const auto& u : urls_)
        if (u.find(pathPart) != std::string::npos) ++n;
    return n;
}

void TablePlayFixture::serverCalls(platform::NamedMethods& client, const std::string& name, platform::ValueArray args) {
    client.invoke(name, platform::Value(std::move(args)));
}

}  // namespace tabletest
