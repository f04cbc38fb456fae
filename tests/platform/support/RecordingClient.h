// Test helper: the client object of a connection or shared object, which records every call
// made on it by name (and may react to one through `onCall`).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/NamedMethods.h"
#include "platform/Value.h"

namespace testing_support {

class RecordingClient : public platform::NamedMethods {
public:
    bool invoke(std::string_view name, const platform::Value& args) override {
        calls.emplace_back(std::string(name), args);
        if (onCall) onCall(std::string(name));
        return true;
    }
    std::vector<std::pair<std::string, platform::Value>> calls;
    std::function<void(const std::string&)> onCall;
};

}  // namespace testing_support
