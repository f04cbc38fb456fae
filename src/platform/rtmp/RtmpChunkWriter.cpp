/*
 * Writes a message as one headed chunk followed by fmt 3 continuation chunks. The header form
 * depends on what last_ remembers of the previous message on that chunk stream, which must match
 * what the peer's reader remembers, so messages have to reach the peer in the order they were
 * written.
 */
#include "platform/rtmp/RtmpChunkWriter.h"

#include <algorithm>

#include "platform/rtmp/RtmpBytes.h"

namespace platform {

// Ids from 320 up take two extra bytes, low byte first: fmt 0 with id 320 gives 01 00 01.
void writeChunkBasicHeader(unsigned fmt, std::uint32_t csid, std::vector<std::uint8_t>& out) {
    const std::uint8_t f = std::uint8_t(fmt << 6);
    if (csid < 64) {
        out.push_back(std::uint8_t(f | csid));
    } else if (csid < 64 + 256) {
        out.push_back(f);
        out.push_back(std::uint8_t(csid - 64));
    } else {
        out.push_back(std::uint8_t(f | 1));
        out.push_back(std::uint8_t((csid - 64) & 0xFF));
        out.push_back(std::uint8_t((csid - 64) >> 8));
    }
}

bool RtmpChunkWriter::setChunkSize(std::uint32_t size) {
    if (size == 0 || size > rtmp::kMaxChunkSize) return false;
    chunkSize_ = size;
    return true;
}

void RtmpChunkWriter::write(const RtmpMessage& m, std::vector<std::uint8_t>& out) {
    const std::uint32_t csid = std::clamp(m.chunkStreamId, rtmp::kMinChunkStreamId, rtmp::kMaxChunkStreamId);
    Last& last = last_[csid];
    const auto length = static_cast<std::uint32_t>(m.payload.size());

    unsigned fmt = 0;
    std::uint32_t tsField = m.timestamp;
    // A timestamp that goes backwards cannot be sent as an unsigned delta, so it gets a full
    // header. Messages alike in all but time, at 1000, 1020 and 1040, use fmt 0, fmt 2 (delta 20
    // against the stored 1000) and fmt 3.
    if (last.valid && last.streamId == m.streamId && m.timestamp >= last.timestamp) {
        const std::uint32_t delta = m.timestamp - last.timestamp;
        tsField = delta;
        if (last.length != length || last.type != m.type)
            fmt = 1;
        else if (last.delta != delta)
            fmt = 2;
        else
            fmt = 3;
        last.delta = delta;
    } else {
        // After a full header the timestamp itself counts as the delta, as RtmpChunkReader also
        // stores it.
        last.delta = m.timestamp;
    }
    last.valid = true;
    last.timestamp = m.timestamp;
    last.length = length;
    last.type = m.type;
    last.streamId = m.streamId;

    // 0xFFFFFF is the marker itself, so a value equal to it must go into the extended field too.
    const bool extended = tsField >= 0xFFFFFF;
    writeChunkBasicHeader(fmt, csid, out);
    if (fmt <= 2) rtmp::appendBe24(out, extended ? 0xFFFFFF : tsField);
    if (fmt <= 1) {
        rtmp::appendBe24(out, length);
        out.push_back(m.type);
    }
    if (fmt == 0) {
        out.push_back(std::uint8_t(m.streamId));
        out.push_back(std::uint8_t(m.streamId >> 8));
        out.push_back(std::uint8_t(m.streamId >> 16));
        out.push_back(std::uint8_t(m.streamId >> 24));
    }
    // A fmt 3 header repeats the extended timestamp when the delta it stands for needs one.
    if (extended) rtmp::appendBe32(out, tsField);

    std::size_t offset = 0;
    // The test sits at the end so that an empty payload still gets its header, and no continuation
    // header follows the last byte.
    for (;;) {
        const std::size_t take = std::min<std::size_t>(chunkSize_, length - offset);
        out.insert(out.end(), m.payload.begin() + static_cast<std::ptrdiff_t>(offset),
                   m.payload.begin() + static_cast<std::ptrdiff_t>(offset + take));
        offset += take;
        if (offset >= length) break;
        writeChunkBasicHeader(3, csid, out);
        if (extended) rtmp::appendBe32(out, tsField);
    }
}

}  // namespace platform
