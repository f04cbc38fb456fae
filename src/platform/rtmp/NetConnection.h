// A connection to an RTMP application, plain (rtmp://) or tunnelled over HTTP (rtmpt://):
// connect with extra arguments, status events, calls with responders, and calls from the
// server dispatched by name to a client object. Everything happens from poll(), which the
// frame loop calls and which never blocks; events are delivered from it on the app thread.
//
// The rules callers rely on:
// - `connected()` is true only between "NetConnection.Connect.Success" and the close.
// - A connection that is up and ends (close(), the server, the network, bad data) raises
//   "NetConnection.Connect.Closed" once. One that ends before success raises
//   "NetConnection.Connect.Failed", or nothing when its owner closed it: close() before
//   success is silent, so a connect that never answers can be abandoned.
// - connect() again, or destroying the object, drops the old session silently: nothing more
//   is delivered for it, not even a Closed that close() had queued.
// - A listener or callback may close, reconnect or destroy the connection from inside.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "platform/NamedMethods.h"
#include "platform/Value.h"
#include "platform/net/HttpClient.h"
#include "platform/rtmp/RtmpSession.h"
#include "platform/rtmp/RtmpTransport.h"
#include "platform/rtmp/RtmpUrl.h"

namespace platform {

class NetConnectionCore;
class SharedObject;

// What connections take from the platform.
struct RtmpEnvironment {
    const Clock* clock = nullptr;   // required
    HttpClient* http = nullptr;     // required for rtmpt:// addresses
    RtmpPortMap ports;
    // Makes the transport for an address and the port to dial (after the port map). Empty:
    // TCP for rtmp://, the HTTP tunnel over `http` for rtmpt://.
    std::function<std::unique_ptr<RtmpTransport>(const RtmpUrl& url, int port)> transportFactory;
};

struct NetConnectionOptions {
    std::string flashVer = "LNX 11,2,0,0";  // the player version the connect command names
    std::string swfUrl;
    std::string pageUrl;
    // From connect() to the end of the handshake (name resolution and dialling included).
    int handshakeTimeoutMs = 10000;
    // Longest wait for one HTTP request of the tunnel.
    int httpIdleTimeoutMs = 5000;
    RtmpSession::Options session;
};

namespace netstatus {
inline constexpr std::string_view kConnectSuccess = "NetConnection.Connect.Success";
inline constexpr std::string_view kConnectRejected = "NetConnection.Connect.Rejected";
inline constexpr std::string_view kConnectFailed = "NetConnection.Connect.Failed";
inline constexpr std::string_view kConnectClosed = "NetConnection.Connect.Closed";
}  // namespace netstatus

class NetConnection {
public:
    // Gets the info object of every status event: `code`, `level` and what the server added.
    using StatusListener = std::function<void(const Value& info)>;
    // The answer to one call: `result` gets the value of _result, `status` the info of _error.
    struct Responder {
        std::function<void(const Value&)> result;
        std::function<void(const Value&)> status;
    };

    explicit NetConnection(RtmpEnvironment environment, NetConnectionOptions options = {});
    ~NetConnection();
    NetConnection(const NetConnection&) = delete;
    NetConnection& operator=(const NetConnection&) = delete;

    void setStatusListener(StatusListener listener);
    // Server calls go to the client object by name, with the array of their arguments.
    // Held weakly; or, with the reference form, by the owner's promise that it outlives the
    // connection or is cleared first.
    void setClient(std::weak_ptr<NamedMethods> client);
    void setClient(NamedMethods& client);
    void clearClient();
    void setHttpIdleTimeout(int ms);

    // Starts a new session (dropping any old one silently). The extra arguments follow the
    // command object; top-level records among them go out as ECMA arrays, keys in order.
    // False for an address that cannot be used; a Failed event follows from poll().
    bool connect(const std::string& url, ValueArray arguments = {});
    // Sends a call while connected (false, and nothing sent, otherwise). With a responder the
    // call carries a transaction id and the answer is routed to it.
    bool call(std::string_view name, std::optional<Responder> responder, ValueArray arguments = {});
    void close();
    void poll();

    bool connected() const;
    // The address of the last connect().
    const std::string& uri() const;

private:
    friend class SharedObject;
    std::shared_ptr<NetConnectionCore> core_;
};

}  // namespace platform
