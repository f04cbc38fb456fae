// The table presence update: the client tells the services at which table it sits, by a
// gateway request to `/gatewayUpdateTable.php` with the own account id and the table's code
// ("t07" + "c" + room + "m" + table). Its reply is plain text and not read; only a request that
// fails on the way counts toward the shared failure rule of the gateway requests.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/net/Gateway.h"

namespace app {
class WindowKit;
}

namespace table {

// The table's code: room 2 and table 15 of the game "t07" give "t07c2m15".
std::string tableCode(std::string_view gameCode, double room, double table);

class PresenceUpdate {
public:
    static constexpr const char* kPath = "/gatewayUpdateTable.php";

    PresenceUpdate(app::WindowKit& kit, platform::Gateway& gateway) : kit_(kit), gateway_(gateway) {}

    // To the host named (the table update host after a table state, the services host after a
    // restart), for the table being joined.
    void send(const std::string& host);

private:
    app::WindowKit& kit_;
    platform::Gateway& gateway_;
    // A reply that comes after the owner went finds it gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace table
