#include "lobby/rooms/RoomsLobby.h"

#include "app/AppRoot.h"
#include "app/InformationMessage.h"
#include "app/Scene.h"
#include "app/notices/Notice2Window.h"
#include "lobby/rooms/RoomsRules.h"
#include "platform/NamedMethods.h"

namespace lobby {

using platform::Value;

// The target of the lobby's deferred steps: the root's queue holds it weakly, so steps still
// queued when the lobby goes are dropped.
class RoomsLobby::Steps : public platform::NamedMethods {
public:
    explicit Steps(RoomsLobby& owner) : owner_(owner) {}
    bool invoke(std::string_view name, const Value& args) override { return methods().invoke(owner_, name, args); }

private:
    static const platform::MethodTable<RoomsLobby>& methods() {
        static const platform::MethodTable<RoomsLobby> table(
            "RoomsLobby", {{"roomsInitFrame", &RoomsLobby::roomsInitFrame},
                           {"initCamereFrame", &RoomsLobby::initCamereFrame},
                           {"gotoRoomFrame", &RoomsLobby::gotoRoomFrame},
                           {"syncFrame", &RoomsLobby::syncFrame},
                           {"createNotice200Frame", &RoomsLobby::createNotice200Frame}});
        return table;
    }
    RoomsLobby& owner_;
};

namespace {

// The room the lobby opens on: the one picked last, room 1 when the stored value is none.
int storedRoom(double lastCameraSelected) {
    const int room = static_cast<int>(lastCameraSelected);
    return room >= 1 && room <= kRoomCount && room == lastCameraSelected ? room : 1;
}

}  // namespace

RoomsLobby::RoomsLobby(app::WindowKit& kit, platform::Gateway& gateway, LobbyConnection& nc)
    : camereWin(kit.windows(), RoomsWindow::kRules),
      kit_(kit),
      gateway_(gateway),
      nc_(nc),
      timers_(kit.scene().env().timers),
      steps_(std::make_shared<Steps>(*this)) {
    nc_.setListener(this);
}

RoomsLobby::~RoomsLobby() {
    nc_.setListener(nullptr);
    cancelReopen();
    if (syncInt_) timers_.cancel(syncInt_);
}

void RoomsLobby::addthread(const char* method, Value args) {
    if (auto* root = kit_.root()) root->addthreadObj(steps_, method, std::move(args));
}

void RoomsLobby::removeMainMenu() {
    if (auto* menu = kit_.windows().slot(app::WindowRole::MainMenu); menu && menu->shown())
        menu->window()->removeFromParent();
}

// --- the rooms request ---------------------------------------------------------------------

void RoomsLobby::roomsInit() {
    // A new opening replaces one that waits to be tried again, and waits the shortest time
    // should it fail.
    cancelReopen();
    failuresInARow_ = 0;
    addthread("roomsInitFrame");
}

void RoomsLobby::roomsInitFrame(const Value&) {
    std::weak_ptr<Steps> alive = steps_;
    gateway_.post(
        kRoomsPath, {{"useruold", kit_.state().identity.username}},
        [this, alive](const platform::FormData& reply) {
            if (alive.lock()) completeHandlerRooms(reply);
        },
        [this, alive](const platform::GatewayError&) {
            if (alive.lock()) onIOErrorRooms();
        });
    kit_.state().navigation.NEXT_STEP = "CAMERE";
}

void RoomsLobby::completeHandlerRooms(const platform::FormData& reply) {
    if (kit_.state().navigation.NEXT_STEP != "CAMERE") return;
    if (reply.get("errortxt") != "ok") {
        removeMainMenu();
        showFailure(kServerErrorText);
        return;
    }
    takeRoomValues(reply, kit_.state().lists.camere);
    initCamere();
}

void RoomsLobby::onIOErrorRooms() {
    if (kit_.state().navigation.NEXT_STEP != "CAMERE") return;
    showFailure(app::kNoServersText);
}

void RoomsLobby::showFailure(const char* text) {
    kit_.setStatusLine(text);
    kit_.hideLoading();
    kit_.showExitButton();
}

// --- the rooms window ----------------------------------------------------------------------

void RoomsLobby::initCamere() { addthread("initCamereFrame"); }

void RoomsLobby::initCamereFrame(const Value&) {
    removeMainMenu();
    kit_.showExitButton();
    RoomsWindow::Actions actions{
        .gotoRoom = [this](int room) { gotoRoom(room); },
        .rulesNotice = [this](const rows::TableRow& r) { createNoticeRegula(r.nr, r.regula, r.min40, r.min80, r.multiplu); },
    };
    auto& w = *kit_.open(camereWin, RoomsWindow::create(kit_, std::move(actions)), true);
    auto& s = kit_.state();
    const int room = storedRoom(s.navigation.lastCameraSelected);
    w.dimRoom(room);
    w.add(s.lists.camere);
    w.cambuts->setY(RoomsWindow::kListY);
    w.txt->setText(kit_.lang(76));
    w.setInfo("");
    if (kit_.scene().windows.loading.shown()) kit_.showLoading();  // raised above the new window
    // The balance is not weighed here: the lobby opens on the room picked last.
    gotoRoom(room);
}

// --- the lobby connection ------------------------------------------------------------------

void RoomsLobby::gotoRoom(int room) { addthread("gotoRoomFrame", room); }

void RoomsLobby::gotoRoomFrame(const Value& roomValue) {
    const int room = roomValue.toInt();
    auto& s = kit_.state();
    s.table.cnr = room;
    removeMainMenu();
    if (!camereWin.shown()) return;
    camereWin->cambuts->setY(RoomsWindow::kListY);
    camereWin->setInfo("");
    camereWin->setVisible(false);
    kit_.showLoading();
    nc_.close();
    s.flags.roomConnected = false;
    connLocationRoomSaved_ = LobbyConnection::roomUrl(s.table.rtmpPort, s.switches.rtmpHost, room);
    if (!nc_.connectRoom(connLocationRoomSaved_, kit_.config().lobbyAccessCode)) securityErrorHandler();
}

void RoomsLobby::lobbyUp() {
    auto& f = kit_.state().flags;
    f.syncOK = true;
    f.roomConnected = true;
    failuresInARow_ = 0;
}

void RoomsLobby::lobbyDown() {
    // After a success the list only stops changing.
    if (kit_.state().flags.roomConnected) return;
    reopenLater();
}

void RoomsLobby::reopenLater() {
    // The player went back: nothing is opened again.
    if (!camereWin.shown()) return;
    cancelReopen();
    ++failuresInARow_;
    reopen_ = timers_.once(reopenDelayMs(failuresInARow_), [this] {
        reopen_ = 0;
        if (camereWin.shown()) addthread("roomsInitFrame");
    });
}

void RoomsLobby::cancelReopen() {
    if (reopen_) timers_.cancel(reopen_);
    reopen_ = 0;
}

void RoomsLobby::securityErrorHandler() { kit_.setStatusLine(kSecurityErrorText); }

// --- the sync gate and the table list ------------------------------------------------------

void RoomsLobby::lobbySync() {
    auto& f = kit_.state().flags;
    // A SYNC while the gate is shut is dropped; no refresh follows it.
    if (!f.syncOK) return;
    f.syncOK = false;
    addthread("syncFrame");
}

void RoomsLobby::syncReset() { kit_.state().flags.syncOK = true; }

void RoomsLobby::syncFrame(const Value&) {
    if (syncInt_) timers_.cancel(syncInt_);
    syncInt_ = timers_.repeat(kSyncGateMs, [this] { syncReset(); });
    if (!camereWin.shown()) return;
    kit_.showExitButton();
    kit_.hideLoading();
    RoomsWindow& w = *camereWin.get();
    if (!w.visible()) kit_.dropIn(camereWin.get());
    w.setVisible(true);
    w.setInfo("");
    w.cambuts->add2(slotsByTable(nc_.roomSlots()));
}

// --- the rules notice ----------------------------------------------------------------------

void RoomsLobby::createNoticeRegula(double table, bool regula, bool min40, bool min80, double multiplu) {
    addthread("createNotice200Frame", Value::array({table, regula, min40, min80, multiplu}));
}

void RoomsLobby::createNotice200Frame(const Value& args) {
    auto notice = app::Notice2Window::create(kit_);
    // Held in no field: the closing of all windows leaves it to its own buttons.
    kit_.scene().addChild(notice);
    if (args[1].truthy()) notice->noticeRegula1();
    else if (args[2].truthy()) notice->noticeRegula2();
    else if (args[3].truthy()) notice->noticeRegula3();
    const double multiplu = args[4].toNumber();
    if (multiplu > rows::kNormalStakes) notice->noticeMultiplu(multiplu);
    notice->setVisible(true);
    notice->hideCheckBoxes();
    notice->nrr = args[0].toNumber();
}

// --- what the table side asks ----------------------------------------------------------------

bool RoomsLobby::roomsWindowShown() const { return camereWin.shown(); }

void RoomsLobby::showRoomsInfo(const std::string& text) {
    if (camereWin) camereWin->setInfo(text);
}

void RoomsLobby::removeRoomsWindow() { camereWin.remove(); }

}  // namespace lobby
