// The RTMP protocol engine, fed by either transport (TCP or the HTTP tunnel): handshake,
// chunk stream both ways, and the protocol control messages (Set Chunk Size, Abort,
// Acknowledgement and its window, Set Peer Bandwidth, user control events with the ping).
// Bytes in, bytes out; the messages the layers above need are queued for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/rtmp/RtmpChunkReader.h"
#include "platform/rtmp/RtmpChunkWriter.h"
#include "platform/rtmp/RtmpHandshake.h"
#include "platform/rtmp/RtmpMessage.h"

namespace platform {

class RtmpSession {
public:
    struct Options {
        std::uint32_t outChunkSize = 4096;  // announced with Set Chunk Size after the handshake
        std::uint32_t windowAckSize = 2500000;
        std::uint32_t maxMessageSize = rtmp::kMaxMessageSize;
        std::size_t maxQueuedMessages = 4096;  // messages waiting for the layer above
    };
    enum class State { Handshake, Ready, Failed };

    RtmpSession() : RtmpSession(Options{}) {}
    explicit RtmpSession(Options options);

    // Queues C0 and C1.
    void start(std::uint32_t epochMs, std::uint64_t seed);
    // Takes bytes from the transport. On bad input the state turns Failed and error() says why.
    void receive(const std::uint8_t* data, std::size_t size, std::uint32_t epochMs);
    // The next message for the layers above (commands, shared objects, data, media).
    bool nextMessage(RtmpMessage& out);
    // Sends a message; before the handshake ends it waits in a queue.
    void send(RtmpMessage message);
    // Bytes to hand to the transport.
    std::vector<std::uint8_t> takeOutput();
    bool hasOutput() const { return !output_.empty(); }

    State state() const { return state_; }
    bool ready() const { return state_ == State::Ready; }
    const std::string& error() const { return error_; }
    std::uint32_t inChunkSize() const { return reader_.chunkSize(); }
    std::uint32_t outChunkSize() const { return writer_.chunkSize(); }
    std::uint32_t peerWindowAckSize() const { return ackWindow_; }
    std::uint64_t bytesReceived() const { return received_; }

private:
    void fail(std::string why);
    void pump();
    void handleControl(const RtmpMessage& m);
    void sendControl(std::uint8_t type, std::vector<std::uint8_t> payload);
    void sendUserControl(std::uint16_t event, std::uint32_t value);
    void writeNow(const RtmpMessage& m);

    Options options_;
    State state_ = State::Handshake;
    RtmpHandshake handshake_;
    RtmpChunkReader reader_;
    RtmpChunkWriter writer_;
    std::vector<std::uint8_t> output_;
    std::deque<RtmpMessage> inbox_;
    std::deque<RtmpMessage> waiting_;  // sent before the handshake ended
    std::string error_;
    std::uint64_t received_ = 0;
    std::uint64_t lastAck_ = 0;
    std::uint32_t ackWindow_ = 0;       // the peer's Window Acknowledgement Size; 0: never ack
    std::uint32_t sentWindow_ = 0;      // the window we announced
};

}  // namespace platform
