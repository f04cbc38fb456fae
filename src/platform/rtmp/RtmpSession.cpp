/*
 * Drives the protocol for one connection without touching the socket: receive() takes incoming
 * bytes, takeOutput() hands over those to send. Bytes pass through the handshake first, then the
 * chunk reader; pump() acts on control messages at once and queues the others for nextMessage().
 * Messages sent before the handshake is done wait and go out in order afterwards. Since start(),
 * send() and receive() can all add output, the caller should collect it after each of them.
 * Failure is final.
 */
#include "platform/rtmp/RtmpSession.h"

#include "platform/rtmp/RtmpBytes.h"

namespace platform {

RtmpSession::RtmpSession(Options options) : options_(options), reader_(options.maxMessageSize) {}

void RtmpSession::start(std::uint32_t epochMs, std::uint64_t seed) {
    handshake_.start(epochMs, seed, output_);
}

// The first reason is kept. Messages already decoded but not yet fetched are dropped too, while
// bytes in output_ can still be taken.
void RtmpSession::fail(std::string why) {
    if (state_ == State::Failed) return;
    state_ = State::Failed;
    error_ = std::move(why);
    inbox_.clear();
    waiting_.clear();
}

void RtmpSession::receive(const std::uint8_t* data, std::size_t size, std::uint32_t epochMs) {
    if (state_ == State::Failed || size == 0) return;
    // Handshake bytes count towards acknowledgements as well, so this comes before the handshake
    // takes its share.
    received_ += size;
    if (state_ == State::Handshake) {
        const std::size_t used = handshake_.receive(data, size, epochMs, output_);
        if (handshake_.state() == RtmpHandshake::State::Failed) return fail(handshake_.error());
        if (handshake_.state() != RtmpHandshake::State::Done) return;
        // Set before the queue is written out; from here on send() writes directly and no longer
        // adds to waiting_.
        state_ = State::Ready;
        // Our chunk size first, so that the messages that waited already use it.
        if (options_.outChunkSize != rtmp::kDefaultChunkSize) {
            std::vector<std::uint8_t> p;
            rtmp::appendBe32(p, options_.outChunkSize & 0x7FFFFFFF);
            sendControl(rtmp::kSetChunkSize, std::move(p));
            // Switched only after the announcement is written, because the peer still reads that
            // message with the old size.
            writer_.setChunkSize(options_.outChunkSize);
        }
        while (!waiting_.empty()) {
            writeNow(waiting_.front());
            waiting_.pop_front();
        }
        // The server may send its first chunks together with the end of S2; what the handshake did
        // not use goes on to the reader.
        data += used;
        size -= used;
    }
    reader_.feed(data, size);
    pump();
    // Checked after pump(), so a window that arrived in these same bytes already applies. With a
    // window of 5000 and 5100 bytes received, 5100 is acknowledged and the next one is due at
    // 10100.
    if (state_ == State::Ready && ackWindow_ > 0 && received_ - lastAck_ >= ackWindow_) {
        lastAck_ = received_;
        std::vector<std::uint8_t> p;
        rtmp::appendBe32(p, std::uint32_t(received_));  // the sequence number wraps at 32 bits
        sendControl(rtmp::kAcknowledgement, std::move(p));
    }
}

void RtmpSession::pump() {
    RtmpMessage m;
    for (;;) {
        auto r = reader_.next(m);
        if (r == RtmpChunkReader::Result::NeedMore) return;
        if (r == RtmpChunkReader::Result::Error) return fail(reader_.error());
        if (m.type >= rtmp::kSetChunkSize && m.type <= rtmp::kSetPeerBandwidth) {
            // Control messages belong on message stream 0 (servers are lax about chunk stream 2).
            if (m.streamId != 0) return fail("control message on a media stream");
            // Handled before the next call to reader_.next(), because a new chunk size changes how
            // the following bytes are cut.
            handleControl(m);
            if (state_ == State::Failed) return;
        } else {
            // The limit covers messages left from earlier calls, so the caller must drain
            // nextMessage() between calls to receive().
            if (inbox_.size() >= options_.maxQueuedMessages) return fail("too many messages waiting");
            inbox_.push_back(std::move(m));
            m = RtmpMessage{};
        }
    }
}

void RtmpSession::handleControl(const RtmpMessage& m) {
    const auto& p = m.payload;
    switch (m.type) {
    case rtmp::kSetChunkSize: {
        if (p.size() < 4) return fail("short Set Chunk Size");
        const std::uint32_t size = rtmp::readBe32(p.data());
        // The top bit must be zero; the reader refuses 0 and sizes above its cap.
        if ((size & 0x80000000u) != 0 || !reader_.setChunkSize(size))
            return fail("bad chunk size " + std::to_string(size));
        return;
    }
    case rtmp::kAbort:
        if (p.size() < 4) return fail("short Abort");
        reader_.abort(rtmp::readBe32(p.data()));
        return;
    case rtmp::kAcknowledgement:
        if (p.size() < 4) return fail("short Acknowledgement");
        return;
    case rtmp::kWindowAckSize:
        if (p.size() < 4) return fail("short Window Acknowledgement Size");
        // A window of 0 turns acknowledgements off in receive().
        ackWindow_ = rtmp::readBe32(p.data());
        return;
    case rtmp::kSetPeerBandwidth: {
        if (p.size() < 5) return fail("short Set Peer Bandwidth");
        const std::uint32_t window = rtmp::readBe32(p.data());
        // The answer to a new peer bandwidth is our Window Acknowledgement Size.
        if (window != sentWindow_ && window != 0) {
            // Remembered so that a peer repeating the same bandwidth gets no second answer.
            sentWindow_ = window;
            std::vector<std::uint8_t> out;
            rtmp::appendBe32(out, window);
            sendControl(rtmp::kWindowAckSize, std::move(out));
        }
        return;
    }
    case rtmp::kUserControl: {
        if (p.size() < 2) return fail("short user control message");
        const std::uint16_t event = std::uint16_t((p[0] << 8) | p[1]);
        if (event == rtmp::kPingRequest) {
            if (p.size() < 6) return fail("short ping request");
            // The four bytes after the event type go back unchanged, which lets the peer match the
            // answer to its request.
            sendUserControl(rtmp::kPingResponse, rtmp::readBe32(p.data() + 2));
        }
        // Stream begin, end, dry, buffer length, recorded, ping responses: nothing to do
        // for a client that plays no streams.
        return;
    }
    default:
        return;
    }
}

// Writes straight to the output, bypassing waiting_, so it must not run before the handshake is
// done.
void RtmpSession::sendControl(std::uint8_t type, std::vector<std::uint8_t> payload) {
    RtmpMessage m;
    m.type = type;
    m.chunkStreamId = rtmp::kControlChunkStream;
    m.streamId = 0;
    m.payload = std::move(payload);
    writeNow(m);
}

void RtmpSession::sendUserControl(std::uint16_t event, std::uint32_t value) {
    std::vector<std::uint8_t> p{std::uint8_t(event >> 8), std::uint8_t(event)};
    rtmp::appendBe32(p, value);
    sendControl(rtmp::kUserControl, std::move(p));
}

void RtmpSession::send(RtmpMessage message) {
    if (state_ == State::Failed) return;
    if (state_ == State::Handshake) {
        waiting_.push_back(std::move(message));
        return;
    }
    writeNow(message);
}

void RtmpSession::writeNow(const RtmpMessage& m) { writer_.write(m, output_); }

bool RtmpSession::nextMessage(RtmpMessage& out) {
    if (inbox_.empty()) return false;
    out = std::move(inbox_.front());
    inbox_.pop_front();
    return true;
}

// The swap leaves output_ empty, so no byte is handed out twice.
std::vector<std::uint8_t> RtmpSession::takeOutput() {
    std::vector<std::uint8_t> out;
    out.swap(output_);
    return out;
}

}  // namespace platform
