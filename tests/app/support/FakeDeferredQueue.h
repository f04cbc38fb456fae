// A stand-in for the root's deferred-call queue, for one target: a repeated request replaces
// the pending one and moves it to the back; a pass runs what was queued when it began.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/NamedMethods.h"

namespace app::testing {

class FakeDeferredQueue {
public:
    void queue(std::string_view method) {
        std::erase(pending, std::string(method));
        pending.emplace_back(method);
    }
    void runPass(platform::NamedMethods& target) {
        std::vector<std::string> batch;
        batch.swap(pending);
        for (const std::string& m : batch) target.invoke(m, platform::Value());
    }
    std::vector<std::string> pending;
};

}  // namespace app::testing
