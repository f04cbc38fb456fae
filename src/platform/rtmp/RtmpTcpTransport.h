// RTMP over plain TCP: a non-blocking POSIX socket. Literal addresses and "localhost" are
// dialled at once; other names are resolved on a helper thread whose answer poll() picks up,
// so the frame loop never waits for the resolver or the connect.
#pragma once

#include <memory>
#include <string>

#include "platform/rtmp/RtmpTransport.h"

namespace platform {

class RtmpTcpTransport final : public RtmpTransport {
public:
    RtmpTcpTransport(std::string host, int port);
    ~RtmpTcpTransport() override;
    RtmpTcpTransport(const RtmpTcpTransport&) = delete;
    RtmpTcpTransport& operator=(const RtmpTcpTransport&) = delete;

    void poll(std::vector<std::uint8_t>& received) override;
    void send(const std::uint8_t* data, std::size_t size) override;
    void close() override;
    State state() const override { return state_; }
    const std::string& error() const override { return error_; }

    // Bytes read from the socket in one poll at most, so a fast peer cannot hold up a frame.
    static constexpr std::size_t kMaxReadPerPoll = 256 * 1024;
    // Bytes queued for sending at most; beyond that the link is considered dead.
    static constexpr std::size_t kMaxQueued = 8u << 20;

private:
    struct Resolve;
    void beginConnect();
    void fail(std::string why);
    void flush();

    std::string host_;
    int port_;
    int fd_ = -1;
    State state_ = State::Connecting;
    bool dialling_ = false;  // connect() issued, waiting for the socket to become writable
    std::shared_ptr<Resolve> resolve_;
    std::vector<std::uint8_t> out_;
    std::string error_;
};

}  // namespace platform
