/*
 * Drives the player's connection to a table from the join, through drops and retries, to the
 * close. gotoTable clears the old screens, connects and arms a watchdog. Status codes then lead to
 * onConnected, onDropped or onRejected, and a lost connection goes through handleReconnect to
 * RECONNECT and retryTable, which reuse the saved URL and record. One timer, reconnectINTERVAL_,
 * serves as both connect watchdog and retry delay. Flags and counters in the shared scene choose
 * the path, so the order in which they change matters. wire must run before a join, because
 * gotoTable uses the pointers it sets.
 */
#include "table/connection/TableConnection.h"

#include <cmath>

#include "app/AppRoot.h"
#include "app/Scene.h"
#include "platform/Log.h"
#include "table/session/LobbyPort.h"
#include "table/session/TableEvents.h"
#include "table/session/TableScreens.h"
#include "table/tournament/TournamentConnection.h"

namespace table {

namespace status = platform::netstatus;
using platform::Value;

namespace {

constexpr std::string_view kLog = "table";
constexpr const char* kLamasa = "lamasa";
// Both numbers are indexes into the scene's language list, read through lists.lang.
constexpr int kReconnectingText = 105;
constexpr int kRefusedText = 69;

}  // namespace

TableConnection::TableConnection(platform::RtmpEnvironment rtmp, platform::TimerQueue& timers, app::Scene& scene)
    : app::RtmpConnection("mnc", std::move(rtmp), timers),
      scene_(scene),
      paced_(timers, *this, respondHandler()),
      ncObj_([this](const protocol::TableCallback& callback) { onCallback(callback); }),
      reconnectINTERVAL_(timers),
      hideJocInt_(timers),
      pingInterval2_(timers),
      pingInterval_(timers) {
    // The listener and the client give net() a way back into this object, so the destructor takes
    // both away again.
    net().setStatusListener([this](const Value& info) { onNetStatus(info); });
    net().setClient(ncObj_);
}

// Detaching comes before the members are destroyed, so a late status or server call cannot reach a
// dead ncObj_.
TableConnection::~TableConnection() {
    net().clearClient();
    net().setStatusListener(nullptr);
}

void TableConnection::wire(TableScreens& screens, LobbyPort& lobby, TableEvents& events,
                           TournamentConnection& tournament) {
    // These are plain pointers: ownership stays with the caller, and the objects must live as long
    // as joins, retries and timers can still use them.
    screens_ = &screens;
    lobby_ = &lobby;
    tournament_ = &tournament;
    ncObj_.setEvents(events);
}

// The answer to every paced call: its result is not used, a fault shows on the status line.
platform::NetConnection::Responder TableConnection::respondHandler() {
    return {[](const Value&) {},
            [this](const Value&) {
                if (scene_.statInfo) scene_.statInfo->setText(kText031);
            }};
}

// With disconnected cleared, the next success counts as a first join, and with okfornext set,
// joinRefused lets a tournament table through. A last call time of 0 keeps an earlier retry from
// holding back the next RECONNECT.
void TableConnection::setTableDefaults() {
    auto& f = scene_.flags;
    scene_.table.betting.suntInJoc = false;
    f.disconnected = false;
    f.okfornext = true;
    f.okToGo_1 = f.justSendStartAction = false;
    scene_.table.numarJucatori = 0;
    scene_.table.lastReconnectCallTime = 0;
}

void TableConnection::stopTimers() {
    cancelRetry();
    stopReconnect();
    stopKeepAlive();
    hideJocInt_.stop();
}

void TableConnection::mobilInit() { scene_.links().startup().mobilInit(); }

// --- the join --------------------------------------------------------------------------

void TableConnection::gotoTable(double table, const std::string& password, bool userStarted) {
    auto& f = scene_.flags;
    // The retry count, the chip notice flag and the chat are reset even when the join is refused
    // below.
    if (auto root = scene_.appRoot()) root->startState.startRetrys = 0;
    f.showedAddChipsAtTableEntrance = false;
    scene_.lists.chatTEXT = Value::array();
    // A join the player started lifts the ban on reconnecting, and must do so before joinRefused
    // tests it.
    if (userStarted) f.cancelAnyReconnect = false;
    if (joinRefused()) return;

    hideWinNotice();
    // netStatusHandlerTable ignores a cash table's status codes unless NEXT_STEP holds this value,
    // so it is set before the connect.
    scene_.navigation.NEXT_STEP = kLamasa;
    tournament_->stopPlayersCheck();
    f.cancelAnyReconnect = false;
    lobby_->closePlayerCard();
    // While this is false a further tournament join is refused; onDropped sets it again outside a
    // hand.
    f.okfornext = false;
    scene_.table.numarMasa = scene_.table.masa = table;
    password_ = password;
    // RECONNECT retries the table only while this is set and no tournament connection is being
    // tried.
    f.tryingTableConnection = true;

    leavePreviousScreens();
    // Kept hidden until the server accepts the connection.
    screens_->openTableScreen(f.thisisTournament);
    closeConnections();
    scene_.lists.jucatori = Value::array();
    scene_.lists.jucatoriByNume = Value::object();
    scene_.kit().showLoading();
    connectToTable(table);
    // If no status arrives, the watchdog runs RECONNECT, which starts a retry; onConnected stops
    // it.
    armReconnectEvery(kConnectWatchdogMs);
}

// A join the player did not start is refused while reconnecting is off; every join during a
// hand or after being put out; a tournament table until the previous one is done.
bool TableConnection::joinRefused() const {
    // The first reason that matches is the one logged. For a cash table with okfornext false the
    // second test does not apply, so the join goes on unless a hand is running or the player was
    // put out.
    const auto& f = scene_.flags;
    const char* why = nullptr;
    if (f.cancelAnyReconnect) why = "reconnecting is off";
    else if (f.thisisTournament && !f.okfornext) why = "the previous tournament table is not done";
    else if (scene_.table.betting.suntInJoc || f.aruncatAfara) why = "the player is in a hand or was put out";
    if (why) platform::log::debug(kLog, std::string("join refused: ") + why);
    return why != nullptr;
}

void TableConnection::hideWinNotice() {
    if (scene_.windows.wn.shown()) scene_.windows.wn->setVisible(false);
}

// The previous table and the screens a table replaces go; the people window is only hidden
// (the way back shows it again) and the rooms window stays until a table answers.
void TableConnection::leavePreviousScreens() {
    screens_->removeTableWindows();
    lobby_->removeScreensForTable();
    if (scene_.windows.notice2.shown()) scene_.windows.notice2.remove();
    lobby_->hidePeopleWindow();
}

void TableConnection::closeConnections() {
    if (auto& nc = scene_.connections.nc; nc && nc->connected()) nc->close();
    if (connected()) close();
    // The keep-alive belonged to the table that was left.
    stopKeepAlive();
}

void TableConnection::connectToTable(double table) {
    const auto& t = scene_.table;
    // Stays empty for a cash table, so the URL gets a tournament id only in a tournament.
    std::optional<double> tourId;
    if (scene_.flags.thisisTournament) tourId = t.tourId;
    // Saved together with the record below, because retryTable connects again with both instead of
    // building them anew.
    connLocationSaved_ = protocol::tableUrl({t.rtmpPort, t.rtmpPort2}, scene_.switches.rtmpHost, t.cnr, table, tourId);
    credentialsSaved_ = protocol::tableConnectRecord(connectInput(table));
    // A new connect drops the old session silently: its end is no news.
    connect(connLocationSaved_, {credentialsSaved_});
}

namespace {

// The social-network id the store keeps, 0 unless above 0.
double storedFaceBookId(const app::Scene& scene) {
    // A missing store, a NaN, an infinity, zero and a negative number all come out as 0, so
    // callers need no check of their own.
    if (!scene.shO) return 0;
    double id = scene.shO->data["faceBookId"].toNumber();
    return std::isfinite(id) && id > 0 ? id : 0;
}

}  // namespace

// Reads the scene as it stands at the join, plus the password, which gotoTable must have stored
// before it calls connectToTable.
protocol::TableConnectInput TableConnection::connectInput(double table) const {
    const auto& s = scene_;
    protocol::TableConnectInput in;
    in.type = s.table.userNcType;
    in.version = s.config().versionNumber;
    in.roomId = table;
    in.uname = s.identity.username;
    in.premium = s.identity.isVip;
    in.blockedUsers = s.identity.blocked_users;
    in.thumb = s.identity.thumb;
    in.totalpoints = s.balances.credits;
    in.userId = s.identity.useru.toNumber();
    in.auth = s.config().tableAuthCode;
    in.cnr = s.table.cnr;
    in.multiplu = s.table.multiplu;
    in.firstGame = s.flags.firstGame;
    in.pass = password_;
    in.stamp = s.identity.stamp;
    if (s.flags.thisisTournament) in.turnId = s.table.tourId;
    in.faceBookId = storedFaceBookId(s);
    return in;
}

std::string TableConnection::ownPictureAddress() const {
    const auto& c = scene_.config();
    const std::string& thumb = scene_.identity.thumb;
    // The social picture is used only while the thumb is still default.jpg, so a picture of the
    // player's own wins over it.
    const bool social = scene_.shO && scene_.shO->data["fromFacebook"].toNumber() == 1 && thumb == "default.jpg";
    std::string url = social ? "https://" + c.socialPictureHost + "/" + platform::numberToText(storedFaceBookId(scene_)) +
                                   "/picture?width=220&height=152"
                             : "https://" + c.imagesHost + "/usr/fotos/" + thumb;
    // Any address containing "default" is replaced: default.jpg on a non-social account first
    // gives /usr/fotos/default.jpg and ends as the gallery image.
    if (url.find("default") != std::string::npos) url = "https://" + c.imagesHost + "/usr/gallery/default300x250x2.jpg";
    return url;
}

// --- the status reactions ----------------------------------------------------------------

void TableConnection::onNetStatus(const Value& info) {
    // handleStatus goes first; the reactions that follow ask connected() and may start a new
    // connect.
    handleStatus(info);
    netStatusHandlerTable(info.text("code"));
}

void TableConnection::netStatusHandlerTable(std::string_view code) {
    const auto& f = scene_.flags;
    // Once reconnecting is off, or a cash player's next step is no longer the table, late codes
    // are dropped here and cannot start a retry or bring up the table screen.
    if (f.cancelAnyReconnect) return;
    if (!f.thisisTournament && scene_.navigation.NEXT_STEP != kLamasa) return;
    platform::log::debug(kLog, "mnc: " + std::string(code));
    if (code == status::kConnectRejected) onRejected();
    else if (code == status::kConnectFailed) onDropped(false);
    else if (code == status::kConnectClosed) onDropped(true);
    else if (code == status::kConnectSuccess) onConnected();
}

void TableConnection::onRejected() {
    auto& f = scene_.flags;
    // Even a rejection proves that the server can be reached, so RECONNECT stops changing the
    // transport.
    f.rtmpResponse = true;
    if (lobby_->roomsWindowShown()) {
        // The player stays in the lobby, and nothing of this join goes on.
        scene_.kit().hideLoading();
        lobby_->showRoomsInfo(scene_.lists.lang(kRefusedText));
        // With this set, the watchdog's next RECONNECT stops the timer and starts no retry.
        f.cancelAnyReconnect = true;
        return;
    }
    // Without the rooms window, a rejected cash join goes to mobilInit at once, while a tournament
    // table is tried again under the reconnect policy.
    if (!f.thisisTournament) mobilInit();
    else if (!connected()) handleReconnect();
}

void TableConnection::onDropped(bool closed) {
    auto& f = scene_.flags;
    // Outside a hand the table counts as done, which lets joinRefused pass the next tournament
    // table.
    if (!scene_.table.betting.suntInJoc) f.okfornext = true;
    stopKeepAlive();
    if (f.aruncatAfara) {
        mobilInit();
        return;
    }
    // notReadyOut sets forcedOut before it closes, so the close that follows ends here. A failed
    // connect has `closed` false, leaves the flag set and goes on to the checks below.
    if (f.forcedOut && closed) {
        // Removed for not being ready: back to the menu without a retry.
        f.forcedOut = false;
        mobilInit();
        scene_.table.tryingtoreconect = 0;
        stopReconnect();
        return;
    }
    if (f.thisisTournament && tournament_->connected()) {
        // The tournament side takes over once its connection has closed too.
        tournament_->close();
        return;
    }
    if (!connected()) handleReconnect();
}

void TableConnection::onConnected() {
    auto& f = scene_.flags;
    lobby_->removeRoomsWindow();
    if (scene_.shO) {
        scene_.shO->data.set("rtmpPort", scene_.table.rtmpPort);
        scene_.shO->data.set("rtmpPort2", scene_.table.rtmpPort2);
        scene_.flushStore();
    }
    f.rtmpResponse = true;
    hideJocInt_.stop();
    scene_.kit().setStatusLine("");
    stopReconnect();
    f.tryingTableConnection = false;
    // A player who was put out gets no keep-alive, no shared objects and no table screen, although
    // the connection is up.
    if (f.aruncatAfara) return;

    f.newTournamentTable = false;
    startKeepAlive();
    // The count starts afresh, so attempts used up in an earlier drop do not shorten the next
    // round of retries.
    scene_.table.tryingtoreconect = 0;
    subscribeSharedObjects();
    scene_.table.numarJucatori = 0;
    // handleReconnect sets disconnected when the connection drops with the table screen shown
    // during a hand, so the flag tells a return to that hand from a first join. It is cleared only
    // after this test has read it.
    if (f.disconnected) reconnected();
    else firstConnect();
    f.disconnected = false;
}

void TableConnection::firstConnect() {
    screens_->showTableScreen(true);
    auto& identity = scene_.identity;
    // The thumb must be filled in first, since ownPictureAddress compares it with default.jpg to
    // decide on the social picture.
    if (identity.thumb.empty()) identity.thumb = "default.jpg";
    scene_.table.thumbAddress = ownPictureAddress();
    screens_->loadOwnPicture(scene_.table.thumbAddress);
}

// Back at the table during a hand: the hand view shows again and the table screen waits,
// hidden, for the server's restart record.
void TableConnection::reconnected() {
    auto& f = scene_.flags;
    // The table can come back before the tournament connection does. Swapping the two flags makes
    // RECONNECT run the tournament's retry, at once or when the debounce has passed.
    if (f.thisisTournament && !tournament_->connected()) {
        f.tryingTournamentConnection = true;
        f.tryingTableConnection = false;
        RECONNECT();
    }
    if (screens_->handViewExists()) screens_->setHandViewVisible(true);
    screens_->hideTableScreen();
}

void TableConnection::subscribeSharedObjects() {
    auto users = sharedObject(kUsers);
    auto jackpot = sharedObject(kJackPot);
    users->setClient(ncObj_);
    jackpot->setClient(ncObj_);
    // The objects hold their listeners: raw pointers keep them free of cycles.
    users->setSyncListener([this, so = users.get()](const auto&) {
        // events() is asked at each sync, so listeners set after subscribing are used and missing
        // ones are skipped.
        if (auto* events = ncObj_.events()) events->onUsersSync(Value(so->data()));
    });
    jackpot->setSyncListener([this, so = jackpot.get()](const auto&) {
        if (auto* events = ncObj_.events()) events->onJackpotSync(Value(so->data()));
    });
}

// --- the reconnect policy and the retry step ---------------------------------------------

void TableConnection::handleReconnect() {
    auto& f = scene_.flags;
    auto& t = scene_.table;
    // Armed before the early returns, so the hand view also goes away while a tournament retry
    // runs; hideJOC checks for itself that the connection is still down.
    hideJocInt_.once(kHideHandViewMs, [this] { hideJOC(); });
    if (connected() || f.cancelAnyReconnect) return;
    const bool shown = screens_->tableScreenShown();
    if (shown && scene_.table.betting.suntInJoc) {
        f.disconnected = true;
        // The first drop in a hand sets the count to 1 and two retries raise it to 3, so when the
        // second retry fails too, the hand view is hidden here without waiting for the timer.
        if (t.tryingtoreconect > 2) hideJOC();
    }
    if (f.tryingTournamentConnection) return;  // the tournament retry runs instead
    f.tryingTableConnection = true;
    stopReconnect();
    // A count above 0 means that a retry was made or a drop during a hand was noted. Cash tables
    // give up at kRetryLimit; tournament tables go on retrying past it.
    if (t.tryingtoreconect > 0) {
        if (t.tryingtoreconect < kRetryLimit || f.thisisTournament) {
            armReconnect(kRetryAfterDropMs);
        } else {
            mobilInit();
            t.tryingtoreconect = 0;
        }
        return;
    }
    if (!shown) return;
    if (scene_.table.betting.suntInJoc) {
        armReconnect(kRetryAfterDropMs);
        t.tryingtoreconect = 1;
    } else if (f.thisisTournament) {
        // Between hands a tournament does not retry the lost table: it closes its own connection
        // and moves on to the next table.
        tournament_->close();
        t.tryingtoreconect = 0;
        tournament_->gotoNextTable();
    } else {
        armReconnect(kRetryAfterDropMs);
    }
}

// Goes round three transports: rtmp without a port suffix, rtmp on :80, rtmpt on :80, then the
// first again. A pair it does not know also restarts the round.
protocol::TransportPair TableConnection::nextTransport(const protocol::TransportPair& pair) {
    if (pair.scheme == "rtmp://" && pair.portSuffix.empty()) return {"rtmp://", ":80"};
    if (pair.scheme == "rtmp://" && pair.portSuffix == ":80") return {"rtmpt://", ":80"};
    return {"rtmp://", ""};
}

// The shared step behind the watchdog, the retry delay and closePing: debounce, transport change,
// cancel check, then one retry. When both flags are set, the tournament's retry wins over the
// table's.
void TableConnection::RECONNECT() {
    auto& f = scene_.flags;
    auto& t = scene_.table;
    const double now = static_cast<double>(scene_.env().clock.nowMs());
    const double since = now - t.lastReconnectCallTime;
    if (since < kRetryDebounceMs) {
        // A dropped step that leaves nothing armed would leave the connection down for good:
        // the step runs again once the debounce has passed.
        if (!reconnectArmed()) armReconnect(static_cast<int>(std::ceil(kRetryDebounceMs - since)));
        return;
    }
    t.lastReconnectCallTime = now;
    // The transport changes only while the server has not answered; once it has accepted or
    // rejected a connect, the pair is kept.
    if (!f.rtmpResponse) {
        auto next = nextTransport({t.rtmpPort, t.rtmpPort2});
        t.rtmpPort = next.scheme;
        t.rtmpPort2 = next.portSuffix;
    }
    // The timer stops before the cancel check, so a cancelled reconnect also ends the repeating
    // watchdog.
    stopReconnect();
    if (f.cancelAnyReconnect) return;
    if (f.tryingTournamentConnection) tournament_->reconnectStep();
    else if (f.tryingTableConnection) retryTable();
}

// The same table again, with the URL and record of the join (the record marked as a retry).
void TableConnection::retryTable() {
    auto& t = scene_.table;
    lobby_->closePlayerCard();
    // A ping watchdog left over from the lost session could run closePing in the middle of the new
    // attempt.
    stopKeepAlive();
    if (t.tryingtoreconect > 2) hideJOC();
    if (!scene_.flags.thisisTournament && t.tryingtoreconect >= kRetryLimit) {
        // The last attempt was abandoned by the watchdog: it counts as a failure, so a server
        // that never answers cannot keep the player reconnecting for ever.
        mobilInit();
        t.tryingtoreconect = 0;
        return;
    }
    // Counted before the connect, so an attempt that never gets an answer is already in the count
    // when the watchdog runs RECONNECT again.
    t.tryingtoreconect += 1;
    protocol::markAsRetry(credentialsSaved_);
    connect(connLocationSaved_, {credentialsSaved_});
    // Armed for one shot, unlike the join's repeating watchdog, because each retry arms its own.
    armReconnect(kConnectWatchdogMs);
}

void TableConnection::armReconnect(int ms) {
    reconnectINTERVAL_.once(ms, [this] { RECONNECT(); });
}

void TableConnection::armReconnectEvery(int ms) {
    reconnectINTERVAL_.every(ms, [this] { RECONNECT(); });
}

void TableConnection::stopReconnect() { reconnectINTERVAL_.stop(); }

void TableConnection::hideJOC() {
    hideJocInt_.stop();
    // Its timer may fire after the connection has come back or the table screen has gone, and then
    // nothing may be hidden.
    if (connected() || !screens_->tableScreenShown()) return;
    if (screens_->handViewExists()) screens_->setHandViewVisible(false);
    screens_->addStartingWin(scene_.lists.lang(kReconnectingText), "");
}

// --- the keep-alive ----------------------------------------------------------------------

void TableConnection::startKeepAlive() {
    // One timer repeats the pings, and the other ends the connection when answers stay away.
    pingInterval2_.every(kPingMs, [this] { sendPing(); });
    pingInterval_.once(kPingWatchdogMs, [this] { closePing(); });
}

void TableConnection::stopKeepAlive() {
    pingInterval2_.stop();
    pingInterval_.stop();
}

void TableConnection::sendPing() {
    if (connected()) send(protocol::pingFromClientCall(uid()));
}

// Each answer arms the one-shot watchdog anew, so closePing runs only after kPingWatchdogMs
// without one.
void TableConnection::pingReceived() { pingInterval_.once(kPingWatchdogMs, [this] { closePing(); }); }

void TableConnection::closePing() {
    stopKeepAlive();
    if (connected()) {
        close();  // its end starts the reconnect policy
        return;
    }
    // The connection is already down, so no close event will start the policy. The flag makes
    // RECONNECT pick the table, unless a tournament retry is under way.
    scene_.flags.tryingTableConnection = true;
    RECONNECT();
}

// --- the callbacks of the connection -----------------------------------------------------

void TableConnection::onCallback(const protocol::TableCallback& callback) {
    // Other kinds of record need nothing here; TableClient passes them on to the listeners, as it
    // does these three.
    if (std::holds_alternative<protocol::PingReceived>(callback)) {
        pingReceived();
    } else if (std::holds_alternative<protocol::NotReadyOut>(callback)) {
        notReadyOut();
    } else if (const auto* credits = std::get_if<protocol::CreditsInfoRecord>(&callback)) {
        // A field missing from the record leaves the stored value as it was.
        if (credits->cr) scene_.table.cr = *credits->cr;
        if (credits->explained) scene_.table.explained = *credits->explained;
    }
}

// Cash tables: the player is removed for not being ready; the close returns to the menu.
void TableConnection::notReadyOut() {
    if (scene_.flags.thisisTournament) return;
    // Set before the close, because onDropped reads it to tell a removal from a lost connection
    // that deserves a retry.
    scene_.flags.forcedOut = true;
    if (connected()) close();
    if (auto& nc = scene_.connections.nc; nc && nc->connected()) nc->close();
}

// --- the client calls ----------------------------------------------------------------------

double TableConnection::uid() const { return scene_.table.betting.uid; }

// No responder goes along, so a server result is not seen here, and the send methods below ignore
// the returned bool.
bool TableConnection::send(const protocol::TableCall& c) { return call(c.name, std::nullopt, c.args); }

void TableConnection::queueReady(bool ready) {
    // The id is read now, not when the call goes out. Toggles are not merged: taps at 0 and 200 ms
    // are sent in order at about 700 and 1200 ms, since the second tap restarts the 500 ms wait.
    startCall(PacedCalls::kGataFunc, Value::object({{"p1", uid()}, {"p2", ready ? 1 : 0}}));
}

void TableConnection::sendChangeTurn(protocol::BetAction action, double amount) {
    send(protocol::changeTurnCall(uid(), action, amount));
}

void TableConnection::sendAddChips(std::string amountText) { send(protocol::addChipsCall(std::move(amountText), uid())); }

void TableConnection::sendCards(const protocol::CardRecord& first, const protocol::CardRecord& second) {
    send(protocol::sendCardsCall(first, second, uid(), scene_.identity.username));
}

void TableConnection::sendBombUser(double who, protocol::ThrownKind kind) {
    // The price is worked out at the moment of the throw, from the item price and the current
    // table's maxCRED.
    const double price = protocol::thrownItemPrice(scene_.balances.itemBombPrice, scene_.table.maxCRED);
    // The thrower is given by account id, where most calls here name the player by uid().
    send(protocol::bombUserCall(who, scene_.identity.useru.toNumber(), kind, price));
}

void TableConnection::sendTXT(std::string_view text) {
    send(protocol::sendTXTCall(text, uid(), scene_.identity.username));
}

// Mixes two kinds of id: the muted player's account id and the sender's uid().
void TableConnection::sendMuteUser(double accountId) { send(protocol::muteUserCall(accountId, uid())); }

void TableConnection::sendPlec() { send(protocol::plecCall(uid())); }

void TableConnection::sendHaiafara() { send(protocol::haiafaraCall()); }

}  // namespace table
