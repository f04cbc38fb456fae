// Speed of the AMF codecs on a typical remoting reply: a top list of 50 people, decoded and
// encoded, beside a memcpy of the same bytes for scale.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/amf/RemotingEnvelope.h"

using namespace platform;

namespace {

// Values come from the row index alone, so the three benchmarks work on identical data in every
// run. The branches mix value kinds: thumb is empty in rows 0, 3, 6 and so on, fid is the number 0
// in even rows and a string in odd ones (row 1 gives "100007919"), and bw has a fraction in odd
// rows (row 1 gives 751000.5).
RemotingMessage topListReply() {
    ValueArray list;
    for (int i = 0; i < 50; ++i) {
        list.push_back(Value::object({
            {"username", "player" + std::to_string(i)},
            {"uid", 100000 + i * 37},
            {"thumb", i % 3 == 0 ? std::string() : "pic" + std::to_string(i) + ".jpg"},
            {"fid", i % 2 == 0 ? Value(0) : Value("10000" + std::to_string(i * 7919))},
            {"puncte", 2500000 - i * 40000},
            {"puncteazi", 12000 - i * 100},
            {"nj", 1500 + i},
            {"bw", 750000.0 + i * 1000.5},
            {"lastSeenAt", "Masa " + std::to_string(i % 9) + " | 2026-12-2" + std::to_string(i % 10) + " 18:4" + std::to_string(i % 10)},
            {"loc", i + 1},
            {"prenume", "Ana\xC8\x99"},
            {"nume", "Pop"},
        }));
    }
    RemotingMessage m;
    m.bodies.push_back({"/1/onResult", "null", Value(std::move(list)), AmfEncoding::Amf3});
    return m;
}

void BM_DecodeTopListReply(benchmark::State& state) {
    // Encoded before the loop, so that the timing covers decoding alone.
    const std::string bytes = encodeRemotingMessage(topListReply());
    for (auto _ : state) {
        auto r = decodeRemotingMessage(bytes);
        benchmark::DoNotOptimize(r);
    }
    // Bytes over all iterations; the library divides them by the elapsed time, which gives the
    // rate the three benchmarks are compared by.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["reply_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeTopListReply);

void BM_EncodeTopListReply(benchmark::State& state) {
    const RemotingMessage reply = topListReply();
    // One encoding ahead of the loop supplies the size, since the strings made inside the loop are
    // gone when the rate is worked out.
    std::size_t size = encodeRemotingMessage(reply).size();
    for (auto _ : state) {
        std::string bytes = encodeRemotingMessage(reply);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_EncodeTopListReply);

void BM_MemcpyTopListReply(benchmark::State& state) {
    const std::string bytes = encodeRemotingMessage(topListReply());
    std::vector<char> target(bytes.size());
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(target.data());
        // Makes the compiler assume the copied bytes are read; otherwise it could drop the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_MemcpyTopListReply);

}  // namespace
