// `timers`, the root's child `timer`: numbered slot timers (a repeating call, or a per-frame
// call, kept under a slot number so that a later start on the number replaces the earlier
// one) and the paced table-call queue, which sends queued calls one every 500 ms, the first
// 500 ms after the latest was queued. Slots run also while the application is in the
// background and have no per-frame budget.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/NamedMethods.h"
#include "platform/Timers.h"
#include "platform/Value.h"
#include "platform/display/DisplayObjectContainer.h"

namespace app {

class AppRoot;

struct timerSlotRecord {
    std::weak_ptr<platform::DisplayObject> where;
    std::string functionA;
    platform::Value paramsA;
    bool stopit = false;
};

struct pacedCallRecord {
    int nr = 0;
    platform::Value params;  // keyed record; the "gataFunc" kind reads p1 and p2
};

class Timers : public platform::Sprite {
public:
    static constexpr int kCallSpacingMs = 500;
    // The only call kind: "gataFunc" (p1 the own table id, p2 0 or 1).
    static constexpr int kGataFunc = 10;

    Timers(platform::TimerQueue& queue, std::weak_ptr<AppRoot> root);
    ~Timers() override;

    void startInterval(int slot, const platform::DisplayObjectPtr& target, std::string method, platform::Value args,
                       double periodMs);
    void stopInterval(int slot);
    // Frame slots are 4 and 6 to 10; other numbers are refused with a log line.
    void startFrame(int slot, const platform::DisplayObjectPtr& target, std::string method, platform::Value args,
                    bool once);
    void stopFrame(int slot);

    void startCall(int kind, platform::Value params = {});

    static bool isFrameSlot(int slot) { return slot == 4 || (slot >= 6 && slot <= 10); }
    bool intervalRunning(int slot) const { return timerArray.count(slot) != 0; }
    bool frameRunning(int slot) const { return frameRunners_.count(slot) != 0; }
    bool senderRunning() const { return callInt != 0; }

    std::map<int, timerSlotRecord> timerDetails;
    std::map<int, platform::TimerQueue::Id> timerArray;
    std::vector<pacedCallRecord> callDetails;
    platform::TimerQueue::Id callInt = 0;

private:
    void runSlot(int slot);
    void runFrameSlot(int slot);
    void callNetConnection();
    void stopSender();

    platform::TimerQueue& queue_;
    std::weak_ptr<AppRoot> root_;
    std::map<int, platform::ListenerId> frameRunners_;
};

}  // namespace app
