#include "app/Timers.h"

#include "app/AppRoot.h"
#include "app/NamedCall.h"
#include "app/Scene.h"
#include "platform/Log.h"

namespace app {

namespace {

void callSlot(const timerSlotRecord& record) {
    auto node = record.where.lock();
    if (!node || !node->onStage()) return;
    auto target = std::dynamic_pointer_cast<platform::NamedMethods>(node);
    if (!target) return;
    callNamed(*target, record.functionA, record.paramsA, "timer slot");
}

}  // namespace

Timers::Timers(platform::TimerQueue& queue, std::weak_ptr<AppRoot> root) : queue_(queue), root_(std::move(root)) {
    setName("timer");
}

Timers::~Timers() {
    for (const auto& [slot, id] : timerArray) queue_.cancel(id);
    if (callInt) queue_.cancel(callInt);
}

void Timers::startInterval(int slot, const platform::DisplayObjectPtr& target, std::string method,
                           platform::Value args, double periodMs) {
    stopInterval(slot);
    timerDetails[slot] = timerSlotRecord{target, std::move(method), std::move(args), false};
    auto period = static_cast<std::int64_t>(periodMs < 1 ? 1 : periodMs);
    timerArray[slot] = queue_.repeat(period, [this, slot] { runSlot(slot); });
}

void Timers::stopInterval(int slot) {
    auto it = timerArray.find(slot);
    if (it == timerArray.end()) return;
    queue_.cancel(it->second);
    timerArray.erase(it);
}

void Timers::runSlot(int slot) {
    auto it = timerDetails.find(slot);
    if (it == timerDetails.end()) return;
    timerSlotRecord record = it->second;  // the call may restart the slot
    callSlot(record);
}

void Timers::startFrame(int slot, const platform::DisplayObjectPtr& target, std::string method, platform::Value args,
                        bool once) {
    if (!isFrameSlot(slot)) {
        platform::log::warning("app", "no frame slot " + std::to_string(slot));
        return;
    }
    timerDetails[slot] = timerSlotRecord{target, std::move(method), std::move(args), once};
    if (frameRunners_.count(slot)) return;
    frameRunners_[slot] =
        addEventListener(platform::events::kEnterFrame, [this, slot](platform::Event&) { runFrameSlot(slot); });
}

void Timers::stopFrame(int slot) {
    auto it = frameRunners_.find(slot);
    if (it == frameRunners_.end()) return;
    removeEventListener(it->second);
    frameRunners_.erase(it);
}

void Timers::runFrameSlot(int slot) {
    auto it = timerDetails.find(slot);
    if (it == timerDetails.end()) return;
    timerSlotRecord record = it->second;
    if (record.stopit) stopFrame(slot);
    callSlot(record);
}

void Timers::startCall(int kind, platform::Value params) {
    callDetails.push_back(pacedCallRecord{kind, std::move(params)});
    if (callInt) queue_.cancel(callInt);
    callInt = queue_.repeat(kCallSpacingMs, [this] { callNetConnection(); });
}

void Timers::stopSender() {
    if (callInt) queue_.cancel(callInt);
    callInt = 0;
}

void Timers::callNetConnection() {
    if (callDetails.empty()) {
        stopSender();
        return;
    }
    pacedCallRecord record = std::move(callDetails.front());
    callDetails.erase(callDetails.begin());
    auto root = root_.lock();
    auto scene = root ? root->scena() : nullptr;
    TableCallSender* sender = scene ? scene->connections.mnc.get() : nullptr;
    if (record.nr != kGataFunc) {
        platform::log::warning("app", "paced call of unknown kind " + std::to_string(record.nr) + " dropped");
    } else if (!sender || !sender->call("gataFunc", scene->connections.respondHandler,
                                        {record.params["p1"], record.params["p2"]})) {
        platform::log::info("app", "gataFunc not sent: no table connection");
    }
    if (callDetails.empty()) stopSender();
}

}  // namespace app
