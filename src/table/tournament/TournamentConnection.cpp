/*
 * Runs tournament play over its own server connection and drives the table connection's shared
 * retry timer. A connect leads to the server's `init`, which names the table that `gotoTable`
 * joins; a drop either arms a retry or, once `aruncatAfara` is set, ends the tournament. The steps
 * share the scene's flags: `thisisTournament` gates entry, connect and checks, while
 * `cancelAnyReconnect` silences the status handler and makes a late `init` or hour close the
 * connection. `wire` must run before any play step, because the steps use its three pointers
 * without a test.
 */
#include "table/tournament/TournamentConnection.h"

#include "app/AppRoot.h"
#include "app/Scene.h"
#include "app/notices/Notice2Window.h"
#include "platform/Log.h"
#include "table/connection/TableConnection.h"
#include "table/session/LobbyPort.h"
#include "table/session/TableScreens.h"
#include "table/tournament/TournamentHours.h"

namespace table {

namespace status = platform::netstatus;
using platform::Value;

namespace {

constexpr std::string_view kLog = "tournament";

// A refused call is logged in the door's own words, never the server's text.
void logRefused(const protocol::ProtocolError& error) {
    // A callback name the door does not know is dropped without a log line.
    if (error.kind != protocol::ProtocolErrorKind::UnknownCallback)
        platform::log::warning(kLog, "tournament callback refused: " + error.describe());
}

}  // namespace

// `tourobj`: every call of the tournament server passes the door before its handler.
class TournamentConnection::Client final : public platform::NamedMethods {
public:
    explicit Client(TournamentConnection& owner) : owner_(owner) {}
    bool invoke(std::string_view name, const Value& args) override {
        auto decoded = protocol::decodeTournamentCallback(name, args);
        if (!decoded) logRefused(decoded.error());
        else owner_.onCallback(decoded.value());
        // A refused call counts as handled too: it ends here with at most a log line and never
        // reaches the owner.
        return true;
    }

private:
    TournamentConnection& owner_;
};

// The check's interval record names its target's method; the root's queue runs it only while
// the target is on the stage, so the target waits, invisible, on the scene.
class TournamentConnection::CheckTarget final : public platform::Sprite, public platform::NamedMethods {
public:
    explicit CheckTarget(TournamentConnection& owner) : owner_(&owner) {
        setName(kCheckName);
        setVisible(false);
        setMouseEnabled(false);
    }
    // The connection goes first at the end of a run; a record still queued then does nothing.
    void detach() { owner_ = nullptr; }
    bool invoke(std::string_view name, const Value&) override {
        if (name != kCheckName) return false;
        if (owner_) owner_->checkIfTourConnectionIsON();
        return true;
    }

private:
    TournamentConnection* owner_;
};

TournamentConnection::TournamentConnection(platform::RtmpEnvironment rtmp, platform::TimerQueue& timers,
                                           app::Scene& scene)
    : app::RtmpConnection("tournc", std::move(rtmp), timers),
      scene_(scene),
      tourobj_(std::make_unique<Client>(*this)),
      checkTarget_(std::make_shared<CheckTarget>(*this)),
      tourPlayersCheck_(timers) {
    net().setStatusListener([this](const Value& info) { onNetStatus(info); });
    net().setClient(*tourobj_);
}

// The base class, which owns `net()`, outlives the members of this class, so client and listener
// are unhooked before `tourobj_` is destroyed. The scene may still share the check target, which
// therefore loses its pointer back to this object.
TournamentConnection::~TournamentConnection() {
    net().clearClient();
    net().setStatusListener(nullptr);
    checkTarget_->detach();
}

platform::NamedMethods& TournamentConnection::tourobj() { return *tourobj_; }

void TournamentConnection::wire(TableConnection& table, TableScreens& screens, LobbyPort& lobby) {
    table_ = &table;
    screens_ = &screens;
    lobby_ = &lobby;
}

// --- entry and table changes -----------------------------------------------------------

void TournamentConnection::getTourCredits() {
    auto& f = scene_.flags;
    if (!f.thisisTournament) return;
    auto& b = scene_.balances;
    // The balance is stored only while the marker value stands, so later calls at a table change
    // keep the amount from before the tournament.
    if (b.creditsBeforeTour == app::kNoTourCredits) b.creditsBeforeTour = b.credits;
    // A fresh entry lifts the block that `endTournamentPlay` set; with it in place the status
    // handler would ignore every event and `init` would close the connection.
    if (f.justSendStartAction) f.cancelAnyReconnect = false;
    if (f.okToGo_1 || f.justSendStartAction) startIntervalNextTable(kEntryConnectMs);
}

void TournamentConnection::startIntervalNextTable(int delayMs) {
    auto& f = scene_.flags;
    if (!f.thisisTournament) {
        table_->stopReconnect();
        return;
    }
    // The start flag lets an entry through without a table screen. It is used up just below, so
    // the next call depends on the screen alone.
    if (!screens_->tableScreenShown() && !f.justSendStartAction) return;
    f.justSendStartAction = false;
    f.tryingTournamentConnection = true;
    table_->armReconnectEvery(delayMs);
}

void TournamentConnection::gotoNextTable() {
    auto& f = scene_.flags;
    f.okToGo_1 = true;
    // During a hand only `okToGo_1` is noted and the table stays; a later `getTourCredits` finds
    // the flag and arms the connect.
    if (f.thisisTournament && scene_.table.betting.suntInJoc) return;
    if (table_->connected()) table_->close();
    f.newTournamentTable = true;
    if (connected()) close();
    scene_.kit().showLoading();
    // In a tournament this uses up the start flag and arms 7000 ms; `getTourCredits`, let through
    // by `okToGo_1`, then asks the same timer for 1500 ms if the table screen is on the scene.
    startIntervalNextTable();
    getTourCredits();
}

void TournamentConnection::gotoTournament() {
    auto& f = scene_.flags;
    if (!f.thisisTournament) return;
    // Registered ahead of the hand test below, so that a call which stops there still leaves the
    // check running to try again.
    registerCheck();
    table_->hideWinNotice();
    lobby_->closeTournamentWindows();
    table_->stopReconnect();
    if (scene_.table.betting.suntInJoc) return;
    f.okToGo_1 = false;
    screens_->removeTableWindows();
    if (auto& nc = scene_.connections.nc; nc && nc->connected()) nc->close();
    if (table_->connected()) table_->close();
    if (connected()) close();
    // Seat panels are kept per player while he stays, so both maps start empty for the next table.
    scene_.lists.jucatori = Value::array();
    scene_.lists.jucatoriByNume = Value::object();
    lobby_->removeRoomsWindow();
    scene_.kit().showLoading();
    // Armed before the connect because a success status stops this timer; armed afterwards, it
    // could miss that stop and reconnect a working session.
    table_->armReconnectEvery(kConnectWatchdogMs);
    connectToTournament();
}

void TournamentConnection::connectToTournament() {
    // A new connect drops the old session silently: its end is no news.
    connect(address(), {protocol::tournamentConnectRecord(connectInput())});
}

void TournamentConnection::reconnectStep() {
    lobby_->closePlayerCard();
    if (!scene_.table.betting.suntInJoc) {
        gotoTournament();
        return;
    }
    // During a hand only the tournament server is reached again; the table stays as it is.
    auto& t = scene_.table;
    // Tested before the count goes up: from a count of 0, three steps leave the hand view alone
    // and the fourth, at 3, hides it.
    if (t.tryingtoreconect > 2) table_->hideJOC();
    t.tryingtoreconect += 1;
    connect(address(), {protocol::tournamentReconnectRecord(connectInput())});
    table_->armReconnect(kConnectWatchdogMs);
}

protocol::TournamentConnectInput TournamentConnection::connectInput() const {
    const auto& s = scene_;
    protocol::TournamentConnectInput in;
    in.type = s.table.userNcType;
    in.version = s.config().versionNumber;
    in.credits = s.balances.credits;
    in.userId = s.identity.useru.toNumber();
    in.auth = s.config().tableAuthCode;
    in.tourNcIdent = s.table.tourNcIdent;
    in.uname = s.identity.username;
    in.turnId = s.table.tourId;
    // Anything but an array leaves the record's own default for the players.
    if (s.lists.amjucatcu.isArray()) in.players = s.lists.amjucatcu.arrayRef();
    in.newTable = s.flags.newTournamentTable;
    return in;
}

std::string TournamentConnection::address() const {
    const auto& t = scene_.table;
    return protocol::tournamentUrl({t.rtmpPort, t.rtmpPort2}, scene_.switches.rtmpHost, t.tourId);
}

// --- the 3300 ms check -----------------------------------------------------------------

void TournamentConnection::registerCheck() {
    auto root = scene_.appRoot();
    if (!root) return;
    if (!checkTarget_->parent()) scene_.addChild(checkTarget_);
    root->addinterval(checkTarget_, kCheckName, kCheckMs, {}, app::kContinuu);
}

bool TournamentConnection::checkRegistered() const {
    auto root = scene_.appRoot();
    if (!root) return false;
    for (const auto& r : root->intervals())
        if (r.functionA == kCheckName && r.locationA.lock() == checkTarget_) return true;
    return false;
}

void TournamentConnection::checkIfTourConnectionIsON() {
    const auto& f = scene_.flags;
    // The check takes its own record off the queue once play is over, so `endTournamentPlay` only
    // has to change the flags.
    if (f.cancelAnyReconnect || !f.thisisTournament) {
        if (auto root = scene_.appRoot()) root->removeinterval(checkTarget_, kCheckName);
        return;
    }
    // The table's connection is tested here, not this one: a lost table sends the player back
    // through the tournament connect even while `tournc` is open.
    if (!table_->connected()) gotoTournament();
}

// --- the players check -----------------------------------------------------------------

void TournamentConnection::armPlayersCheck(int ms) {
    tourPlayersCheck_.once(ms, [this] { PlayersCheck(); });
}

void TournamentConnection::PlayersCheck() {
    tourPlayersCheck_.stop();
    auto& f = scene_.flags;
    if (!f.thisisTournament) return;
    // With 2 players, or 1 during a hand, the check runs again after 20000 ms; with 1 player and
    // no hand it goes on to close.
    if (scene_.table.numarJucatori > 1 || scene_.table.betting.suntInJoc) {
        armPlayersCheck(kPlayersCheckMs);
        return;
    }
    // Alone at the table: both connections close and the status reactions change the table.
    f.okfornext = true;
    if (table_->connected()) table_->close();
    if (connected()) close();
}

// --- status ----------------------------------------------------------------------------

void TournamentConnection::onNetStatus(const Value& info) {
    // The base class handles each event first, even those that the flags make the tournament
    // handler ignore.
    handleStatus(info);
    netStatusHandlerTour(info.text("code"));
}

void TournamentConnection::netStatusHandlerTour(std::string_view code) {
    auto& f = scene_.flags;
    if (f.cancelAnyReconnect) return;
    platform::log::debug(kLog, "tournc: " + std::string(code));
    if (!f.thisisTournament) return;
    if (code == status::kConnectRejected) {
        f.rtmpResponse = true;  // the watchdog tries again
    } else if (code == status::kConnectFailed || code == status::kConnectClosed) {
        onDropped();
    } else if (code == status::kConnectSuccess) {
        f.rtmpResponse = true;
        f.tryingTournamentConnection = false;
        table_->stopReconnect();
    }
}

void TournamentConnection::onDropped() {
    auto& f = scene_.flags;
    table_->stopReconnect();
    // Without the server's end call a drop is taken as a lost connection, and a new try follows
    // after 2000 ms.
    if (!f.aruncatAfara) {
        f.tryingTournamentConnection = true;
        table_->armReconnect(kRetryAfterCloseMs);
        return;
    }
    // The player is out: the tournament is over for him.
    auto notice = showTournamentNotice();
    // Play ends before the table connection closes, so the flags already forbid a reconnect when
    // that end is reported. The notice was opened with the tournament's hours and gets the
    // finished text next.
    endTournamentPlay();
    notice->txt->setHtmlText(kFinishedText);
    if (table_->connected()) table_->close();
}

// --- the tournament server's calls -----------------------------------------------------

void TournamentConnection::onCallback(const protocol::TournamentCallback& callback) {
    // `EndTurneu` and `Haiafara` share one path, and `InitMasa` is only logged.
    if (const auto* seat = std::get_if<protocol::TournamentSeatRecord>(&callback)) init(*seat);
    else if (const auto* hour = std::get_if<protocol::AnuntaOra>(&callback)) anuntaOra(hour->hour);
    else if (std::holds_alternative<protocol::EndTurneu>(callback) || std::holds_alternative<protocol::Haiafara>(callback))
        endTurneu();
    else if (const auto* table = std::get_if<protocol::InitMasa>(&callback))
        platform::log::debug(kLog, "initMasa: " + std::to_string(table->players.size()) + " players");
}

void TournamentConnection::init(const protocol::TournamentSeatRecord& record) {
    if (scene_.flags.cancelAnyReconnect) {
        close();
        return;
    }
    platform::log::debug(kLog, "init: table " + platform::numberToText(record.masa) + ", " +
                                   platform::numberToText(record.puncte) + " points, " +
                                   std::to_string(record.players.size()) + " players");
    // The table is joined under the tournament's id, so `cnr` is set before `gotoTable` runs.
    scene_.table.cnr = scene_.table.tourId;
    table_->gotoTable(record.masa, "", false);
}

void TournamentConnection::anuntaOra(int hour) {
    if (scene_.flags.cancelAnyReconnect) {
        close();
        return;
    }
    const auto& t = scene_.table;
    // With hours 20 to 2, an announced 1 counts as 25 against a closing of 26 and play goes on; an
    // announced 2 stays 2, lies before 20 and ends it.
    if (insideTournamentHours(hour, t.oradestart, t.oradeinchidere)) return;
    // The table connection stays open until the server closes it or the player presses OK.
    if (table_->connected()) table_->sendHaiafara();
    showTournamentNotice();
    endTournamentPlay();
}

void TournamentConnection::endTurneu() {
    // Set before the closes, because the closed status leads to `onDropped`, which reads this flag
    // to choose between the finished notice and a retry.
    scene_.flags.aruncatAfara = true;
    if (table_->connected()) table_->close();
    if (connected()) close();
}

std::shared_ptr<app::Notice2Window> TournamentConnection::showTournamentNotice() {
    const auto& t = scene_.table;
    return app::Notice2Window::showTournamentNotice(scene_.kit(), t.oradestart, t.oradeinchidere);
}

void TournamentConnection::endTournamentPlay() {
    // Leaves `tournc` itself open: while `cancelAnyReconnect` stands, the next `init` or announced
    // hour closes it.
    auto& f = scene_.flags;
    f.thisisTournament = false;
    table_->stopReconnect();
    f.justSendStartAction = false;
    f.cancelAnyReconnect = true;
    f.tryingTournamentConnection = false;
    f.okfornext = true;
}

}  // namespace table
