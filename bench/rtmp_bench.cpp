// Messages decoded per second from a generated recording of a table session (seat syncs of
// the `users` shared object, jackpot syncs, turn and chat calls, keep-alive answers), through
// the protocol engine and the AMF0 command and shared-object decoders; beside it, memcpy of
// the same bytes in the same run as the yardstick.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/rtmp/RtmpChunkWriter.h"
#include "platform/rtmp/RtmpCommand.h"
#include "platform/rtmp/RtmpSession.h"
#include "platform/rtmp/RtmpSharedObjectMessage.h"

using namespace platform;

namespace {

// The stream as it would arrive after the handshake, and how many command and shared-object
// messages a decoder must get out of it.
struct Recording {
    std::vector<std::uint8_t> bytes;
    std::size_t messages = 0;
};

Value seatSlot(int i) {
    return Value::object({{"name", Value("player" + std::to_string(i))}, {"loc", Value(i % 9)}, {"credits", Value(15000 + i)},
                          {"totalpoints", Value(1234567)}, {"stamp", Value(3)}, {"nrjocuri", Value(812)},
                          {"biggestwin", Value(99000)}, {"ready", Value(1)}, {"inJoc", Value(1)},
                          {"user_id", Value(100000 + i)}, {"idu", Value(i)}, {"thumb", Value("p" + std::to_string(i) + ".jpg")},
                          {"faceBookId", Value(0)}});
}

// Built once, on first use, and shared by both benchmarks, so they handle the same bytes. Both ask
// for it before their loop, which keeps the building out of the timing. It holds 4750 messages:
// 2000 seat syncs, 2000 turns, 500 chats, 125 jackpot syncs and 125 keep-alive answers.
const Recording& recording() {
    static const Recording rec = [] {
        Recording r;
        RtmpChunkWriter writer;
        auto add = [&](std::uint8_t type, const std::string& payload, std::uint32_t ts) {
            RtmpMessage m{type, 0, ts, 3, {payload.begin(), payload.end()}};
            writer.write(m, r.bytes);
            ++r.messages;
        };
        // The payload is 4096 as a big-endian number and must match the setChunkSize call below.
        // This message is written first, still in the old chunk size, because the reader can only
        // switch after reading it. It bypasses add, so it is not counted in messages.
        RtmpMessage size{rtmp::kSetChunkSize, 0, 0, 2, {0, 0, 0x10, 0}};
        writer.write(size, r.bytes);
        writer.setChunkSize(4096);
        for (int n = 0; n < 2000; ++n) {
            // Steps are 250 apart and the messages within a step add at most 4, so timestamps
            // never run backwards.
            const std::uint32_t ts = std::uint32_t(n * 250);
            SharedObjectMessage users{"users", std::uint32_t(n), false, {}};
            users.events.push_back({SharedObjectEvent::Change, "s" + std::to_string(n % 9), seatSlot(n % 9), {}});
            add(rtmp::kSharedObjectAmf0, encodeSharedObjectMessage(users), ts);
            RtmpCommand turn{"changeTurn", 0, Value::null(),
                             {Value::object({{"lastPlayerPot", Value(400)}, {"turnId", Value(n % 9)}, {"toCallValue", Value(200)},
                                             {"moveTime", Value(15)}, {"act", Value("CALL")}})}};
            add(rtmp::kCommandAmf0, encodeRtmpCommand(turn), ts + 1);
            if (n % 4 == 0) {
                RtmpCommand chat{"sendTXT", 0, Value::null(),
                                 {Value::object({{"username", Value("player3")}, {"txt", Value("nice hand :)")}, {"uid", Value(3)}})}};
                add(rtmp::kCommandAmf0, encodeRtmpCommand(chat), ts + 2);
            }
            if (n % 16 == 0) {
                SharedObjectMessage jackpot{"jackPotSO", std::uint32_t(n), false, {}};
                jackpot.events.push_back({SharedObjectEvent::Change, "puncte", Value(2500000 + n), {}});
                add(rtmp::kSharedObjectAmf0, encodeSharedObjectMessage(jackpot), ts + 3);
                add(rtmp::kCommandAmf0, encodeRtmpCommand(RtmpCommand{"pingReceived", 0, Value::null(), {}}), ts + 4);
            }
        }
        return r;
    }();
    return rec;
}

void BM_DecodeTableSession(benchmark::State& state) {
    const Recording& rec = recording();
    // The server's side of the RTMP handshake: the version byte 3 and two blocks of 1536 bytes,
    // 3073 in all. The session has to get it before any chunk.
    const std::vector<std::uint8_t> handshake = [] {
        std::vector<std::uint8_t> h(1 + 2 * 1536, 0);
        h[0] = 3;
        return h;
    }();
    std::size_t decoded = 0;
    for (auto _ : state) {
        // Each iteration needs a new session, because the recording begins at the default chunk
        // size and one that had already read it would be set to 4096.
        RtmpSession session;
        session.start(0, 1);
        session.receive(handshake.data(), handshake.size(), 0);
        constexpr std::size_t kRead = 16384;  // what one socket read hands over
        RtmpMessage m;
        for (std::size_t off = 0; off < rec.bytes.size(); off += kRead) {
            // Reads end wherever 16384 bytes fall, often inside a message, so the session has to
            // keep the unfinished part for the next read. The last read is shorter.
            session.receive(rec.bytes.data() + off, std::min(kRead, rec.bytes.size() - off), 0);
            while (session.nextMessage(m)) {
                // A view into m, not a copy: it holds only until the next nextMessage(m), so
                // decoding has to finish within this pass.
                std::string_view payload(reinterpret_cast<const char*>(m.payload.data()), m.payload.size());
                // The recording has just two counted types, so whatever is not a command is
                // decoded as a shared object.
                if (m.type == rtmp::kCommandAmf0) {
                    auto c = decodeRtmpCommand(payload);
                    benchmark::DoNotOptimize(c);
                    decoded += c.ok();
                } else {
                    auto so = decodeSharedObjectMessage(payload);
                    benchmark::DoNotOptimize(so);
                    decoded += so.ok();
                }
            }
        }
    }
    // decoded adds up over all iterations, hence the product. Lost or refused messages would make
    // the decoder look faster than it is, so they turn the result into an error.
    if (decoded != rec.messages * state.iterations()) state.SkipWithError("not every message decoded");
    state.SetItemsProcessed(std::int64_t(rec.messages) * state.iterations());
    state.SetBytesProcessed(std::int64_t(rec.bytes.size()) * state.iterations());
    state.counters["messages"] = double(rec.messages);
}
BENCHMARK(BM_DecodeTableSession)->Unit(benchmark::kMillisecond);

void BM_MemcpySameBytes(benchmark::State& state) {
    const Recording& rec = recording();
    std::vector<std::uint8_t> copy(rec.bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), rec.bytes.data(), rec.bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    // The same item and byte counts as in the decoding benchmark, so the two rates can be compared
    // directly.
    state.SetItemsProcessed(std::int64_t(rec.messages) * state.iterations());
    state.SetBytesProcessed(std::int64_t(rec.bytes.size()) * state.iterations());
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
