#include "lobby/rooms/LobbyConnection.h"

#include "platform/rtmp/SharedObject.h"

namespace lobby {

LobbyConnection::LobbyConnection(platform::RtmpEnvironment rtmp, platform::TimerQueue& timers)
    : app::RtmpConnection("nc", std::move(rtmp), timers) {
    net().setHttpIdleTimeout(kIdleTimeoutMs);
}

std::string LobbyConnection::roomUrl(const std::string& scheme, const std::string& host, int room) {
    return scheme + host + kPath + std::to_string(room);
}

platform::Value LobbyConnection::connectRecord(const std::string& accessCode) {
    return platform::Value::object({{"pc", accessCode}});
}

bool LobbyConnection::connectRoom(const std::string& url, const std::string& accessCode) {
    // Another room's tables are not this room's: its object goes with its address.
    if (url != uri()) rooms_.reset();
    return connect(url, {connectRecord(accessCode)});
}

const platform::ValueObject& LobbyConnection::roomSlots() const {
    static const platform::ValueObject none;
    return rooms_ ? rooms_->data() : none;
}

void LobbyConnection::onUp() {
    // The object of this address: a new address made a new one, the same address keeps it.
    auto rooms = sharedObject(kChatRooms);
    if (rooms != rooms_) {
        rooms_ = std::move(rooms);
        rooms_->setSyncListener([this](const std::vector<platform::SharedObject::Change>&) { syncArrived(); });
    }
    if (listener_) listener_->lobbyUp();
}

void LobbyConnection::onDown(const platform::Value&) {
    if (listener_) listener_->lobbyDown();
}

void LobbyConnection::syncArrived() {
    if (listener_) listener_->lobbySync();
}

}  // namespace lobby
