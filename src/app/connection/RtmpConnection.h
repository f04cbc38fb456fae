// One RTMP connection of the client: the room lobby `nc`, the table `mnc`, the tournament
// `tournc`. It owns its platform NetConnection and shows where it stands as one of five
// states, keeps its retry timer and the shared objects it subscribes to once it is up.
// A subclass adds what its server speaks (the address, the connect record, calls and the
// client object for the server's calls) and decides in onDown() whether to try again:
//
//   idle --connect--> connecting --success--> up --drop--> (onDown) --retryIn--> reconnecting
//     ^                    |                   |                                     |
//     |                    +--fail/reject------+--(onDown, no retry)--> closed <--close--+
//     +-- a retry timer that fires connects again to the last address ---------------+
//
// close() by the owner is final until the next connect(): nothing is retried after it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Timers.h"
#include "platform/Value.h"
#include "platform/rtmp/NetConnection.h"
#include "platform/rtmp/SharedObject.h"

namespace app {

// What a connection sends its calls through; the paced table calls are tested against it.
class CallSender {
public:
    virtual ~CallSender() = default;
    // False when the call could not be sent (the connection is not up); the call is then lost.
    virtual bool call(std::string_view method, std::optional<platform::NetConnection::Responder> responder,
                      platform::ValueArray args) = 0;
};

class RtmpConnection : public CallSender {
public:
    enum class State { Idle, Connecting, Up, Reconnecting, Closed };

    // `name` is the connection's field name, for the log.
    RtmpConnection(std::string name, platform::RtmpEnvironment rtmp, platform::TimerQueue& timers);
    ~RtmpConnection() override;
    RtmpConnection(const RtmpConnection&) = delete;
    RtmpConnection& operator=(const RtmpConnection&) = delete;

    const std::string& name() const { return name_; }
    State state() const { return state_; }
    bool connected() const { return state_ == State::Up; }
    // The address and the extra arguments of the last connect().
    const std::string& uri() const { return url_; }
    const platform::ValueArray& arguments() const { return arguments_; }

    // Starts a new session to `url` (a running one is dropped silently). False for an address
    // that cannot be used; the failure then arrives like any other (onDown).
    bool connect(std::string url, platform::ValueArray arguments = {});
    // The owner's close: no retry follows, the shared objects let go of the server.
    void close();
    bool call(std::string_view method, std::optional<platform::NetConnection::Responder> responder,
              platform::ValueArray args) override;

    // The shared object `soName` of the current address, subscribed while the connection is
    // up (at once when it is up now, else on the next success). A new address drops the old ones.
    std::shared_ptr<platform::SharedObject> sharedObject(const std::string& soName);

    // Tries the last address again after `ms` (the connection is reconnecting meanwhile).
    void retryIn(int ms);
    void cancelRetry();
    bool retryArmed() const { return retry_ != 0; }
    // The visit ends (cleanVars): the retry timer and, for connections that keep one, the
    // keep-alive timers stop; the connection itself stays as it is.
    virtual void stopTimers() { cancelRetry(); }

    // From the frame loop: network I/O and the events it brings.
    void poll() { net_.poll(); }

protected:
    // The connection came up (the shared objects are subscribed by then).
    virtual void onUp() {}
    // A connection that was up dropped, or a connect failed or was rejected; `info` is the
    // status event. The state is closed unless this calls retryIn().
    virtual void onDown(const platform::Value& info) { (void)info; }
    platform::NetConnection& net() { return net_; }
    // Every status event of the NetConnection comes here (tests feed it their own).
    void handleStatus(const platform::Value& info);

private:
    void dropSharedObjects();

    std::string name_;
    platform::TimerQueue& timers_;
    platform::NetConnection net_;
    State state_ = State::Idle;
    std::string url_;
    platform::ValueArray arguments_;
    platform::TimerQueue::Id retry_ = 0;
    std::map<std::string, std::shared_ptr<platform::SharedObject>> shared_;
};

// The state's name, for logs and tests.
std::string_view stateName(RtmpConnection::State state);

}  // namespace app
