// The root's two queues for deferred work: `threads`, calls of a named method on a target run
// by the per-frame pass (at most 9 calls a frame), and `intervals`, timed calls counted down
// by the 100 ms tick and handed to `threads` when they come due. Targets are held weakly, so
// a target that is gone or off the stage is a plain check; such records are dropped without
// cost to the budget. The pass covers the records present when it began, so calls queued or
// removed from inside a call never make it skip or repeat another record.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/NamedMethods.h"
#include "platform/Value.h"
#include "platform/display/DisplayObject.h"

namespace app {

inline constexpr const char* kOneTime = "oneTime";
inline constexpr const char* kContinuu = "continuu";

struct threadRecord {
    std::weak_ptr<platform::NamedMethods> locationA;
    // Set for display targets (addthread), which count as gone once off the stage.
    std::weak_ptr<platform::DisplayObject> display;
    bool isDisplay = false;
    std::string functionA;
    platform::Value paramsA;  // undefined: no argument
    std::string tip = kOneTime;
    bool fromInterval = false;
    bool removed = false;
};

struct intervalRecord {
    std::weak_ptr<platform::DisplayObject> locationA;
    std::string functionA;
    platform::Value paramsA;
    std::string tip = kOneTime;
    double timp = 0;
    double origtimp = 0;
};

class DeferredQueue {
public:
    static constexpr int kCallsPerFrame = 9;
    static constexpr int kTickMs = 100;

    // A display target; one that does not answer to named methods is dropped like a gone one.
    void addthread(const platform::DisplayObjectPtr& target, std::string method, platform::Value params = {},
                   std::string tip = kOneTime, bool fromInterval = false);
    // Any target; never counts as off the stage.
    void addthreadObj(const std::shared_ptr<platform::NamedMethods>& target, std::string method,
                      platform::Value params = {}, std::string tip = kOneTime);
    void removethread(const platform::DisplayObjectPtr& target, std::string_view method);
    void removethreadObj(const std::shared_ptr<platform::NamedMethods>& target, std::string_view method);

    void addinterval(const platform::DisplayObjectPtr& target, std::string method, double periodMs,
                     platform::Value params = {}, std::string tip = kOneTime);
    void removeinterval(const platform::DisplayObjectPtr& target, std::string_view method);

    // One pass over the deferred calls; returns the number of calls made.
    int runPass();
    // One 100 ms step of the interval queue.
    void tick();

    const std::vector<std::shared_ptr<threadRecord>>& threads() const { return threads_; }
    const std::vector<intervalRecord>& intervals() const { return intervals_; }

private:
    void append(std::shared_ptr<threadRecord> record);
    void removeMatching(const std::weak_ptr<void>& owner, std::string_view method);
    void erase(const std::shared_ptr<threadRecord>& record);

    std::vector<std::shared_ptr<threadRecord>> threads_;
    std::vector<intervalRecord> intervals_;
};

}  // namespace app
