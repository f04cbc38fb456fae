// Reassembles RTMP messages from the incoming chunk stream: the four header forms, 1-, 2- and
// 3-byte chunk stream ids, extended timestamps, interleaved chunk streams and Abort.
// Bytes are fed as they arrive; messages are pulled one at a time so that a Set Chunk Size
// takes effect before the next chunk is read. Every limit is checked before memory is taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/rtmp/RtmpMessage.h"

namespace platform {

class RtmpChunkReader {
public:
    enum class Result { Message, NeedMore, Error };

    explicit RtmpChunkReader(std::uint32_t maxMessageSize = rtmp::kMaxMessageSize) : maxMessageSize_(maxMessageSize) {}

    void feed(const std::uint8_t* data, std::size_t size);
    // The next complete message, or NeedMore, or Error (then error() says why; the reader
    // stays in error and the connection must be dropped).
    Result next(RtmpMessage& out);

    // The peer's Set Chunk Size. False (and no change) for 0 or a size above the cap.
    bool setChunkSize(std::uint32_t size);
    std::uint32_t chunkSize() const { return chunkSize_; }
    // Abort: drops the partly received message of a chunk stream.
    void abort(std::uint32_t chunkStreamId);

    const std::string& error() const { return error_; }
    // Bytes taken from the stream so far (for acknowledgements).
    std::uint64_t bytesConsumed() const { return consumed_; }
    std::size_t buffered() const { return buffer_.size() - pos_; }

private:
    // What the headers of a chunk stream established, apart from the payload so that a chunk
    // can be worked out on a copy and committed only once it is complete.
    struct Header {
        bool hasHeader = false;
        std::uint32_t timestamp = 0;   // of the current (or last) message
        std::uint32_t delta = 0;       // the last timestamp delta, reused by fmt 3 at a message start
        std::uint32_t length = 0;
        std::uint8_t type = 0;
        std::uint32_t streamId = 0;
        bool extended = false;         // the last header carried an extended timestamp
        bool inMessage = false;
    };
    struct StreamState {
        Header header;
        std::vector<std::uint8_t> partial;
    };

    Result fail(std::string why);
    void compact();

    std::vector<std::uint8_t> buffer_;
    std::size_t pos_ = 0;
    std::map<std::uint32_t, StreamState> streams_;
    std::uint32_t chunkSize_ = rtmp::kDefaultChunkSize;
    std::uint32_t maxMessageSize_;
    std::size_t partialBytes_ = 0;  // bytes held in partial messages over all chunk streams
    std::uint64_t consumed_ = 0;
    std::string error_;
};

}  // namespace platform
