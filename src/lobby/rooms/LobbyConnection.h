// The room-lobby connection `nc`: the connection to one room of the lobby server
// (`/holdem_lobby/<room>`) with its shared object `chatRooms` (the tables of the room and
// their players), held for the whole run. What the lobby server speaks (the connect record
// with the lobby access code, the room's calls) is built with the rooms lobby on this class.
#pragma once

#include "app/connection/RtmpConnection.h"

namespace lobby {

class LobbyConnection : public app::RtmpConnection {
public:
    static constexpr const char* kPath = "/holdem_lobby/";
    static constexpr const char* kChatRooms = "chatRooms";

    LobbyConnection(platform::RtmpEnvironment rtmp, platform::TimerQueue& timers)
        : app::RtmpConnection("nc", std::move(rtmp), timers) {}
};

}  // namespace lobby
