// The chunk stream both ways: the reader against hand-written chunks, the writer against the
// test's own decoder.
#include <gtest/gtest.h>

#include "platform/rtmp/RtmpChunkReader.h"
#include "platform/rtmp/RtmpChunkWriter.h"
#include "platform/support/AllocationProbe.h"
#include "platform/support/RtmpTestBytes.h"

using namespace platform;
using namespace rtmp_test;

namespace {

// Exercises the RTMP chunk format in both directions without a socket. Most reader tests build a
// byte string by hand, pass it through this helper in slices of `step` bytes and compare the
// messages that come out; small steps cut headers and payloads at awkward places. The inner loop
// stops on an error as well as on a shortage of bytes, so callers check the message count, and
// tests about errors use feedAndRead, which hands back the final result. Writer tests run the
// other way and give the output to a decoder that shares no state with the writer. `step` must not
// be zero, or the loop would not advance.
std::vector<RtmpMessage> readAll(RtmpChunkReader& reader, const Bytes& bytes, std::size_t step) {
    std::vector<RtmpMessage> out;
    for (std::size_t off = 0; off < bytes.size(); off += step) {
        const std::size_t n = std::min(step, bytes.size() - off);
        reader.feed(reinterpret_cast<const std::uint8_t*>(bytes.data() + off), n);
        RtmpMessage m;
        while (reader.next(m) == RtmpChunkReader::Result::Message) out.push_back(m);
    }
    return out;
}

Bytes payloadOf(const RtmpMessage& m) { return Bytes(m.payload.begin(), m.payload.end()); }

// The letters cycle with period 26, which does not divide 128, so neighbouring chunks start on
// different letters ('a', then 'y', then 'w') and a lost or swapped chunk changes the result.
Bytes pattern(std::size_t n) {
    Bytes b;
    for (std::size_t i = 0; i < n; ++i) b += char('a' + i % 26);
    return b;
}

// Throws the messages away and returns the first result that is not Message, so NeedMore and Error
// can be told apart even when complete messages came before.
RtmpChunkReader::Result feedAndRead(RtmpChunkReader& reader, const Bytes& bytes) {
    reader.feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    RtmpMessage m;
    RtmpChunkReader::Result r;
    while ((r = reader.next(m)) == RtmpChunkReader::Result::Message) {
    }
    return r;
}

}  // namespace

TEST(RtmpChunkReader, ChunkStreamIdsInEveryWidthWholeAndByteByByte) {
    const Bytes body = pattern(300);  // three chunks of 128
    // These ids are the ends of the three basic header widths: up to 63 fits in one byte, 64 to
    // 319 takes two, and 320 to 65599 needs three.
    for (std::uint32_t csid : {2u, 63u, 64u, 319u, 320u, 65599u}) {
        for (std::size_t step : {std::size_t(1), std::size_t(7), std::size_t(100000)}) {
            RtmpChunkReader reader;
            auto got = readAll(reader, chunked(csid, 20, 1, 5, body), step);
            ASSERT_EQ(got.size(), 1u) << "csid " << csid << " step " << step;
            EXPECT_EQ(got[0].chunkStreamId, csid);
            EXPECT_EQ(got[0].type, 20);
            EXPECT_EQ(got[0].streamId, 1u);
            EXPECT_EQ(got[0].timestamp, 5u);
            EXPECT_EQ(payloadOf(got[0]), body);
            // The count covers headers as well as payload, so it has to equal the length of the
            // whole stream, not the 300 bytes of the body.
            EXPECT_EQ(reader.bytesConsumed(), chunked(csid, 20, 1, 5, body).size());
        }
    }
}

TEST(RtmpChunkReader, HeaderFormsCarryTimestampDeltasAndReuseFields) {
    // fmt 0 at 1000; fmt 1 (+10, new length and type); fmt 2 (+20); fmt 3 (+20 again); fmt 3 new message.
    Bytes s = chunked(5, 18, 7, 1000, "abc");
    // A fmt 1 header has no stream id, so 7 must be carried over from the fmt 0 header. The first
    // field is now a delta: 1000 + 10 = 1010.
    s += basicHeader(1, 5) + be24(10) + be24(2) + u8(20) + "xy";
    s += basicHeader(2, 5) + be24(20) + "zz";
    // The previous message is complete, so this header starts a new one instead of continuing it.
    // It takes length 2, type 20 and delta 20 from before, which gives 1030 + 20 = 1050.
    s += basicHeader(3, 5) + "qq";
    RtmpChunkReader reader;
    auto got = readAll(reader, s, 3);
    ASSERT_EQ(got.size(), 4u);
    const std::uint32_t stamps[] = {1000, 1010, 1030, 1050};
    const char* bodies[] = {"abc", "xy", "zz", "qq"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i].timestamp, stamps[i]) << i;
        EXPECT_EQ(payloadOf(got[i]), bodies[i]) << i;
        EXPECT_EQ(got[i].streamId, 7u) << i;
    }
    EXPECT_EQ(got[0].type, 18);
    EXPECT_EQ(got[3].type, 20);
}

TEST(RtmpChunkReader, ExtendedTimestampsOnFirstAndContinuationChunks) {
    const Bytes body = pattern(200);
    Bytes s = chunked(4, 20, 0, 0x01000000, body);  // two chunks, both with the 4-byte stamp
    // 0xFFFFFF in the three-byte field says that the real value follows in four bytes. As a delta
    // it is added to the earlier stamp: 0x01000000 + 0x01000000 = 0x02000000.
    s += basicHeader(2, 4) + be24(0xFFFFFF) + be32(0x01000000);  // delta in extended form
    // The continuation chunk repeats the four-byte value before its 72 payload bytes. A reader
    // that did not take it off would put those four bytes into the body.
    s += body.substr(0, 128) + basicHeader(3, 4) + be32(0x01000000) + body.substr(128);
    RtmpChunkReader reader;
    auto got = readAll(reader, s, 5);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].timestamp, 0x01000000u);
    EXPECT_EQ(payloadOf(got[0]), body);
    EXPECT_EQ(got[1].timestamp, 0x02000000u);
    EXPECT_EQ(payloadOf(got[1]), body);
}

TEST(RtmpChunkReader, InterleavedStreamsAndChunkSizeChangeBetweenMessages) {
    const Bytes a = pattern(200), b = pattern(150);
    // a's first chunk, b's first chunk, a's rest, b's rest.
    Bytes s = basicHeader(0, 3) + be24(0) + be24(200) + u8(20) + le32(0) + a.substr(0, 128);
    s += basicHeader(0, 8) + be24(0) + be24(150) + u8(18) + le32(1) + b.substr(0, 128);
    s += basicHeader(3, 3) + a.substr(128);
    s += basicHeader(3, 8) + b.substr(128);
    RtmpChunkReader reader;
    auto got = readAll(reader, s, 1000);
    // Messages come out in the order they are completed. Stream 3 gets its last 72 bytes before
    // stream 8 gets its last 22, so a is first.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(payloadOf(got[0]), a);
    EXPECT_EQ(payloadOf(got[1]), b);

    // The size is changed while no message is partly read. The same reader must then cut c as 64 +
    // 64 + 2 bytes.
    ASSERT_TRUE(reader.setChunkSize(64));
    const Bytes c = pattern(130);
    got = readAll(reader, chunked(3, 20, 0, 0, c, 64), 9);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(payloadOf(got[0]), c);
}

TEST(RtmpChunkReader, AbortDropsThePartialMessage) {
    RtmpChunkReader reader;
    // Only 128 of the 200 announced bytes are sent, so 72 are still owed when abort() is called.
    // The next message on stream 3 has to start from nothing.
    Bytes s = basicHeader(0, 3) + be24(0) + be24(200) + u8(20) + le32(0) + pattern(128);
    EXPECT_EQ(feedAndRead(reader, s), RtmpChunkReader::Result::NeedMore);
    reader.abort(3);
    auto got = readAll(reader, chunked(3, 20, 0, 0, "fresh"), 1000);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(payloadOf(got[0]), "fresh");
}

TEST(RtmpChunkReader, RejectsBadStreams) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes tooMany;
    // The loop makes kMaxChunkStreams + 1 different ids. Each carries a complete one-byte message,
    // so it is the number of streams that breaks the limit and not the amount of unfinished data.
    for (std::uint32_t id = 3; id < 3 + rtmp::kMaxChunkStreams + 1; ++id)
        tooMany += basicHeader(0, id) + be24(0) + be24(1) + u8(20) + le32(0) + "x";
    const Case cases[] = {
        {"size changes between chunks",
         basicHeader(0, 3) + be24(0) + be24(200) + u8(20) + le32(0) + pattern(128) + basicHeader(1, 3) + be24(0) +
             be24(300) + u8(20) + pattern(72)},
        {"continuation header with no earlier header", basicHeader(1, 9) + be24(0) + be24(3) + u8(20) + "abc"},
        {"message over the size cap", basicHeader(0, 3) + be24(0) + be24(rtmp::kMaxMessageSize + 1) + u8(20) + le32(0)},
        {"too many chunk streams", tooMany},
    };
    for (const Case& c : cases) {
        // Each case needs a new reader because an error is permanent.
        RtmpChunkReader reader;
        EXPECT_EQ(feedAndRead(reader, c.bytes), RtmpChunkReader::Result::Error) << c.what;
        EXPECT_FALSE(reader.error().empty()) << c.what;
        // An errored reader stays errored.
        EXPECT_EQ(feedAndRead(reader, chunked(3, 20, 0, 0, "x")), RtmpChunkReader::Result::Error) << c.what;
    }
    // Zero would never move a message forward, and 0x80000000 sets the top bit, which the protocol
    // keeps at zero. The upper limit itself is accepted.
    RtmpChunkReader reader;
    EXPECT_FALSE(reader.setChunkSize(0));
    EXPECT_FALSE(reader.setChunkSize(0x80000000u));
    EXPECT_FALSE(reader.setChunkSize(rtmp::kMaxChunkSize + 1));
    EXPECT_TRUE(reader.setChunkSize(rtmp::kMaxChunkSize));
}

TEST(RtmpChunkReader, ReassemblyCostFollowsTheMessageNotItsChunkCount) {
    // 8192 chunks of 128 bytes: the work per chunk must not grow with what is already held.
    const Bytes body = pattern(1u << 20);
    const Bytes stream = chunked(3, 20, 0, 0, body);
    RtmpChunkReader reader;
    // Created after the input is built, so that building it stays out of the measurement.
    testing_support::AllocationProbe probe;
    auto got = readAll(reader, stream, 4096);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].payload.size(), body.size());
    // Copying everything held for each of the 8192 chunks would add up to about 4 GB. The factor
    // of 16 leaves room for buffer growth and for the copy readAll makes.
    EXPECT_LT(probe.totalBytes(), 16 * stream.size());
}

TEST(RtmpChunkWriter, WritesWhatAnIndependentDecoderReads) {
    struct Case {
        std::uint32_t csid;
        std::uint32_t chunkSize;
        std::vector<std::uint32_t> stamps;
        std::vector<std::size_t> sizes;
    };
    const Case cases[] = {
        {2, 128, {0}, {4}},
        {63, 128, {0, 10, 20, 30}, {300, 300, 300, 50}},    // fmt 2 and fmt 3 reuse
        {64, 60, {5, 5, 7}, {130, 10, 10}},
        {319, 4096, {100, 90}, {5000, 5000}},               // time going back: fmt 0
        {320, 128, {0x00FFFFFF, 0x01FFFFFE}, {200, 200}},  // extended stamp and extended delta
        {65599, 1, {1, 2}, {3, 0}},
    };
    for (const Case& c : cases) {
        RtmpChunkWriter writer;
        std::vector<std::uint8_t> out;
        ClientStreamDecoder decoder;
        std::vector<SeenMessage> seen;
        if (c.chunkSize != 128) {
            // A Set Chunk Size message: type 1 on chunk stream 2, with the size as four big-endian
            // bytes, so 4096 becomes 00 00 10 00. It is written before the writer switches,
            // because the decoder must learn the new size before it meets chunks cut that way.
            RtmpMessage size{1, 0, 0, 2, {}};
            for (int s = 24; s >= 0; s -= 8) size.payload.push_back(std::uint8_t(c.chunkSize >> s));
            writer.write(size, out);
            ASSERT_TRUE(writer.setChunkSize(c.chunkSize));
        }
        std::vector<Bytes> bodies;
        for (std::size_t i = 0; i < c.stamps.size(); ++i) {
            bodies.push_back(pattern(c.sizes[i]));
            RtmpMessage m{20, 1, c.stamps[i], c.csid, {bodies.back().begin(), bodies.back().end()}};
            writer.write(m, out);
        }
        ASSERT_TRUE(decoder.feed(Bytes(out.begin(), out.end()), seen));
        // The decoder reports the size announcement as a message too, so it is removed to line
        // `seen` up with `bodies`.
        if (c.chunkSize != 128) seen.erase(seen.begin());
        ASSERT_EQ(seen.size(), bodies.size()) << "csid " << c.csid;
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            EXPECT_EQ(seen[i].csid, c.csid);
            EXPECT_EQ(seen[i].timestamp, c.stamps[i]) << "csid " << c.csid << " #" << i;
            EXPECT_EQ(seen[i].payload, bodies[i]) << "csid " << c.csid << " #" << i;
            EXPECT_EQ(seen[i].streamId, 1u);
        }
        // And the client's own reader agrees.
        RtmpChunkReader reader;
        if (c.chunkSize != 128) reader.setChunkSize(c.chunkSize);
        // Skips the announcement: 1 byte of basic header, 11 of message header and 4 of payload
        // make 16. The reader was told the size directly on the line above.
        auto own = readAll(reader, Bytes(out.begin(), out.end()).substr(c.chunkSize != 128 ? 16 : 0), 1 << 20);
        EXPECT_EQ(own.size(), bodies.size());
    }
}

TEST(RtmpChunkWriter, UsesTheShortestHeaderAllowed) {
    RtmpChunkWriter writer;
    std::vector<std::uint8_t> out;
    // One writer serves all the calls, so each result depends on the call before it and their
    // order matters. The top two bits of the first byte are the header form.
    auto fmtOf = [&](std::uint32_t ts, std::size_t size, std::uint8_t type) {
        out.clear();
        Bytes body = pattern(size);
        writer.write(RtmpMessage{type, 0, ts, 3, {body.begin(), body.end()}}, out);
        return out[0] >> 6;
    };
    EXPECT_EQ(fmtOf(0, 10, 20), 0);
    EXPECT_EQ(fmtOf(5, 12, 20), 1);  // new length
    // The step from 5 to 10 equals the step from 0 to 5, so nothing has to be restated.
    EXPECT_EQ(fmtOf(10, 12, 20), 3);  // same delta, length and type
    EXPECT_EQ(fmtOf(20, 12, 20), 2);  // new delta
    EXPECT_EQ(fmtOf(25, 12, 18), 1);  // new type
    // A delta cannot be negative, so going from 25 back to 3 needs a full header with an absolute
    // time.
    EXPECT_EQ(fmtOf(3, 12, 18), 0);   // time went back
}
