/*
 * Runs named methods on display objects, either at a fixed period through the timer queue or on
 * each enter-frame event. Starting a slot stores a record in timerDetails, and each run looks that
 * record up again by number, so a running slot follows its latest record. Both kinds share that
 * map, so a number should serve one kind at a time.
 */
#include "app/Timers.h"

#include "app/NamedCall.h"
#include "platform/Log.h"

namespace app {

namespace {

void callSlot(const timerSlotRecord& record) {
    auto node = record.where.lock();
    // A target that is destroyed or off the stage is skipped, but its slot keeps running and calls
    // it again once it is back on stage.
    if (!node || !node->onStage()) return;
    auto target = std::dynamic_pointer_cast<platform::NamedMethods>(node);
    if (!target) return;
    callNamed(*target, record.functionA, record.paramsA, "timer slot");
}

}  // namespace

Timers::Timers(platform::TimerQueue& queue) : queue_(queue) {
    setName("timer");
}

Timers::~Timers() {
    // The queued callbacks capture this object and must not outlive it.
    for (const auto& [slot, id] : timerArray) queue_.cancel(id);
}

void Timers::startInterval(int slot, const platform::DisplayObjectPtr& target, std::string method,
                           platform::Value args, double periodMs) {
    stopInterval(slot);
    timerDetails[slot] = timerSlotRecord{target, std::move(method), std::move(args), false};
    // Fractions are cut and the minimum is 1 ms: 16.7 becomes 16, and 0 becomes 1.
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
    // A running slot keeps its listener and merely picks up the record just stored, so a restart
    // does not cause two calls per frame.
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
    // A one-time slot is stopped before its call, so the method may start the same slot again
    // without that new start being removed afterwards.
    if (record.stopit) stopFrame(slot);
    callSlot(record);
}

}  // namespace app
