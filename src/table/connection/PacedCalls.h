// The paced table calls `pacedCallQueue`: calls to the table server queued by startCall and
// sent one every 500 ms, the first 500 ms after the latest was queued (each startCall
// restarts the wait). A call is sent once, with the responder given at construction; one
// that cannot be sent (no table connection up) is lost. The queue outlives the tables it
// sends to: a queued call goes out over whatever table connection is up when its turn comes.
#pragma once

#include <vector>

#include "app/connection/RtmpConnection.h"
#include "platform/Timers.h"
#include "platform/Value.h"

namespace table {

struct pacedCallRecord {
    int nr = 0;              // the call kind
    platform::Value params;  // keyed record; the "gataFunc" kind reads p1 and p2
};

class PacedCalls {
public:
    static constexpr int kCallSpacingMs = 500;
    // The only call kind: "gataFunc", the ready toggle (p1 the own table id, p2 0 or 1).
    static constexpr int kGataFunc = 10;

    PacedCalls(platform::TimerQueue& timers, app::CallSender& sender, platform::NetConnection::Responder responder);
    ~PacedCalls();
    PacedCalls(const PacedCalls&) = delete;
    PacedCalls& operator=(const PacedCalls&) = delete;

    void startCall(int kind, platform::Value params = {});

    bool senderRunning() const { return callInt_ != 0; }
    const std::vector<pacedCallRecord>& callDetails() const { return callDetails_; }

private:
    void callNetConnection();
    void stopSender();

    platform::TimerQueue& timers_;
    app::CallSender& sender_;
    platform::NetConnection::Responder respondHandler_;
    std::vector<pacedCallRecord> callDetails_;
    platform::TimerQueue::Id callInt_ = 0;
};

}  // namespace table
