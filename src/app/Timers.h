// `timers`, the root's child `timer`: numbered slot timers (a repeating call, or a per-frame
// call, kept under a slot number so that a later start on the number replaces the earlier
// one). Slots run also while the application is in the background and have no per-frame
// budget. (The paced table calls live with the table connection, table/connection/.)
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

struct timerSlotRecord {
    std::weak_ptr<platform::DisplayObject> where;
    std::string functionA;
    platform::Value paramsA;
    bool stopit = false;
};

class Timers : public platform::Sprite {
public:
    explicit Timers(platform::TimerQueue& queue);
    ~Timers() override;

    void startInterval(int slot, const platform::DisplayObjectPtr& target, std::string method, platform::Value args,
                       double periodMs);
    void stopInterval(int slot);
    // Frame slots are 4 and 6 to 10; other numbers are refused with a log line.
    void startFrame(int slot, const platform::DisplayObjectPtr& target, std::string method, platform::Value args,
                    bool once);
    void stopFrame(int slot);

    static bool isFrameSlot(int slot) { return slot == 4 || (slot >= 6 && slot <= 10); }
    bool intervalRunning(int slot) const { return timerArray.count(slot) != 0; }
    bool frameRunning(int slot) const { return frameRunners_.count(slot) != 0; }

    std::map<int, timerSlotRecord> timerDetails;
    std::map<int, platform::TimerQueue::Id> timerArray;

private:
    void runSlot(int slot);
    void runFrameSlot(int slot);

    platform::TimerQueue& queue_;
    std::map<int, platform::ListenerId> frameRunners_;
};

}  // namespace app
