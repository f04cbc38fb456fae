// The rooms lobby: the rooms request `/php/poker/getrooms.php` (`roomsInit`), the rooms window
// `camereWin` (`initCamere`), the connection of the lobby to one room (`gotoRoom`) and the
// room's table list from its shared object "chatRooms", refreshed at most once per 10000 ms
// through the sync gate (`syncOK`, the gate timer `syncInt`), and the rules notice before a
// table with rules or raised stakes (`createNoticeRegula`). Each step hands its work to the
// next frame through the root's deferred-call queue, by the step's name.
//
// A lobby connection that fails or closes before its first success opens the whole lobby
// again after a growing wait (1 s, doubling, at most 30 s), as long as the rooms window is on
// the scene; once it has succeeded, its end only stops the list from changing.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/windows/WindowKit.h"
#include "app/windows/WindowTable.h"
#include "lobby/rooms/LobbyConnection.h"
#include "lobby/rooms/RoomsWindow.h"
#include "platform/Timers.h"
#include "platform/net/Gateway.h"

namespace lobby {

class RoomsLobby : private LobbyConnection::Listener {
public:
    static constexpr const char* kRoomsPath = "/php/poker/getrooms.php";
    static constexpr const char* kServerErrorText = "Server error. Please try again later.";
    static constexpr const char* kSecurityErrorText = "Eroare 293";
    static constexpr int kSyncGateMs = 10000;

    RoomsLobby(app::WindowKit& kit, platform::Gateway& gateway, LobbyConnection& nc);
    ~RoomsLobby() override;
    RoomsLobby(const RoomsLobby&) = delete;
    RoomsLobby& operator=(const RoomsLobby&) = delete;

    // Opens the lobby: the rooms request on the next frame.
    virtual void roomsInit();
    // Opens the rooms window on the next frame.
    void initCamere();
    // Connects the lobby to room `room` on the next frame.
    void gotoRoom(int room);
    // The rules notice of table `table` on the next frame.
    void createNoticeRegula(double table, bool regula, bool min40, bool min80, double multiplu = 10);
    // The gate timer's tick: the next SYNC is acted on again.
    void syncReset();

    // What the table side asks while it joins a table from here.
    bool roomsWindowShown() const;
    // The window's `infoTxt` (a refusal of the table server).
    void showRoomsInfo(const std::string& text);
    void removeRoomsWindow();

    // The lobby URL in use.
    const std::string& connLocationRoomSaved() const { return connLocationRoomSaved_; }
    bool reopenArmed() const { return reopen_ != 0; }

    app::WindowSlot<RoomsWindow> camereWin;

private:
    class Steps;
    friend class Steps;

    void roomsInitFrame(const platform::Value&);
    void completeHandlerRooms(const platform::FormData& reply);
    void onIOErrorRooms();
    void initCamereFrame(const platform::Value&);
    void gotoRoomFrame(const platform::Value& room);
    void syncFrame(const platform::Value&);
    void createNotice200Frame(const platform::Value& args);
    void securityErrorHandler();
    // The connection's status and the shared object's SYNC (netStatusHandler, syncHandler).
    void lobbyUp() override;
    void lobbyDown() override;
    void lobbySync() override;

    void addthread(const char* method, platform::Value args = {});
    void removeMainMenu();
    void showFailure(const char* text);
    void reopenLater();
    void cancelReopen();

    app::WindowKit& kit_;
    platform::Gateway& gateway_;
    LobbyConnection& nc_;
    platform::TimerQueue& timers_;
    std::shared_ptr<Steps> steps_;
    std::string connLocationRoomSaved_;
    platform::TimerQueue::Id syncInt_ = 0;
    platform::TimerQueue::Id reopen_ = 0;
    int failuresInARow_ = 0;
};

}  // namespace lobby
