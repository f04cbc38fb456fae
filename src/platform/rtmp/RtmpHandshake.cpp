#include "platform/rtmp/RtmpHandshake.h"

#include <algorithm>
#include <random>

#include "platform/rtmp/RtmpBytes.h"

namespace platform {

void RtmpHandshake::start(std::uint32_t epochMs, std::uint64_t seed, std::vector<std::uint8_t>& out) {
    c1_.assign(kPacketSize, 0);
    rtmp::storeBe32(c1_.data(), epochMs);
    // The random part only has to differ between sessions; it protects nothing.
    std::mt19937_64 random(seed);
    for (std::size_t i = 8; i < kPacketSize; ++i) c1_[i] = std::uint8_t(random());
    out.push_back(kVersion);
    out.insert(out.end(), c1_.begin(), c1_.end());
    state_ = State::AwaitS0S1;
    in_.clear();
}

std::size_t RtmpHandshake::receive(const std::uint8_t* data, std::size_t size, std::uint32_t epochMs,
                                   std::vector<std::uint8_t>& out) {
    std::size_t used = 0;
    while (used < size && (state_ == State::AwaitS0S1 || state_ == State::AwaitS2)) {
        const std::size_t want = state_ == State::AwaitS0S1 ? 1 + kPacketSize : kPacketSize;
        const std::size_t take = std::min(want - in_.size(), size - used);
        in_.insert(in_.end(), data + used, data + used + take);
        used += take;
        if (state_ == State::AwaitS0S1 && in_.size() >= 1 && in_[0] != kVersion) {
            state_ = State::Failed;
            error_ = "server answered the handshake with version " + std::to_string(in_[0]);
            return used;
        }
        if (in_.size() < want) break;
        if (state_ == State::AwaitS0S1) {
            // C2 echoes S1, with the time S1 was read in the second field.
            std::vector<std::uint8_t> c2(in_.begin() + 1, in_.end());
            rtmp::storeBe32(c2.data() + 4, epochMs);
            out.insert(out.end(), c2.begin(), c2.end());
            state_ = State::AwaitS2;
        } else {
            // S2 should echo C1; servers that sign their packets do not, so it is not checked.
            state_ = State::Done;
        }
        in_.clear();
    }
    return used;
}

}  // namespace platform
