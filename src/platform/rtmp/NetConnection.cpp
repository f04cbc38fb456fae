/*
 * Runs an RTMP connection in a shared core behind a thin handle. connect() builds a transport and
 * a session and queues the connect command. poll() then pumps received bytes through the session
 * into handle(), which queues events or passes shared-object messages straight on, and afterwards
 * delivers the queue to listener, client and responders. Each event carries the generation it was
 * posted in; connect(), close() and detach() raise that counter to void older events. phase_
 * follows the session at once, while connected_ turns true only when the success event is
 * delivered.
 */
#include "platform/rtmp/NetConnection.h"

#include <cmath>
#include <random>

#include "platform/Log.h"
#include "platform/rtmp/NetConnectionCore.h"
#include "platform/rtmp/RtmpCommand.h"
#include "platform/rtmp/RtmpTcpTransport.h"
#include "platform/rtmp/RtmptTransport.h"
#include "platform/rtmp/SharedObject.h"

namespace platform {

namespace {

constexpr std::string_view kLog = "rtmp";
constexpr double kConnectTransaction = 1;

Value statusInfo(std::string_view code, std::string_view level, std::string description = {}) {
    Value info = Value::object({{"code", Value(code)}, {"level", Value(level)}});
    if (!description.empty()) info.set("description", Value(std::move(description)));
    return info;
}

}  // namespace

// ---- handle ---------------------------------------------------------------------------

NetConnection::NetConnection(RtmpEnvironment environment, NetConnectionOptions options)
    : core_(std::make_shared<NetConnectionCore>(std::move(environment), std::move(options))) {}

// The core can outlive the handle, as when a callback inside poll() destroys it, so it is emptied
// here rather than left to its own destructor.
NetConnection::~NetConnection() { core_->detach(); }

void NetConnection::setStatusListener(StatusListener listener) { core_->listener = std::move(listener); }
void NetConnection::setClient(std::weak_ptr<NamedMethods> client) {
    core_->clientWeak = std::move(client);
    // Each form of setClient() clears the other, which leaves dispatchToClient() at most one
    // target.
    core_->clientRef = nullptr;
}
void NetConnection::setClient(NamedMethods& client) {
    core_->clientRef = &client;
    core_->clientWeak.reset();
}
void NetConnection::clearClient() {
    core_->clientRef = nullptr;
    core_->clientWeak.reset();
}
void NetConnection::setHttpIdleTimeout(int ms) { core_->options.httpIdleTimeoutMs = ms; }
bool NetConnection::connect(const std::string& url, ValueArray arguments) {
    return core_->connect(url, std::move(arguments));
}
bool NetConnection::call(std::string_view name, std::optional<Responder> responder, ValueArray arguments) {
    return core_->call(name, std::move(responder), std::move(arguments));
}
void NetConnection::close() { core_->close(); }
void NetConnection::poll() {
    std::shared_ptr<NetConnectionCore> keep = core_;  // the handle may go during a callback
    keep->poll();
}
bool NetConnection::connected() const { return core_->connected(); }
const std::string& NetConnection::uri() const { return core_->uri(); }

// ---- core -----------------------------------------------------------------------------

NetConnectionCore::NetConnectionCore(RtmpEnvironment environment, NetConnectionOptions opts)
    : options(std::move(opts)), env_(std::move(environment)) {}

NetConnectionCore::~NetConnectionCore() { teardown(); }

std::uint32_t NetConnectionCore::timestamp() const {
    return static_cast<std::uint32_t>(env_.clock->nowMs() - startedMs_);
}

void NetConnectionCore::detach() {
    // Set before teardown(), whose connectionLost() calls may run code that tries connect() or
    // close() again; both refuse once this is true.
    detached_ = true;
    teardown();
    ++generation_;
    events_.clear();
    connected_ = false;
    listener = nullptr;
    clientRef = nullptr;
    clientWeak.reset();
}

// Drops the link, the session and unanswered responders, and tells the shared objects. It leaves
// connected_, generation_ and the event queue alone: each caller decides whether queued events
// still count and whether a final one follows.
void NetConnectionCore::teardown() {
    if (transport_) transport_->close();
    transport_.reset();
    session_.reset();
    responders_.clear();
    // The map is moved out first, so an object that calls release() from connectionLost() changes
    // the emptied member and not the map being walked.
    auto objects = std::move(sharedObjects_);
    sharedObjects_.clear();
    for (auto& [name, weak] : objects)
        if (auto object = weak.lock()) object->connectionLost();
    if (phase_ != Phase::Idle) phase_ = Phase::Ended;
}

bool NetConnectionCore::connect(const std::string& url, ValueArray arguments) {
    if (detached_) return false;
    teardown();
    // Raised before anything is posted below: the Failed events of this attempt carry the new
    // number and get delivered, while those of earlier sessions are skipped.
    ++generation_;
    connected_ = false;
    uri_ = url;
    phase_ = Phase::Ended;
    auto parsed = parseRtmpUrl(url);
    if (!parsed || !env_.clock || (parsed->tunnelled && !env_.http && !env_.transportFactory)) {
        log::warning(kLog, "cannot connect to " + url + ": unusable address");
        // Posted rather than emitted, so the listener runs from poll() and not inside connect().
        // poll() delivers the queue even when there is no transport.
        post([this] { emit(statusInfo(netstatus::kConnectFailed, "error", "unusable address")); });
        return false;
    }
    // Only the dialled port is mapped; tcUrl below still names the address as the caller gave it.
    const int port = env_.ports.map(parsed->port);
    if (env_.transportFactory)
        transport_ = env_.transportFactory(*parsed, port);
    else if (parsed->tunnelled)
        transport_ = std::make_unique<RtmptTransport>(*env_.http, *env_.clock, parsed->host, port, options.httpIdleTimeoutMs);
    else
        transport_ = std::make_unique<RtmpTcpTransport>(parsed->host, port);
    if (!transport_) {
        post([this] { emit(statusInfo(netstatus::kConnectFailed, "error", "no transport")); });
        return false;
    }
    session_ = std::make_unique<RtmpSession>(options.session);
    // Must be set before the first send(), because timestamp() counts from it. With a start of
    // 5000 and the default limit of 10000, the handshake fails from 15000 on.
    startedMs_ = env_.clock->nowMs();
    deadlineMs_ = startedMs_ + options.handshakeTimeoutMs;
    static std::random_device device;
    session_->start(0, (std::uint64_t(device()) << 32) ^ device());
    phase_ = Phase::Connecting;
    // Id 1 is taken by the connect command and 0 marks a call that wants no answer, so calls with
    // responders count from 2.
    nextTransaction_ = 2;
    log::info(kLog, "connecting to " + parsed->toString());

    // The connect command waits in the engine until the handshake is over.
    ValueObject object{
        {"app", Value(parsed->appPath())},
        {"flashVer", Value(options.flashVer)},
        {"swfUrl", Value(options.swfUrl)},
        {"tcUrl", Value(url)},
        {"fpad", Value(false)},
        {"capabilities", Value(15)},
        {"audioCodecs", Value(3575)},
        {"videoCodecs", Value(252)},
        {"videoFunction", Value(1)},
        {"pageUrl", Value(options.pageUrl)},
        {"objectEncoding", Value(0)},
    };
    RtmpCommand command{"connect", kConnectTransaction, Value(std::move(object)), std::move(arguments)};
    // send() also flushes, so output the session already has ready goes to the transport now
    // instead of at the next poll().
    send(rtmp::kCommandAmf0, encodeRtmpCommand(command, RtmpObjectForm::EcmaArray));
    return true;
}

bool NetConnectionCore::call(std::string_view name, std::optional<NetConnection::Responder> responder,
                             ValueArray arguments) {
    // The two flags differ for a while: after the server's answer phase_ is Up before connected_
    // is true, and after a loss connected_ stays true until Closed is delivered. Calls are refused
    // in both gaps.
    if (!connected_ || phase_ != Phase::Up || !session_) return false;
    RtmpCommand command{std::string(name), 0, Value::null(), std::move(arguments)};
    if (responder) {
        command.transactionId = nextTransaction_++;
        responders_[command.transactionId] = std::move(*responder);
    }
    send(rtmp::kCommandAmf0, encodeRtmpCommand(command));
    return true;
}

void NetConnectionCore::close() {
    if (detached_) return;
    // Read before teardown(), which moves phase_ to Ended. The Closed event is posted after the
    // generation is raised, so it survives this close() but not a later connect().
    const bool wasUp = connected_ && phase_ == Phase::Up;
    teardown();
    ++generation_;  // nothing more of the old session is delivered
    connected_ = false;
    if (wasUp) post([this] { emit(statusInfo(netstatus::kConnectClosed, "status")); });
}

void NetConnectionCore::send(std::uint8_t type, std::string payload) {
    if (!session_) return;
    RtmpMessage m;
    m.type = type;
    m.chunkStreamId = rtmp::kCommandChunkStream;
    m.streamId = 0;
    m.timestamp = timestamp();
    m.payload.assign(payload.begin(), payload.end());
    session_->send(std::move(m));
    flush();
}

void NetConnectionCore::flush() {
    if (!session_ || !transport_ || !session_->hasOutput()) return;
    // Output for a closed link stays in the session; pump() notices the state and ends the
    // connection.
    if (transport_->state() == RtmpTransport::State::Closed) return;
    auto bytes = session_->takeOutput();
    transport_->send(bytes.data(), bytes.size());
}

void NetConnectionCore::post(std::function<void()> callback) {
    // The tag is the generation at the time of posting, so code that raises the counter must do so
    // before posting an event that is meant to arrive.
    events_.push_back(Event{generation_, std::move(callback)});
}

void NetConnectionCore::emit(const Value& info) {
    auto copy = listener;  // the listener may replace itself
    if (copy) copy(info);
}

void NetConnectionCore::dispatchToClient(const std::string& name, const Value& args) {
    if (clientRef) {
        clientRef->invoke(name, args);
        return;
    }
    // The lock keeps a weakly held client alive for the length of the call.
    if (auto client = clientWeak.lock()) {
        client->invoke(name, args);
        return;
    }
    reportUnknownMethod("NetConnection client", name);
}

// Ends the session from the inside, with one final event chosen by phase: Failed while connecting,
// Closed when up. teardown() leaves the phase at Ended, so a second call raises nothing. The
// generation is not raised, so events queued before the loss are still delivered first.
void NetConnectionCore::end(const std::string& reason) {
    if (phase_ == Phase::Connecting) {
        log::warning(kLog, "connection to " + uri_ + " failed: " + reason);
        teardown();
        post([this, reason] { emit(statusInfo(netstatus::kConnectFailed, "error", reason)); });
    } else if (phase_ == Phase::Up) {
        log::info(kLog, "connection to " + uri_ + " closed: " + reason);
        teardown();
        post([this] {
            // Cleared within the event, so callbacks queued ahead of it still see connected() as
            // true and the Closed listener sees false.
            connected_ = false;
            emit(statusInfo(netstatus::kConnectClosed, "status"));
        });
    } else {
        teardown();
    }
}

void NetConnectionCore::poll() {
    // A callback that calls poll() again returns here at once; the outer deliver() loop carries on
    // with the queue.
    if (polling_ || detached_) return;
    polling_ = true;
    auto keep = shared_from_this();
    pump();
    deliver();
    polling_ = false;
}

void NetConnectionCore::pump() {
    if (!transport_ || !session_) return;
    // Remembered because handling a message can run shared-object code that closes or reconnects;
    // the rest of this batch must not reach a new session.
    const std::uint64_t generation = generation_;
    std::vector<std::uint8_t> in;
    transport_->poll(in);
    if (!in.empty()) {
        session_->receive(in.data(), in.size(), timestamp());
        // Replies the session produced while reading, such as handshake bytes, go out before its
        // messages are handled.
        flush();
        if (session_->state() == RtmpSession::State::Failed) return end("bad data from the server: " + session_->error());
        RtmpMessage m;
        while (session_ && generation == generation_ && session_->nextMessage(m)) handle(m);
        if (!session_ || generation != generation_) return;
        flush();
    }
    // Checked after the input, so data that arrived together with the close is still handled.
    if (transport_->state() == RtmpTransport::State::Closed) {
        const std::string why = transport_->error();
        return end(why.empty() ? "the link closed" : why);
    }
    // The deadline covers the handshake only; once the session is ready, waiting for the connect
    // answer has no limit here.
    if (phase_ == Phase::Connecting && !session_->ready() && env_.clock->nowMs() >= deadlineMs_)
        return end("no handshake within " + std::to_string(options.handshakeTimeoutMs) + " ms");
}

void NetConnectionCore::deliver() {
    while (!events_.empty() && !detached_) {
        // Taken off the queue before it runs, since the callback may clear the queue or add to it.
        // Events added by a callback are delivered in this same loop.
        Event event = std::move(events_.front());
        events_.pop_front();
        if (event.generation != generation_) continue;
        event.callback();
    }
}

void NetConnectionCore::handle(const RtmpMessage& m) {
    const std::string_view payload(reinterpret_cast<const char*>(m.payload.data()), m.payload.size());
    if (m.type == rtmp::kCommandAmf0) {
        auto command = decodeRtmpCommand(payload);
        if (!command) return end("bad command: " + command.error().describe());
        handleCommand(std::move(command).value());
    } else if (m.type == rtmp::kSharedObjectAmf0) {
        auto message = decodeSharedObjectMessage(payload);
        if (!message) return end("bad shared-object message: " + message.error().describe());
        auto it = sharedObjects_.find(message.value().name);
        if (it == sharedObjects_.end()) return;
        auto object = it->second.lock();
        if (!object) {
            // The owner has dropped the object, so its stale entry goes too. While receive() runs
            // below, the local shared pointer keeps a live one in existence.
            sharedObjects_.erase(it);
            return;
        }
        object->receive(message.value(), object);
    }
    // Data messages, media and aggregates are not used by this client.
}

void NetConnectionCore::handleCommand(RtmpCommand c) {
    const Value first = c.args.empty() ? Value() : c.args.front();
    if (c.name == "_result" || c.name == "_error") {
        const bool ok = c.name == "_result";
        if (c.transactionId == kConnectTransaction && phase_ == Phase::Connecting) {
            // An answer that carries no object still gives the listener one, with code and level
            // filled in where the server left them out.
            Value info = first.isObject() ? first : Value::object();
            if (ok) {
                if (!info.has("code")) info.set("code", Value(netstatus::kConnectSuccess));
                if (!info.has("level")) info.set("level", Value("status"));
                log::info(kLog, "connected to " + uri_);
                // The phase changes now, so later messages of the batch meet a session that is up.
                // connected_ waits for the event and is set just before emit(), which lets the
                // listener make calls from inside Success.
                phase_ = Phase::Up;
                post([this, info] {
                    connected_ = true;
                    emit(info);
                });
            } else {
                if (!info.has("code")) info.set("code", Value(netstatus::kConnectRejected));
                if (!info.has("level")) info.set("level", Value("error"));
                log::info(kLog, "connect to " + uri_ + " answered " + info.text("code"));
                teardown();  // the answer ends the session; nothing follows it
                post([this, info] { emit(info); });
            }
            return;
        }
        // A NaN id would match whichever call is oldest: the map's order cannot hold it.
        if (!std::isfinite(c.transactionId)) return;
        auto it = responders_.find(c.transactionId);
        if (it == responders_.end()) return;
        NetConnection::Responder responder = std::move(it->second);
        // Erased before the callback is queued, so an id is answered once; a repeated answer finds
        // no entry and is dropped.
        responders_.erase(it);
        auto callback = ok ? std::move(responder.result) : std::move(responder.status);
        if (callback) post([callback, first] { callback(first); });
        return;
    }
    if (c.name == "onStatus") {
        // Status messages go to the status listener; other server commands that are not answers go
        // to the client object by name.
        post([this, first] { emit(first); });
        return;
    }
    Value args(std::move(c.args));
    post([this, name = std::move(c.name), args] { dispatchToClient(name, args); });
}

bool NetConnectionCore::attach(const std::shared_ptr<SharedObject>& object) {
    if (!connected_ || phase_ != Phase::Up || !session_) return false;
    // Held weakly under its name, so the connection does not keep the object alive. A second
    // object with the same name takes the entry over.
    sharedObjects_[object->name()] = object;
    return true;
}

void NetConnectionCore::release(const std::string& name, const SharedObject* object) {
    auto it = sharedObjects_.find(name);
    if (it == sharedObjects_.end()) return;
    auto held = it->second.lock();
    // The name may have passed to another live object, whose entry must stay. An expired entry is
    // erased whoever asks, as it can no longer receive anything.
    if (held && held.get() != object) return;
    sharedObjects_.erase(it);
}

void NetConnectionCore::sendSharedObject(const SharedObjectMessage& message) {
    if (phase_ != Phase::Up) return;
    send(rtmp::kSharedObjectAmf0, encodeSharedObjectMessage(message));
}

}  // namespace platform
