/*
 * Turns bytes that may be cut at any point into whole messages. Fed bytes collect in one buffer;
 * next() parses chunks from pos_, working on a copy of the chunk stream's header, and commits
 * header, payload and position together. Running out of data midway therefore changes nothing, and
 * the same chunk is parsed again after the next feed(). Payload gathers per chunk stream until it
 * reaches the declared length, so interleaved messages grow side by side. The first error sticks
 * and stops both feed() and next().
 */
#include "platform/rtmp/RtmpChunkReader.h"

#include <algorithm>
#include <cstring>

#include "platform/rtmp/RtmpBytes.h"

namespace platform {

namespace {

// Indexed by fmt: 11 is timestamp (3), length (3), type (1) and stream id (4); each later form
// drops fields from the end of that list.
constexpr std::size_t kHeaderSize[4] = {11, 7, 3, 0};

}  // namespace

void RtmpChunkReader::feed(const std::uint8_t* data, std::size_t size) {
    if (!error_.empty() || size == 0) return;
    compact();
    buffer_.insert(buffer_.end(), data, data + size);
}

void RtmpChunkReader::compact() {
    if (pos_ == 0) return;
    if (pos_ == buffer_.size()) {
        buffer_.clear();
        pos_ = 0;
    } else if (pos_ > 4096 && pos_ * 2 > buffer_.size()) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(pos_));
        pos_ = 0;
    }
}

RtmpChunkReader::Result RtmpChunkReader::fail(std::string why) {
    error_ = std::move(why);
    return Result::Error;
}

bool RtmpChunkReader::setChunkSize(std::uint32_t size) {
    if (size == 0 || size > rtmp::kMaxChunkSize) return false;
    chunkSize_ = size;
    return true;
}

void RtmpChunkReader::abort(std::uint32_t chunkStreamId) {
    auto it = streams_.find(chunkStreamId);
    if (it == streams_.end()) return;
    // The held bytes leave the shared total before the payload is cleared, or the cap in next()
    // would count them for good. The header fields stay, so later short headers can still refer to
    // them.
    partialBytes_ -= it->second.partial.size();
    it->second.partial.clear();
    it->second.partial.shrink_to_fit();
    it->second.header.inMessage = false;
}

RtmpChunkReader::Result RtmpChunkReader::next(RtmpMessage& out) {
    if (!error_.empty()) return Result::Error;
    // Each pass reads one whole chunk; state is changed only once the chunk is complete.
    for (;;) {
        // p points into buffer_, so nothing may feed or compact until the chunk has been copied
        // out.
        const std::uint8_t* p = buffer_.data() + pos_;
        const std::size_t avail = buffer_.size() - pos_;
        if (avail < 1) return Result::NeedMore;
        const unsigned fmt = p[0] >> 6;
        std::uint32_t csid = p[0] & 0x3F;
        std::size_t basic = 1;
        if (csid == 0) {
            if (avail < 2) return Result::NeedMore;
            csid = 64 + p[1];
            basic = 2;
        } else if (csid == 1) {
            if (avail < 3) return Result::NeedMore;
            // The third byte is the high one: bytes 0 and 1 after the marker give 64 + 0 + 256 =
            // 320.
            csid = 64 + p[1] + (std::uint32_t(p[2]) << 8);
            basic = 3;
        }
        const std::size_t headerSize = kHeaderSize[fmt];
        if (avail < basic + headerSize) return Result::NeedMore;
        const std::uint8_t* h = p + basic;

        auto found = streams_.find(csid);
        const bool known = found != streams_.end();
        if (!known && streams_.size() >= rtmp::kMaxChunkStreams) return fail("too many chunk streams");
        // The header fields only: copying the partial payload too would make every chunk cost
        // as much as the part of its message already held.
        Header next = known ? found->second.header : Header{};
        if (fmt != 0 && !next.hasHeader) return fail("chunk header refers to no earlier header");

        std::uint32_t tsField = 0;
        if (fmt <= 2) tsField = rtmp::readBe24(h);
        if (fmt <= 1) {
            const std::uint32_t length = rtmp::readBe24(h + 3);
            // A full header in mid-message is accepted if the length agrees. A changed length
            // could drop below what is already held and make the subtraction for take wrap.
            if (next.inMessage && length != next.length) return fail("message size changed between its chunks");
            next.length = length;
            next.type = h[6];
        }
        if (fmt == 0) next.streamId = rtmp::readLe32(h + 7);
        // A fmt 3 chunk has no timestamp field to hold the 0xFFFFFF marker, so the last header
        // decides whether four more bytes precede the payload.
        const bool extended = fmt <= 2 ? tsField == 0xFFFFFF : next.extended;
        std::size_t used = basic + headerSize;
        if (extended) {
            if (avail < used + 4) return Result::NeedMore;
            const std::uint32_t ext = rtmp::readBe32(p + used);
            if (fmt <= 2) tsField = ext;
            used += 4;
        }
        if (next.length > maxMessageSize_) return fail("message larger than the limit");

        if (!next.inMessage) {
            // A message starts: fix its timestamp.
            if (fmt == 0) {
                next.timestamp = tsField;
                next.delta = tsField;
            } else if (fmt <= 2) {
                next.delta = tsField;
                next.timestamp += tsField;
            } else {
                // With a timestamp of 1020 and a delta of 20, a fmt 3 header that starts a message
                // gives 1040; on a continuation chunk the time stays as it is.
                next.timestamp += next.delta;
            }
        }
        next.extended = extended;
        next.hasHeader = true;

        // inMessage is only set on a stored stream, so found is valid here. For length 300 and
        // chunk size 128, take is 128, 128, then 44.
        const std::size_t have = next.inMessage ? found->second.partial.size() : 0;
        const std::size_t take = std::min<std::size_t>(chunkSize_, next.length - have);
        if (avail < used + take) return Result::NeedMore;
        // Caps the total over all chunk streams at twice the largest message, since many streams
        // could each hold a nearly complete one.
        if (partialBytes_ + take > std::size_t(maxMessageSize_) * 2) return fail("too much data held in partial messages");

        // The chunk is complete: commit.
        StreamState& state = known ? found->second : streams_[csid];
        if (!state.header.inMessage) {
            state.partial.clear();
            state.partial.reserve(std::min<std::size_t>(next.length, 64 * 1024));
            next.inMessage = true;
        }
        state.header = next;
        state.partial.insert(state.partial.end(), p + used, p + used + take);
        partialBytes_ += take;
        pos_ += used + take;
        consumed_ += used + take;

        // A message of length 0 also ends here, after a chunk without payload.
        if (state.partial.size() == state.header.length) {
            out.type = state.header.type;
            out.streamId = state.header.streamId;
            out.timestamp = state.header.timestamp;
            out.chunkStreamId = csid;
            out.payload = std::move(state.partial);
            state.partial = {};
            state.header.inMessage = false;
            partialBytes_ -= out.payload.size();
            compact();
            return Result::Message;
        }
    }
}

}  // namespace platform
