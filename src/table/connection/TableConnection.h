// The table connection `mnc`: the connection to one table of the game server
// (`/holdemv2/...`), held for the whole run and connected anew for every table, with the
// table's shared objects `users` (the seats) and `jackPotSO`, and the paced calls, which
// answer a fault with "Error 031" on the status line. What the table server speaks (the
// connect record, its calls and callbacks, the keep-alive and the reconnection rules) is
// built with the table on this class.
#pragma once

#include <memory>

#include "app/connection/RtmpConnection.h"
#include "table/connection/PacedCalls.h"

namespace app {
class Scene;
}

namespace table {

class TableConnection : public app::RtmpConnection {
public:
    static constexpr const char* kPath = "/holdemv2/";
    static constexpr const char* kUsers = "users";
    static constexpr const char* kJackPot = "jackPotSO";
    static constexpr const char* kText031 = "Error 031";

    TableConnection(platform::RtmpEnvironment rtmp, platform::TimerQueue& timers, app::Scene& scene);

    void startCall(int kind, platform::Value params = {}) { paced_.startCall(kind, std::move(params)); }
    const PacedCalls& paced() const { return paced_; }

private:
    platform::NetConnection::Responder respondHandler();

    app::Scene& scene_;
    PacedCalls paced_;
};

}  // namespace table
