// Client of an AMF remoting gateway over HTTP(S): one POST per call, numbered "/N", with its
// responder (a result handler and a status handler). Replies are routed by their "/N" to the
// right responder. Server faults ("/N/onStatus"), HTTP errors and undecodable replies all end
// in the call's status handler with a status record: an object with at least `level`
// ("error"), `code` and `description`; a server's own fault record is passed on as it came.
// Nothing blocks: requests go through platform::HttpClient, whose poll() the frame loop runs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Value.h"
#include "platform/net/HttpClient.h"

namespace platform {

class RemotingClient {
public:
    using ResultHandler = std::function<void(const Value& result)>;
    using StatusHandler = std::function<void(const Value& status)>;

    // Status codes of failures found on this side.
    static constexpr const char* kCallFailed = "NetConnection.Call.Failed";        // transport or HTTP status
    static constexpr const char* kBadReply = "NetConnection.Call.BadVersion";      // reply not a remoting packet
    static constexpr const char* kNoReply = "NetConnection.Call.NoReply";          // packet without this call's body

    // `gatewayUrl`, e.g. "https://" + servicesHost + "/amfphp/gateway.php"; `service` prefixes
    // every method ("UsersService" makes targets "UsersService.<method>").
    RemotingClient(HttpClient& http, std::string gatewayUrl, std::string service);
    // Open calls are dropped; their handlers are never called.
    ~RemotingClient();
    RemotingClient(const RemotingClient&) = delete;
    RemotingClient& operator=(const RemotingClient&) = delete;

    // Calls service.method with one argument record (sent as an AMF3 array of named entries).
    // Returns the call's number N. Handlers run from a later HttpClient::poll().
    std::uint32_t call(std::string_view method, const ValueObject& argumentRecord, ResultHandler onResult,
                       StatusHandler onStatus);

    std::size_t pending() const;
    const std::string& gatewayUrl() const;

    // A status record as this client reports its own failures.
    static Value statusRecord(std::string_view code, std::string_view description);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace platform
