// The end-to-end fixture: starts the test peer (tools/testpeer/peer.py) as a child process on
// free loopback ports with a run folder of its own, waits until it listens, writes client
// settings that point at it, offers its control interface and log, and stops it at teardown
// (SIGTERM, then SIGKILL after a bound).
#pragma once

#include <sys/types.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/Value.h"
#include "e2e/support/PeerControl.h"

namespace e2e {

class PeerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A scenario file the peer loads at start (--scenario); none by default.
    virtual std::string startScenario() const { return {}; }

    int gatewayPort() const { return gatewayPort_; }
    int rtmpPort() const { return rtmpPort_; }
    int rtmptPort() const { return rtmptPort_; }
    int controlPort() const { return controlPort_; }
    const std::string& caFile() const { return caFile_; }
    const std::string& storePublicKey() const { return storePublicKey_; }
    const std::string& runDir() const { return runDir_; }
    const std::string& tempDir() const { return tempDir_; }
    // Settings for the client: settings/local.ini with the live hosts, ports, CA and key.
    const std::string& clientSettingsFile() const { return clientSettings_; }
    // "https://127.0.0.1:<gateway port>" + pathAndQuery
    std::string gatewayUrl(const std::string& pathAndQuery) const;
    PeerControl& control() { return control_; }
    // What the peer wrote to its standard error (one line per request and call).
    std::string peerOutput() const;

    // The fields of the next gateway request to `path` that no earlier call returned, waiting
    // at most `timeout`; nothing when none arrived in time.
    std::optional<platform::Value> waitForRequest(const std::string& path, std::chrono::milliseconds timeout);
    // The first log entry of `kind` that `match` accepts and no earlier wait returned.
    std::optional<platform::Value> waitForEntry(const std::string& kind,
                                                const std::function<bool(const platform::Value&)>& match,
                                                std::chrono::milliseconds timeout);
    // Polls `condition` every 20 ms until it holds or `timeout` passes.
    static bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

private:
    void startPeer();
    void writeClientSettings();
    void stopPeer();

    pid_t pid_ = -1;
    int gatewayPort_ = 0;
    int rtmpPort_ = 0;
    int rtmptPort_ = 0;
    int controlPort_ = 0;
    std::string tempDir_;
    std::string runDir_;
    std::string caFile_;
    std::string storePublicKey_;
    std::string clientSettings_;
    PeerControl control_;
    std::set<long long> handedOut_;  // seq of the log entries the waits returned
};

}  // namespace e2e
