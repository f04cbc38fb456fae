// The client side of the plain RTMP handshake (version 3): C0+C1 out, S0+S1 in, C2 out,
// S2 in. Only the bytes are handled here; the time-out belongs to the connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class RtmpHandshake {
public:
    static constexpr std::size_t kPacketSize = 1536;
    static constexpr std::uint8_t kVersion = 3;

    enum class State { AwaitS0S1, AwaitS2, Done, Failed };

    // Writes C0 and C1 into `out`. `epochMs` is the client's time field; `random` fills the rest.
    void start(std::uint32_t epochMs, std::uint64_t seed, std::vector<std::uint8_t>& out);
    // Takes handshake bytes; returns how many it used (the rest belongs to the chunk stream).
    // Writes C2 into `out` once S1 is complete.
    std::size_t receive(const std::uint8_t* data, std::size_t size, std::uint32_t epochMs, std::vector<std::uint8_t>& out);

    State state() const { return state_; }
    const std::string& error() const { return error_; }

private:
    State state_ = State::AwaitS0S1;
    std::vector<std::uint8_t> c1_;
    std::vector<std::uint8_t> in_;
    std::string error_;
};

}  // namespace platform
