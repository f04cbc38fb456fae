/*
 * Carries the RTMP byte stream inside HTTP POST requests, one at a time. The first request opens a
 * session, and later ones either send everything queued in out_ or, when nothing is queued, ask
 * for data once the idle time has come. inFlight_ holds back the next request until the reply is
 * in, which keeps the stream in order. Replies collect in in_ until poll() hands them over; both
 * poll() and send() start the next request through startNext().
 */
#include "platform/rtmp/RtmptTransport.h"

#include <algorithm>

namespace platform {

namespace {

bool validSessionId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    // The id goes into request paths: only plain characters are let through.
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    });
}

}  // namespace

RtmptTransport::RtmptTransport(HttpClient& http, const Clock& clock, std::string host, int port, int requestTimeoutMs)
    : http_(http), clock_(clock), host_(std::move(host)), port_(port), timeoutMs_(requestTimeoutMs) {}

RtmptTransport::~RtmptTransport() { close(); }

std::string RtmptTransport::baseUrl() const {
    const bool v6 = host_.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + host_ + "]" : host_) + ":" + std::to_string(port_);
}

void RtmptTransport::fail(std::string why) {
    // The pending callback holds this object's pointer, so the request is cancelled rather than
    // left to run.
    if (inFlight_) http_.cancel(inFlight_);
    inFlight_ = 0;
    state_ = State::Closed;
    error_ = std::move(why);
    out_.clear();
}

void RtmptTransport::close() {
    // After fail() this returns here: the reason is kept and no close request is sent.
    if (state_ == State::Closed) return;
    if (inFlight_) http_.cancel(inFlight_);
    inFlight_ = 0;
    // Before the open reply there is no session to end.
    if (!sessionId_.empty()) {
        // Said once, answer not awaited.
        HttpRequest request;
        request.method = "POST";
        request.url = baseUrl() + "/close/" + sessionId_;
        request.contentType = kContentType;
        request.body = std::string(1, '\0');
        request.timeoutMs = timeoutMs_;
        request.connectTimeoutMs = timeoutMs_;
        // The callback captures nothing, so the answer may arrive after this object is gone.
        http_.send(std::move(request), [](const HttpResponse&) {});
    }
    state_ = State::Closed;
    error_.clear();
    out_.clear();
}

void RtmptTransport::post(const std::string& path, std::string body, bool open) {
    HttpRequest request;
    request.method = "POST";
    request.url = baseUrl() + path;
    request.contentType = kContentType;
    request.body = std::move(body);
    request.timeoutMs = timeoutMs_;
    request.connectTimeoutMs = timeoutMs_;
    request.maxReplyBytes = kMaxPending;
    inFlight_ = 1;  // a client may answer from within send(); the real id is set below if not
    HttpClient::Id id = http_.send(std::move(request), [this, open](const HttpResponse& r) {
        // Cleared before the reply is handled, so that fail() does not cancel a request that has
        // already finished.
        inFlight_ = 0;
        onReply(r, open);
    });
    // Zero here means the reply was handled inside send(). Storing the id then would mark the
    // tunnel busy for good.
    if (inFlight_ != 0) inFlight_ = id;
}

void RtmptTransport::onReply(const HttpResponse& reply, bool open) {
    if (state_ == State::Closed) return;
    if (!reply.transportOk()) return fail("tunnel request failed: " + reply.error);
    if (reply.status != 200) return fail("tunnel request answered with HTTP " + std::to_string(reply.status));
    if (open) {
        // The body may end in a line break: "abc\n" becomes "abc". Other stray characters make the
        // id invalid.
        std::string id = reply.body;
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' ')) id.pop_back();
        if (!validSessionId(id)) return fail("tunnel open gave no usable session id");
        sessionId_ = id;
        state_ = State::Open;
        // Lets the first idle request go out without delay.
        nextIdleAt_ = clock_.nowMs();
        return;
    }
    if (reply.body.empty()) return fail("tunnel reply without its polling byte");
    // Read as unsigned, since char may be signed: 0xFF must count as 255, not -1.
    const auto interval = static_cast<std::uint8_t>(reply.body[0]);
    pollDelayMs_ = std::min<std::int64_t>(std::int64_t(interval) * kPollUnitMs, kMaxPollDelayMs);
    nextIdleAt_ = clock_.nowMs() + pollDelayMs_;
    if (in_.size() + reply.body.size() > kMaxPending) return fail("tunnel data not taken");
    // Skips the polling byte, which is no part of the RTMP stream; a one-byte reply adds nothing.
    in_.insert(in_.end(), reply.body.begin() + 1, reply.body.end());
}

void RtmptTransport::send(const std::uint8_t* data, std::size_t size) {
    if (state_ == State::Closed || size == 0) return;
    if (out_.size() + size > kMaxPending) return fail("the server does not take the data sent to it");
    // Bytes queued before the session opens, or while a request is pending, wait here and leave
    // together in a later request.
    out_.append(reinterpret_cast<const char*>(data), size);
    startNext();  // data goes out at once when the tunnel is free
}

void RtmptTransport::poll(std::vector<std::uint8_t>& received) {
    if (!in_.empty()) {
        received.insert(received.end(), in_.begin(), in_.end());
        in_.clear();
    }
    startNext();
}

// Starts at most one request. Opening comes first and is tried once; after that, queued data goes
// ahead of idle polling.
void RtmptTransport::startNext() {
    if (state_ == State::Closed || inFlight_ != 0) return;
    if (!openSent_) {
        openSent_ = true;
        post("/open/1", std::string(1, '\0'), true);
        return;
    }
    if (state_ != State::Open) return;
    if (!out_.empty()) {
        std::string body;
        // Empties the queue into the body, so bytes that arrive during the request go into the
        // next one.
        body.swap(out_);
        post("/send/" + sessionId_ + "/" + std::to_string(seq_++), std::move(body), false);
    } else if (clock_.nowMs() >= nextIdleAt_) {
        // Idle and send requests share one counter, so the numbers run on across both kinds.
        post("/idle/" + sessionId_ + "/" + std::to_string(seq_++), std::string(1, '\0'), false);
    }
}

}  // namespace platform
