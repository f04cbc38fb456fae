// What the RTMP engine needs from a transport: bytes both ways without blocking, polled by
// the frame loop. Two kinds exist: plain TCP and the HTTP tunnel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class RtmpTransport {
public:
    enum class State { Connecting, Open, Closed };

    virtual ~RtmpTransport() = default;
    // Moves data on: appends whatever arrived to `received`, sends what is queued. Never blocks.
    virtual void poll(std::vector<std::uint8_t>& received) = 0;
    // Queues bytes; they go out from poll() (or at once when the link can take them).
    virtual void send(const std::uint8_t* data, std::size_t size) = 0;
    // Ends the link: no more bytes either way and no more state changes.
    virtual void close() = 0;
    virtual State state() const = 0;
    // Why the link closed; empty while it works or after close().
    virtual const std::string& error() const = 0;
};

}  // namespace platform
