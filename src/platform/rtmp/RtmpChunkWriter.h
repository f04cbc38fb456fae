// Cuts outgoing RTMP messages into chunks: picks the smallest header form the previous
// message on the same chunk stream allows, writes 1-, 2- or 3-byte chunk stream ids and
// extended timestamps (repeated on continuation chunks, as readers expect).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/rtmp/RtmpMessage.h"

namespace platform {

class RtmpChunkWriter {
public:
    // Appends the chunks of one message. The message's chunk stream id must be 2 to 65599.
    void write(const RtmpMessage& message, std::vector<std::uint8_t>& out);

    // The size used for every chunk written after the next Set Chunk Size goes out; the
    // caller sends that message first (its chunks still use the old size).
    bool setChunkSize(std::uint32_t size);
    std::uint32_t chunkSize() const { return chunkSize_; }

private:
    struct Last {
        std::uint32_t timestamp = 0;
        std::uint32_t delta = 0;
        std::uint32_t length = 0;
        std::uint8_t type = 0;
        std::uint32_t streamId = 0;
        bool valid = false;
    };
    std::map<std::uint32_t, Last> last_;
    std::uint32_t chunkSize_ = rtmp::kDefaultChunkSize;
};

// Writes a chunk basic header (format and chunk stream id in its shortest form).
void writeChunkBasicHeader(unsigned fmt, std::uint32_t chunkStreamId, std::vector<std::uint8_t>& out);

}  // namespace platform
