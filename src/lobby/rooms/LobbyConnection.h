// The room-lobby connection `nc`: the connection to one room of the lobby server
// (`/holdem_lobby/<room>`), held for the whole run and connected anew for every room. Its
// connect record carries the lobby access code as `pc`; the tunnelled transport gives up on a
// request after 5000 ms; the lobby server calls nothing on the client and the client calls
// nothing on it. Once up it subscribes to the shared object "chatRooms" (one slot per open
// table of the room) and hands every SYNC of it to its listener, the rooms lobby.
#pragma once

#include <memory>
#include <string>

#include "app/connection/RtmpConnection.h"

namespace lobby {

class LobbyConnection : public app::RtmpConnection {
public:
    static constexpr const char* kPath = "/holdem_lobby/";
    static constexpr const char* kChatRooms = "chatRooms";
    static constexpr int kIdleTimeoutMs = 5000;

    // What the rooms lobby hears of the connection.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void lobbyUp() = 0;
        // The connection dropped, or its connect failed or was refused.
        virtual void lobbyDown() = 0;
        // A SYNC of "chatRooms".
        virtual void lobbySync() = 0;
    };

    LobbyConnection(platform::RtmpEnvironment rtmp, platform::TimerQueue& timers);

    // The scheme `rtmpPort` ("rtmp://" or "rtmpt://") + the game host + the path + the room.
    static std::string roomUrl(const std::string& scheme, const std::string& host, int room);
    // `lobbyConnectRecord`: the one key `pc`, the lobby access code.
    static platform::Value connectRecord(const std::string& accessCode);

    void setListener(Listener* listener) { listener_ = listener; }
    // A new session to `url` with the connect record (a running one is dropped silently).
    // False for an address that cannot be used; its failure then arrives as lobbyDown().
    virtual bool connectRoom(const std::string& url, const std::string& accessCode);
    // The slots of "chatRooms" as they stand (none before the first subscription).
    virtual const platform::ValueObject& roomSlots() const;

protected:
    void onUp() override;
    void onDown(const platform::Value& info) override;
    void syncArrived();

private:
    Listener* listener_ = nullptr;
    std::shared_ptr<platform::SharedObject> rooms_;
};

}  // namespace lobby
