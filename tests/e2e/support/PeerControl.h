// A client of the test peer's control interface (plain HTTP with JSON on loopback): load
// scenarios, call client methods on connections, change shared-object slots, close
// connections, read and reset the peer's log of requests and calls. Blocking; test code only.
#pragma once

#include <optional>
#include <string>

#include "platform/Value.h"

namespace e2e {

class PeerControl {
public:
    explicit PeerControl(int port = 0) : port_(port) {}

    // The decoded JSON answer of a 200 reply; nothing otherwise (the reason in lastError()).
    std::optional<platform::Value> get(const std::string& pathAndQuery);
    std::optional<platform::Value> postJson(const std::string& path, const std::string& json);
    std::optional<platform::Value> post(const std::string& path, const platform::Value& body);

    bool loadScenario(const std::string& scenarioJson);
    bool loadScenarioFile(const std::string& path);
    bool clearScenario();
    // Calls `name` on every connection of an application path; returns how many, -1 on error.
    int callClient(const std::string& appPath, const std::string& name, const platform::Value& args);
    int callConnection(long long connectionId, const std::string& name, const platform::Value& args);
    bool setSlot(const std::string& appPath, const std::string& so, const std::string& key, const platform::Value& value);
    bool deleteSlot(const std::string& appPath, const std::string& so, const std::string& key);
    int closeApp(const std::string& appPath);
    // Log entries with seq above `since`, optionally of one kind and one path (gateway path or app path).
    platform::ValueArray log(const std::string& kind = "", const std::string& path = "", long long since = 0);
    bool resetLog();
    platform::ValueArray connections();

    const std::string& lastError() const { return lastError_; }

private:
    std::optional<platform::Value> finish(long status, const std::string& body, const std::string& error);

    int port_;
    std::string lastError_;
};

}  // namespace e2e
