/*
 * Drives one NetConnection through its states. connect, close and retryIn set the state on the
 * owner's side, while handleStatus moves it on the events the session reports and passes the
 * outcome to onUp or onDown. At most one retry timer is pending, since connect, close and retryIn
 * each cancel the old one first.
 */
#include "app/connection/RtmpConnection.h"

#include "platform/Log.h"

namespace app {

namespace status = platform::netstatus;

std::string_view stateName(RtmpConnection::State state) {
    switch (state) {
    case RtmpConnection::State::Idle: return "idle";
    case RtmpConnection::State::Connecting: return "connecting";
    case RtmpConnection::State::Up: return "up";
    case RtmpConnection::State::Reconnecting: return "reconnecting";
    case RtmpConnection::State::Closed: return "closed";
    }
    return "?";
}

RtmpConnection::RtmpConnection(std::string name, platform::RtmpEnvironment rtmp, platform::TimerQueue& timers)
    : name_(std::move(name)), timers_(timers), net_(std::move(rtmp)) {
    net_.setStatusListener([this](const platform::Value& info) { handleStatus(info); });
}

// The timer's callback captures this, so it must not outlive the object.
RtmpConnection::~RtmpConnection() { cancelRetry(); }

bool RtmpConnection::connect(std::string url, platform::ValueArray arguments) {
    cancelRetry();
    // Shared objects belong to the address they were made for; a retry to the same address keeps
    // them, and handleStatus subscribes them again.
    if (url != url_) dropSharedObjects();
    url_ = std::move(url);
    arguments_ = std::move(arguments);
    // Set before the session starts, because handleStatus ignores a failure that arrives while the
    // state is Idle or Closed.
    state_ = State::Connecting;
    return net_.connect(url_, arguments_);
}

void RtmpConnection::close() {
    cancelRetry();
    // Closed comes first, so a close event raised by net_.close() is ignored and cannot reach
    // onDown, which might start a retry.
    state_ = State::Closed;
    net_.close();
}

bool RtmpConnection::call(std::string_view method, std::optional<platform::NetConnection::Responder> responder,
                          platform::ValueArray args) {
    return connected() && net_.call(method, std::move(responder), std::move(args));
}

std::shared_ptr<platform::SharedObject> RtmpConnection::sharedObject(const std::string& soName) {
    auto it = shared_.find(soName);
    if (it != shared_.end()) return it->second;
    auto so = platform::SharedObject::getRemote(soName, url_);
    shared_.emplace(soName, so);
    if (connected()) so->connect(net_);
    return so;
}

void RtmpConnection::dropSharedObjects() {
    for (auto& [soName, so] : shared_) so->close();
    shared_.clear();
}

void RtmpConnection::retryIn(int ms) {
    cancelRetry();
    state_ = State::Reconnecting;
    retry_ = timers_.once(ms, [this] {
        // The timer has fired, so its id is cleared before connect calls cancelRetry.
        retry_ = 0;
        platform::log::info("rtmp", name_ + ": connecting again");
        connect(url_, arguments_);
    });
}

void RtmpConnection::cancelRetry() {
    if (retry_) timers_.cancel(retry_);
    retry_ = 0;
}

void RtmpConnection::handleStatus(const platform::Value& info) {
    const std::string code = info.text("code");
    if (code == status::kConnectSuccess) {
        state_ = State::Up;
        for (auto& [soName, so] : shared_)
            if (!so->connected()) so->connect(net_);
        onUp();
        return;
    }
    const bool down = code == status::kConnectClosed || code == status::kConnectFailed || code == status::kConnectRejected;
    // After the owner's close the session's own end is no news.
    if (!down || state_ == State::Closed || state_ == State::Idle) return;
    // Set before onDown, because afterwards it would overwrite the Reconnecting state that retryIn
    // sets there.
    state_ = State::Closed;
    platform::log::info("rtmp", name_ + ": " + code);
    onDown(info);
}

}  // namespace app
