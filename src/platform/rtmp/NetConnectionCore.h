// The inside of a NetConnection, shared with its shared objects: one session at a time
// (engine plus transport), the event queue that poll() delivers, the calls waiting for an
// answer and the shared objects subscribed. The NetConnection handle owns it; poll() keeps
// it alive while callbacks run, so a callback may destroy the handle.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/rtmp/NetConnection.h"
#include "platform/rtmp/RtmpCommand.h"
#include "platform/rtmp/RtmpSharedObjectMessage.h"

namespace platform {

class NetConnectionCore : public std::enable_shared_from_this<NetConnectionCore> {
public:
    NetConnectionCore(RtmpEnvironment environment, NetConnectionOptions options);
    ~NetConnectionCore();

    bool connect(const std::string& url, ValueArray arguments);
    bool call(std::string_view name, std::optional<NetConnection::Responder> responder, ValueArray arguments);
    void close();
    // The handle is gone: end silently, deliver nothing more.
    void detach();
    void poll();

    bool connected() const { return connected_; }
    const std::string& uri() const { return uri_; }
    std::uint64_t generation() const { return generation_; }

    // For shared objects.
    bool attach(const std::shared_ptr<SharedObject>& object);
    void release(const std::string& name, const SharedObject* object);
    void sendSharedObject(const SharedObjectMessage& message);
    // Queues a callback for delivery from poll(), dropped if the session ends first.
    void post(std::function<void()> callback);

    NetConnection::StatusListener listener;
    std::weak_ptr<NamedMethods> clientWeak;
    NamedMethods* clientRef = nullptr;
    NetConnectionOptions options;

private:
    enum class Phase { Idle, Connecting, Up, Ended };
    struct Event {
        std::uint64_t generation;
        std::function<void()> callback;
    };

    void pump();
    void deliver();
    void handle(const RtmpMessage& message);
    void handleCommand(RtmpCommand command);
    void end(const std::string& reason);
    void teardown();
    void flush();
    void send(std::uint8_t type, std::string payload);
    void emit(const Value& info);
    void dispatchToClient(const std::string& name, const Value& args);
    std::uint32_t timestamp() const;

    RtmpEnvironment env_;
    Phase phase_ = Phase::Idle;
    bool connected_ = false;
    bool detached_ = false;
    bool polling_ = false;
    std::uint64_t generation_ = 0;
    std::string uri_;
    std::unique_ptr<RtmpTransport> transport_;
    std::unique_ptr<RtmpSession> session_;
    std::int64_t startedMs_ = 0;
    std::int64_t deadlineMs_ = 0;
    double nextTransaction_ = 2;
    std::map<double, NetConnection::Responder> responders_;
    std::map<std::string, std::weak_ptr<SharedObject>> sharedObjects_;
    std::deque<Event> events_;
};

}  // namespace platform
