// Test helpers that write RTMP and AMF0 bytes by hand, byte for byte, and read back what a
// client sent. Deliberately separate from the client's own chunker and encoders, so that a
// fault there cannot hide behind the same fault here.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace rtmp_test {

using Bytes = std::string;

// Keeps only the low byte, so the wider helpers can pass shifted values unmasked: be16(0x1234) is
// u8(0x12) followed by u8(0x1234), which gives 0x34.
inline Bytes u8(unsigned v) { return Bytes(1, char(v & 0xFF)); }
inline Bytes be16(unsigned v) { return u8(v >> 8) + u8(v); }
inline Bytes be24(std::uint32_t v) { return u8(v >> 16) + u8(v >> 8) + u8(v); }
inline Bytes be32(std::uint32_t v) { return u8(v >> 24) + u8(v >> 16) + u8(v >> 8) + u8(v); }
// Low byte first, for the message stream id, the one little-endian number in a chunk's message
// header.
inline Bytes le32(std::uint32_t v) { return u8(v) + u8(v >> 8) + u8(v >> 16) + u8(v >> 24); }

// ---- AMF0 ----
inline Bytes amfNumber(double d) {
    std::uint64_t bits;
    static_assert(sizeof bits == sizeof d);
    // Copies the bit pattern; the shifts below then write the high byte first whatever the host's
    // order. 1.0 becomes 3f f0 and six zero bytes after the marker.
    __builtin_memcpy(&bits, &d, 8);
    Bytes out = u8(0x00);
    for (int i = 7; i >= 0; --i) out += char((bits >> (8 * i)) & 0xFF);
    return out;
}
inline Bytes amfBool(bool b) { return u8(0x01) + u8(b ? 1 : 0); }
// The length field has 16 bits, so s may hold at most 65535 bytes.
inline Bytes utf8(const std::string& s) { return be16(unsigned(s.size())) + s; }
inline Bytes amfString(const std::string& s) { return u8(0x02) + utf8(s); }
inline Bytes amfNull() { return u8(0x05); }
// An anonymous object from (key, already encoded value) pairs.
inline Bytes amfObject(const std::vector<std::pair<std::string, Bytes>>& props) {
    Bytes out = u8(0x03);
    for (const auto& [k, v] : props) out += utf8(k) + v;
    // An empty key followed by the marker 0x09 ends the object.
    return out + be16(0) + u8(0x09);
}

// ---- chunks ----
// Basic header in the form the id needs (or a forced width: 1, 2 or 3 bytes).
inline Bytes basicHeader(unsigned fmt, std::uint32_t csid, int width = 0) {
    // Ids below 64 fit the six low bits, ids up to 319 take one more byte, and larger ones take
    // two.
    if (width == 0) width = csid < 64 ? 1 : csid < 320 ? 2 : 3;
    if (width == 1) return u8((fmt << 6) | csid);
    if (width == 2) return u8(fmt << 6) + u8(csid - 64);
    // The two extra bytes hold the id less 64, low byte first: id 400 leaves 336, or 0x150,
    // written as 50 01. Low bits of 0 or 1 in the first byte announce the longer forms, so those
    // two values cannot be ids themselves.
    return u8((fmt << 6) | 1) + u8((csid - 64) & 0xFF) + u8((csid - 64) >> 8);
}

// One message as fmt 0 followed by fmt 3 continuation chunks of `chunkSize` bytes.
inline Bytes chunked(std::uint32_t csid, std::uint8_t type, std::uint32_t streamId, std::uint32_t timestamp,
                     const Bytes& payload, std::size_t chunkSize = 128) {
    // The header's timestamp has 24 bits. From 0xFFFFFF up, the field holds that value as a mark
    // and the real timestamp follows in four bytes.
    const bool ext = timestamp >= 0xFFFFFF;
    Bytes out = basicHeader(0, csid) + be24(ext ? 0xFFFFFF : timestamp) + be24(std::uint32_t(payload.size())) +
                u8(type) + le32(streamId);
    if (ext) out += be32(timestamp);
    // The end is tested after the copy, so an empty payload still gives one header. 300 bytes at
    // 128 go out as 128, 128 and 44 with two continuation headers between them. chunkSize must not
    // be 0, or off would never advance.
    for (std::size_t off = 0;;) {
        std::size_t take = std::min(chunkSize, payload.size() - off);
        out += payload.substr(off, take);
        off += take;
        if (off >= payload.size()) break;
        out += basicHeader(3, csid);
        // Continuation chunks repeat the extended timestamp, and ClientStreamDecoder expects the
        // same of the client.
        if (ext) out += be32(timestamp);
    }
    return out;
}

inline Bytes setChunkSize(std::uint32_t size) { return chunked(2, 1, 0, 0, be32(size)); }
inline Bytes command(const std::string& name, double txid, const Bytes& object, const Bytes& args = {},
                     std::uint32_t csid = 3, std::size_t chunkSize = 128) {
    // object and args must already be AMF0 encoded; they are appended as they are.
    return chunked(csid, 20, 0, 0, amfString(name) + amfNumber(txid) + object + args, chunkSize);
}
inline Bytes connectSuccess(std::size_t chunkSize = 128) {
    return command("_result", 1, amfObject({{"fmsVer", amfString("FMS/3,5,0,0")}, {"capabilities", amfNumber(31)}}),
                   amfObject({{"level", amfString("status")},
                              {"code", amfString("NetConnection.Connect.Success")},
                              {"description", amfString("Connection succeeded.")},
                              {"objectEncoding", amfNumber(0)}}),
                   3, chunkSize);
}

// ---- shared objects ----
inline Bytes soEvent(unsigned type, const Bytes& data) { return u8(type) + be32(std::uint32_t(data.size())) + data; }
inline Bytes soMessage(const std::string& name, std::uint32_t version, const Bytes& events) {
    return chunked(3, 19, 0, 0, utf8(name) + be32(version) + be32(0) + be32(0) + events);
}

// ---- reading what the client sent ----
struct SeenMessage {
    std::uint32_t csid = 0;
    std::uint8_t type = 0;
    std::uint32_t streamId = 0;
    // Absolute: the decoder has already added up the deltas.
    std::uint32_t timestamp = 0;
    Bytes payload;
};

// A plain chunk decoder for the client's side of the stream (after the handshake). It
// follows the client's Set Chunk Size.
class ClientStreamDecoder {
public:
    // Returns false on bytes it cannot make sense of.
    bool feed(const Bytes& bytes, std::vector<SeenMessage>& out) {
        // Each turn of the loop parses one chunk from the front of buf_. Running out of bytes
        // returns before anything is erased or stored, so the next call parses that chunk again
        // from its first byte.
        buf_ += bytes;
        for (;;) {
            std::size_t p = 0;
            // need() counts from p, while byte() takes an index from the start of the buffer.
            auto need = [&](std::size_t n) { return buf_.size() >= p + n; };
            auto byte = [&](std::size_t i) { return std::uint32_t(std::uint8_t(buf_[i])); };
            if (!need(1)) return true;
            unsigned fmt = byte(0) >> 6;
            std::uint32_t csid = byte(0) & 0x3F;
            p = 1;
            if (csid == 0) {
                if (!need(1)) return true;
                csid = 64 + byte(1);
                p = 2;
            } else if (csid == 1) {
                if (!need(2)) return true;
                // Reverses basicHeader(): the bytes 50 01 give 64 + 80 + 256 = 400.
                csid = 64 + byte(1) + 256 * byte(2);
                p = 3;
            }
            // Message header sizes by fmt: each higher fmt leaves out more fields, which then keep
            // their values from the previous chunk on the same id.
            static const std::size_t sizes[4] = {11, 7, 3, 0};
            if (!need(sizes[fmt])) return true;
            State& s = streams_[csid];
            // Work goes on in a copy, so that an early return leaves the stored state untouched.
            State n = s;
            std::uint32_t ts = 0;
            if (fmt <= 2) ts = (byte(p) << 16) | (byte(p + 1) << 8) | byte(p + 2);
            if (fmt <= 1) {
                n.length = (byte(p + 3) << 16) | (byte(p + 4) << 8) | byte(p + 5);
                n.type = std::uint8_t(byte(p + 6));
            }
            if (fmt == 0) n.streamId = byte(p + 7) | (byte(p + 8) << 8) | (byte(p + 9) << 16) | (byte(p + 10) << 24);
            p += sizes[fmt];
            // A fmt 3 chunk has no timestamp field to hold the mark, so the previous chunk on this
            // id decides whether four more bytes follow.
            bool ext = fmt <= 2 ? ts == 0xFFFFFF : s.ext;
            if (ext) {
                if (!need(4)) return true;
                std::uint32_t e = (byte(p) << 24) | (byte(p + 1) << 16) | (byte(p + 2) << 8) | byte(p + 3);
                if (fmt <= 2) ts = e;
                p += 4;
            }
            // Only the first chunk of a message moves the time. A fmt 0 at 1000, then a fmt 1 with
            // 20, gives 1020, and a fmt 3 that starts another message adds 20 again for 1040.
            // Straight after a fmt 0, the delta is that chunk's own timestamp.
            if (n.partial.empty()) {
                if (fmt == 0) n.timestamp = ts, n.delta = ts;
                else if (fmt <= 2) n.timestamp += ts, n.delta = ts;
                else n.timestamp += n.delta;
            }
            n.ext = ext;
            // The last chunk of a message carries just what is left of its length.
            std::size_t take = std::min<std::size_t>(chunkSize_, n.length - n.partial.size());
            if (!need(take)) return true;
            n.partial += buf_.substr(p, take);
            buf_.erase(0, p + take);
            if (n.partial.size() == n.length) {
                SeenMessage m{csid, n.type, n.streamId, n.timestamp, n.partial};
                n.partial.clear();
                // A new chunk size applies from the next turn of the loop, and so to chunks
                // already waiting in buf_.
                if (m.type == 1 && m.payload.size() == 4)
                    chunkSize_ = (std::uint32_t(std::uint8_t(m.payload[0])) << 24) |
                                 (std::uint32_t(std::uint8_t(m.payload[1])) << 16) |
                                 (std::uint32_t(std::uint8_t(m.payload[2])) << 8) | std::uint8_t(m.payload[3]);
                out.push_back(std::move(m));
            }
            s = n;
        }
    }
    std::uint32_t chunkSize() const { return chunkSize_; }

private:
    // Kept for each chunk stream id, because later headers lean on earlier ones and messages on
    // different ids may interleave.
    struct State {
        std::uint32_t timestamp = 0, delta = 0, length = 0, streamId = 0;
        std::uint8_t type = 0;
        bool ext = false;
        Bytes partial;
    };
    Bytes buf_;
    std::map<std::uint32_t, State> streams_;
    std::uint32_t chunkSize_ = 128;
};

}  // namespace rtmp_test
