// The tournament connection `tournc`: the connection to a tournament of the game server
// (`/turneu/<tournament>`), held for the whole run. What the tournament server speaks (its
// connect record, calls and callbacks, the table assignments through `gotoTable`) is built
// with tournament play on this class; the scene's way back to the main menu closes it.
#pragma once

#include "app/connection/RtmpConnection.h"

namespace table {

class TournamentConnection : public app::RtmpConnection {
public:
    static constexpr const char* kPath = "/turneu/";

    TournamentConnection(platform::RtmpEnvironment rtmp, platform::TimerQueue& timers)
        : app::RtmpConnection("tournc", std::move(rtmp), timers) {}
};

}  // namespace table
