// One RTMP message as the chunk stream carries it, with the message type ids and the
// limits that every decoder of the stream applies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

namespace rtmp {

// Message type ids.
enum MessageType : std::uint8_t {
    kSetChunkSize = 1,
    kAbort = 2,
    kAcknowledgement = 3,
    kUserControl = 4,
    kWindowAckSize = 5,
    kSetPeerBandwidth = 6,
    kAudio = 8,
    kVideo = 9,
    kDataAmf3 = 15,
    kSharedObjectAmf3 = 16,
    kCommandAmf3 = 17,
    kDataAmf0 = 18,
    kSharedObjectAmf0 = 19,
    kCommandAmf0 = 20,
    kAggregate = 22,
};

// User control event types.
enum UserControlEvent : std::uint16_t {
    kStreamBegin = 0,
    kStreamEof = 1,
    kStreamDry = 2,
    kSetBufferLength = 3,
    kStreamIsRecorded = 4,
    kPingRequest = 6,
    kPingResponse = 7,
};

// Chunk stream ids the client sends on.
constexpr std::uint32_t kControlChunkStream = 2;
constexpr std::uint32_t kCommandChunkStream = 3;

constexpr std::uint32_t kMinChunkStreamId = 2;
constexpr std::uint32_t kMaxChunkStreamId = 65599;
constexpr std::uint32_t kDefaultChunkSize = 128;
// Set Chunk Size above this is refused: the protocol allows 0x7FFFFFFF, no sane peer needs it.
constexpr std::uint32_t kMaxChunkSize = 16u << 20;
// The largest message the client reassembles.
constexpr std::uint32_t kMaxMessageSize = 4u << 20;
// Chunk streams with state kept at once; a peer that opens more is cut off.
constexpr std::size_t kMaxChunkStreams = 64;

}  // namespace rtmp

struct RtmpMessage {
    std::uint8_t type = 0;
    std::uint32_t streamId = 0;
    std::uint32_t timestamp = 0;
    std::uint32_t chunkStreamId = rtmp::kCommandChunkStream;
    std::vector<std::uint8_t> payload;
};

}  // namespace platform
