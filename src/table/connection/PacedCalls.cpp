/*
 * Feeds a first-in, first-out queue to the call sender from one repeating timer, which runs only
 * while records wait and is restarted by each new one.
 */
#include "table/connection/PacedCalls.h"

#include "platform/Log.h"

namespace table {

PacedCalls::PacedCalls(platform::TimerQueue& timers, app::CallSender& sender,
                       platform::NetConnection::Responder responder)
    : timers_(timers), sender_(sender), respondHandler_(std::move(responder)) {}

PacedCalls::~PacedCalls() { stopSender(); }

void PacedCalls::startCall(int kind, platform::Value params) {
    callDetails_.push_back(pacedCallRecord{kind, std::move(params)});
    stopSender();
    callInt_ = timers_.repeat(kCallSpacingMs, [this] { callNetConnection(); });
}

void PacedCalls::stopSender() {
    if (callInt_) timers_.cancel(callInt_);
    callInt_ = 0;
}

void PacedCalls::callNetConnection() {
    if (callDetails_.empty()) {
        stopSender();
        return;
    }
    // The record leaves the queue before it is sent, so a failed or unknown call is dropped and
    // cannot hold up those behind it.
    pacedCallRecord record = std::move(callDetails_.front());
    callDetails_.erase(callDetails_.begin());
    if (record.nr != kGataFunc) {
        platform::log::warning("table", "paced call of unknown kind " + std::to_string(record.nr) + " dropped");
    } else if (!sender_.call("gataFunc", respondHandler_, {record.params["p1"], record.params["p2"]})) {
        platform::log::info("table", "gataFunc not sent: no table connection");
    }
    // Stopping with the last record makes senderRunning false at once, not one idle tick later.
    if (callDetails_.empty()) stopSender();
}

}  // namespace table
