// RTMP tunnelled over HTTP (rtmpt://): the same byte stream carried by POST requests.
// POST /open/1 answers with a session id; /send/<id>/<seq> carries client bytes,
// /idle/<id>/<seq> asks for server bytes, /close/<id> ends the session. Every send and idle
// reply starts with a polling byte (the server's hint how soon to ask again) followed by
// server bytes. One request is in flight at a time, so bytes stay in order.
// The HttpClient is polled by the frame loop; replies are picked up by poll().
#pragma once

#include <cstdint>
#include <string>

#include "platform/Clock.h"
#include "platform/net/HttpClient.h"
#include "platform/rtmp/RtmpTransport.h"

namespace platform {

class RtmptTransport final : public RtmpTransport {
public:
    RtmptTransport(HttpClient& http, const Clock& clock, std::string host, int port, int requestTimeoutMs = 5000);
    ~RtmptTransport() override;
    RtmptTransport(const RtmptTransport&) = delete;
    RtmptTransport& operator=(const RtmptTransport&) = delete;

    void poll(std::vector<std::uint8_t>& received) override;
    void send(const std::uint8_t* data, std::size_t size) override;
    void close() override;
    State state() const override { return state_; }
    const std::string& error() const override { return error_; }

    const std::string& sessionId() const { return sessionId_; }
    // The wait before the next idle request, from the last polling byte.
    std::int64_t pollDelayMs() const { return pollDelayMs_; }

    static constexpr const char* kContentType = "application/x-fcs";
    // Milliseconds per unit of the polling byte, and the longest wait it may ask for.
    static constexpr std::int64_t kPollUnitMs = 10;
    static constexpr std::int64_t kMaxPollDelayMs = 1000;
    static constexpr std::size_t kMaxPending = 8u << 20;

private:
    void startNext();
    void post(const std::string& path, std::string body, bool open);
    void onReply(const HttpResponse& reply, bool open);
    void fail(std::string why);
    std::string baseUrl() const;

    HttpClient& http_;
    const Clock& clock_;
    std::string host_;
    int port_;
    int timeoutMs_;
    State state_ = State::Connecting;
    std::string sessionId_;
    std::uint64_t seq_ = 0;
    HttpClient::Id inFlight_ = 0;
    bool openSent_ = false;
    std::string out_;
    std::vector<std::uint8_t> in_;
    std::int64_t nextIdleAt_ = 0;
    std::int64_t pollDelayMs_ = kPollUnitMs;
    std::string error_;
};

}  // namespace platform
