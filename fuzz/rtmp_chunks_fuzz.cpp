// Fuzzes chunk-stream reassembly and the control messages through the protocol engine.
// The input's first bytes choose the read sizes (one byte per feed), the rest is the stream
// that follows a good handshake; every read size and chunk size the input asks for is used.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/rtmp/RtmpSession.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // Byte 0: how many of the following bytes are read sizes (up to 32).
    const std::size_t schedule = std::min<std::size_t>(data[0] % 33, size - 1);
    const std::uint8_t* sizes = data + 1;
    const std::uint8_t* stream = data + 1 + schedule;
    const std::size_t streamSize = size - 1 - schedule;

    RtmpSession::Options options;
    options.maxMessageSize = 1u << 20;
    RtmpSession session(options);
    session.start(0, 1);
    std::vector<std::uint8_t> handshake(1 + 2 * 1536, 0);
    handshake[0] = 3;
    session.receive(handshake.data(), handshake.size(), 0);
    if (!session.ready()) __builtin_trap();

    std::size_t off = 0, turn = 0;
    int iterations = 0;
    while (off < streamSize && iterations++ < 100000) {
        std::size_t step = schedule ? std::size_t(sizes[turn++ % schedule]) * 7 + 1 : streamSize;
        step = std::min(step, streamSize - off);
        session.receive(stream + off, step, std::uint32_t(off));
        off += step;
        RtmpMessage m;
        int messages = 0;
        while (session.nextMessage(m) && messages++ < 100000) {
            if (m.payload.size() > options.maxMessageSize) __builtin_trap();
        }
        session.takeOutput();
        if (session.state() == RtmpSession::State::Failed) break;
    }
    return 0;
}
